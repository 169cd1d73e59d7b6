// What the views ask about a match, a team, a group, a stage or a venue.
#include "tournament/Tournament.h"

#include "platform/graphics/Color.h"
#include "plist/plistText.h"
#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"

#include <array>
#include <climits>

using namespace tournament;

namespace {

// Appended to a code that has no entry, so a gap in the data shows as readable text instead of a
// blank.
const QString kNotFound = QStringLiteral(" (not found)");

// Matches from this index on are knockout matches.
constexpr int32_t kFirstKnockoutMatch = 48;

// The stage identifier of a stage code: its first three characters, or the
// whole code for the match for third place and the final ("R_1_T", "R_1_F").
QString stageIdentifier(const QString& stage)
{
    // "G_A" stays as it is and "R_8_2" becomes "R_8", but "R_1_F" is kept whole because the shared
    // prefix would not tell the final from the match for third place.
    const QString prefix = stage.left(3);
    return sameText(prefix, QStringLiteral("R_1")) ? stage : prefix;
}

struct StageColor {
    const char* stage;
    platform::Color color;
};

// Keyed by the identifiers that stageIdentifier returns, so a full stage code must be shortened
// before it is looked up here.
constexpr std::array<StageColor, 13> kStageColors{{
    {"G_A", platform::Color(23, 105, 56)},
    {"G_B", platform::Color(228, 0, 140)},
    {"G_C", platform::Color(51, 164, 157)},
    {"G_D", platform::Color(52, 139, 202)},
    {"G_E", platform::Color(95, 17, 126)},
    {"G_F", platform::Color(229, 24, 45)},
    {"G_G", platform::Color(19, 52, 103)},
    {"G_H", platform::Color(242, 163, 45)},
    {"R_8", platform::Color(0, 81, 157)},
    {"R_4", platform::Color(90, 122, 183)},
    {"R_2", platform::Color(142, 159, 205)},
    {"R_1_T", platform::Color(142, 142, 142)},
    {"R_1_F", platform::Color(250, 186, 0)},
}};

// The date-time stored under the key, at UTC offset 0; nothing when its text
// is no date.
TournamentValue storedDate(const Node& record, const std::string& key)
{
    // The default handed to readDate carries a year no real match can have; getting it back means
    // the text could not be read.
    plistDate unreadable;
    unreadable.year = INT_MIN;
    const plistDate stored = record->readDate(key, unreadable);
    if (stored.year == INT_MIN)
        return {};
    const auto date =
        TournamentDateTime::fromFields(stored.year, stored.month, stored.day, stored.hour, stored.minute, stored.second, 0.0);
    // Fields that were read but do not form a date also end as an empty value.
    if (!date)
        return {};
    return *date;
}

// A text of the match's venue in the current language ("City", "Stadium");
// empty for a match without a venue.
QString venueText(const Tournament& tournament, int32_t matchIndex, const char* field)
{
    // Two lookups: the match gives a location code, and that code selects the venue's record, from
    // which the field is read.
    const QString code = tournament.dataOfMatch(matchIndex, QStringLiteral("Location_ID")).text();
    if (code.isEmpty())
        return QString();
    return stringValue(childNode(tournament.locations, key(code)), field);
}

} // namespace

TournamentValue Tournament::dataOfMatch(int32_t matchIndex, const QString& key) const
{
    const Node record = elementNode(matches, matchIndex);
    const std::string name = tournament::key(key);
    if (!record || !record->Exists(name))
        return {};
    // The stored type decides which reader is used and so what kind of value the caller receives.
    // A missing record, a missing key and a type not listed below all give the same empty value.
    const std::string type = record->GetType(name);
    using plistText::ieq;
    if (ieq(type, "boolean"))
        return record->readBoolean(name);
    if (ieq(type, "date"))
        return storedDate(record, name);
    if (ieq(type, "real"))
        return record->readDouble(name);
    if (ieq(type, "integer"))
        return record->readInteger(name);
    if (ieq(type, "string"))
        return text(record->readString(name));
    if (ieq(type, "dict") || ieq(type, "array"))
        return record->findChild(name);
    return {};
}

TournamentValue Tournament::dateOfMatch(int32_t matchIndex, bool asText, bool toLocalTime) const
{
    const std::optional<TournamentDateTime> kickOff = dataOfMatch(matchIndex, QStringLiteral("Date")).date();
    // A caller asking for text still gets a text value, only an empty one, when the match has no
    // readable kick-off.
    if (!kickOff)
        return asText ? TournamentValue(QString()) : TournamentValue();
    // Local time takes the zone's offset on the match's own date, so a summer
    // kick-off shows in summer time whatever the season at start-up.
    const TournamentDateTime shown = toLocalTime ? kickOff->inLocalZone() : kickOff->atOffset(tournamentGMTOffset);
    if (asText)
        return shown.shortDate();
    return shown;
}

QString Tournament::cityOfMatch(int32_t matchIndex) const
{
    return venueText(*this, matchIndex, "City");
}

