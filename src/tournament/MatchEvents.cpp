// The events of a match, its score strings and its scorer lines.
#include "tournament/Tournament.h"

#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"

using namespace tournament;

namespace {

const QString kLineEnd = QStringLiteral("\n");

// "23'", "90'+3"; empty for minute 0 or a minute past 120.
QString minuteText(int32_t minute, int32_t addedMinutes)
{
    if (minute == 0 || minute > 120)
        return QString();
    if (addedMinutes == 0)
        return QString::number(minute) + QLatin1Char('\'');
    return QString::number(minute) + QStringLiteral("'+") + QString::number(addedMinutes);
}

// One side's score string: goals, and ".NN" shoot-out goals when it scored any.
QString scoreString(int32_t goals, int32_t shootOutGoals)
{
    if (shootOutGoals == 0)
        return QString::number(goals);
    return QString::number(goals) + QLatin1Char('.') + QStringLiteral("%1").arg(shootOutGoals, 2, 10, QLatin1Char('0'));
}

// The display form of a score string: 1.04 as 1(4), 2.10 as 2(10).
QString displayForm(QString score)
{
    if (!score.contains(QLatin1Char('.')))
        return score;
    const qsizetype zero = score.indexOf(QStringLiteral(".0"));
    if (zero >= 0)
        score.replace(zero, 2, QStringLiteral("("));
    const qsizetype point = score.indexOf(QLatin1Char('.'));
    if (point >= 0)
        score.replace(point, 1, QStringLiteral("("));
    return score + QLatin1Char(')');
}

} // namespace

Tournament::Node Tournament::eventsOfMatch(int32_t matchIndex) const
{
    const Node result = elementNode(matchesResults, matchIndex);
    if (!result)
        return nullptr;
    // A result record without events has an empty event list.
    if (!result->Exists("E"))
        return std::make_shared<plistDict>();
    return childNode(result, "E");
}

QStringList Tournament::scoreStringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines) const
{
    const Node events = eventsOfMatch(matchIndex);
    if (count(events) == 0)
        return {QString(), QString()};

    std::array<int32_t, 2> goals{0, 0};
    std::array<int32_t, 2> shootOutGoals{0, 0};
    std::array<QString, 2> lines;
    forEachSideEvent(events, [&](const Node& event, std::size_t own) {
        const std::size_t other = 1 - own;
        // Scores need no names: players are looked up for scorer lines only.
        const QString minute = scorerLines ? minuteText(integerValue(event, "M"), integerValue(event, "ME")) : QString();
        const QString name = scorerLines
            ? playerOfTeam(teamOfMatch(matchIndex, int32_t(own) + 1, true), stringValue(event, "P"), false, false)
            : QString();
        const QString code = stringValue(event, "K");

        // Side 1's lines put the name first; side 2's mirror them.
        const auto goalLine = [&](std::size_t lineSide) {
            return lineSide == 0 ? name + QLatin1Char(' ') + minute : minute + QLatin1Char(' ') + name;
        };
        const auto kickLine = [&](const QString& mark) {
            return own == 0 ? name + QLatin1Char(' ') + mark : mark + QLatin1Char(' ') + name;
        };
        if (sameText(code, QStringLiteral("GS")) || sameText(code, QStringLiteral("GP"))) {
            ++goals[own];
            lines[own] += goalLine(own) + kLineEnd;
        } else if (sameText(code, QStringLiteral("GA"))) {
            // An own goal counts for the other side and is listed there.
            ++goals[other];
            lines[other] += goalLine(other) + kLineEnd;
        } else if (sameText(code, QStringLiteral("GPPS"))) {
            ++shootOutGoals[own];
            lines[own] += kickLine(QStringLiteral("o")) + kLineEnd;
        } else if (sameText(code, QStringLiteral("PKPS"))) {
            lines[own] += kickLine(QStringLiteral("x")) + kLineEnd;
        }
    });

    if (scorerLines)
        return {lines[0], lines[1]};
    return {scoreString(goals[0], shootOutGoals[0]), scoreString(goals[1], shootOutGoals[1])};
}

QStringList Tournament::stringArrayResultsOfMatch(int32_t matchIndex, bool scorerLines) const
{
    QStringList texts = scoreStringArrayResultsOfMatch(matchIndex, scorerLines);
    if (!scorerLines) {
        for (QString& text : texts)
            text = displayForm(text);
    }
    return texts;
}

QString Tournament::stringResultsOfMatch(int32_t matchIndex, int32_t side, bool scorerLines) const
{
    if (side != 1 && side != 2)
        return QString();
    return stringArrayResultsOfMatch(matchIndex, scorerLines).value(side - 1);
}
