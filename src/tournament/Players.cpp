// The players of the squads: the texts shown for a team code and a shirt
// number, and their roles.
#include "tournament/Tournament.h"

#include "tournament/TournamentNodes.h"

using namespace tournament;

namespace {

const QString kCoach = QStringLiteral("CO");

// The roster entry of a shirt number in a team's squad; null when the squad
// or the entry is missing or empty.
Node rosterEntry(const Node& teamsPlayers, const QString& team, const QString& number)
{
    const Node entry = childNode(childNode(teamsPlayers, key(team)), key(number));
    return count(entry) > 0 ? entry : nullptr;
}

} // namespace

QString Tournament::playerOfTeam(const QString& team, const QString& number, bool withNumber, bool withFirstName) const
{
    const Node entry = rosterEntry(teamsPlayers, team, number);
    if (!entry) {
        if (number.isEmpty() || sameText(number, kCoach))
            return QString();
        return withNumber ? QStringLiteral("? (") + number + QLatin1Char(')') : QStringLiteral("?");
    }

    const QString surname = stringValue(entry, "Surname").toUpper();
    // The first name, when shown, always comes first; the coach has no number.
    const bool coach = sameText(number, kCoach);
    QString player = (withFirstName || coach) ? stringValue(entry, "Name") + QLatin1Char(' ') + surname : surname;
    if (withNumber && !coach)
        player += QStringLiteral(" (") + number + QLatin1Char(')');
    return player;
}

QString Tournament::playerRoleOfTeam(const QString& team, const QString& number) const
{
    return stringValue(rosterEntry(teamsPlayers, team, number), "Role");
}