QString Tournament::stadiumOfMatch(int32_t matchIndex) const
{
    return venueText(*this, matchIndex, "Stadium");
}

QString Tournament::stageOfMatch(int32_t matchIndex, bool raw) const
{
    const QString stage = dataOfMatch(matchIndex, QStringLiteral("Stage_ID")).text();
    if (stage.isEmpty() || raw)
        return stage;
    return stringValue(stages, key(stageIdentifier(stage)));
}

QString Tournament::stageLetterOfStage(const QString& stage)
{
    // The letter sits at index 2 in "G_A", giving "A", and at index 4 in "R_1_F", giving "F". A
    // code too short for its index gives an empty text.
    const qsizetype position = sameText(stage.left(3), QStringLiteral("R_1")) ? 4 : 2;
    return stage.size() > position ? stage.mid(position, 1) : QString();
}

QString Tournament::stageLetterOfMatch(int32_t matchIndex) const
{
    return stageLetterOfStage(stageOfMatch(matchIndex, true));
}

platform::Color Tournament::colorOfStage(const QString& stage)
{
    // Shortened first so that every match of a round finds the one entry of its stage; an unknown
    // stage falls through to black.
    const QString identifier = stageIdentifier(stage);
    for (const StageColor& entry : kStageColors) {
        if (sameText(identifier, QLatin1String(entry.stage)))
            return entry.color;
    }
    return platform::Color(0, 0, 0);
}

QString Tournament::teamOfMatch(int32_t matchIndex, int32_t side, bool raw) const
{
    // Any side other than 1 is read as side 2.
    const QString id = dataOfMatch(matchIndex, side == 1 ? QStringLiteral("Team1_ID") : QStringLiteral("Team2_ID")).text();
    if (id.isEmpty())
        return QString();

    // In the group stage the stored ID is already the team's code, so no slot has to be resolved.
    if (matchIndex < kFirstKnockoutMatch)
        return raw ? id : teamName(id);

    // A knockout side: the results data tell which team fills the slot, or
    // give the placeholder back while the slot is open.
    if (!hasValue(teamStage2, key(id)))
        return id + kNotFound;
    const QString code = stringValue(teamStage2, key(id));
    if (raw)
        return code;
    // A slot that maps to itself is still open, so the placeholder is shown as it stands.
    if (sameText(code, id))
        return id;
    // If slot "X1" holds "AAA", the result is the name stored for "AAA". Without such a name the
    // bare code is returned, with no not-found mark, unlike in teamName.
    return hasValue(teams, key(code)) ? stringValue(teams, key(code)) : code;
}

QString Tournament::team1OfMatch(int32_t matchIndex, bool raw) const
{
    return teamOfMatch(matchIndex, 1, raw);
}

QString Tournament::team2OfMatch(int32_t matchIndex, bool raw) const
{
    return teamOfMatch(matchIndex, 2, raw);
}

QString Tournament::refereeOfMatch(int32_t matchIndex) const
{
    return dataOfMatch(matchIndex, QStringLiteral("Referee")).text();
}

QString Tournament::teamOfGroup(const QString& group, int32_t position, bool fromStanding, bool raw) const
{
    const Node teamsOfGroup = childNode(fromStanding ? standing : groups, key(group));
    QString code;
    // Positions count from 1 but the keys from "0", so position 1 reads key "0". Zero or a
    // negative position leaves the code empty.
    if (position >= 1)
        code = stringValue(teamsOfGroup, std::to_string(position - 1));
    return raw ? code : teamName(code);
}

QString Tournament::groupOfTeam(const QString& team, bool raw) const
{
    const auto isMember = [&](const Node& members) {
        // Members are expected under the keys "0", "1" and so on without gaps, since the loop
        // derives each key from the count.
        for (int32_t member = 0; member < count(members); ++member) {
            if (sameText(stringValue(members, std::to_string(member)), team))
                return true;
        }
        return false;
    };
    QString found;
    if (groups) {
        // The search stops at the first group that lists the team, in the order keys() gives.
        for (const std::string& group : groups->keys()) {
            if (isMember(childNode(groups, group))) {
                found = text(group);
                break;
            }
        }
    }

    // This text is returned for raw calls too, so a caller cannot detect a missing group by
    // testing for an empty result.
    if (found.isEmpty())
        return QStringLiteral("group of ") + team + kNotFound;
    if (raw)
        return found;
    // The group's key doubles as a stage code here, so its display name comes from the stage
    // names.
    if (hasValue(stages, key(found)))
        return stringValue(stages, key(found));
    return found + QStringLiteral("(name not found)");
}

QString Tournament::teamName(const QString& code) const
{
    if (hasValue(teams, key(code)))
        return stringValue(teams, key(code));
    // The code stays in the text, so the reader can see which team lacks a name.
    return code + kNotFound;
}

QString Tournament::shortDateWithoutYear() const
{
    return QString();
}
