// The statistics and the line-ups of a match.
#include "tournament/Tournament.h"

#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>

using namespace tournament;

namespace {

// The statistic keys in display order.
const std::array<QString, 15> kStatisticKeys{
    QStringLiteral("kStatGoals"),
    QStringLiteral("kStatPenalty"),
    QStringLiteral("kStatPenaltyStage"),
    QStringLiteral("kStatAutoGoals"),
    QStringLiteral("kStatShots"),
    QStringLiteral("kStatCornersKiks"),
    QStringLiteral("kStatFreeKiks"),
    QStringLiteral("kStatChanges"),
    QStringLiteral("kStatOffSides"),
    QStringLiteral("kStatFoulsCommitted"),
    QStringLiteral("kStatFoulsSuffered"),
    QStringLiteral("kStatYellows"),
    QStringLiteral("kStatYellowsReds"),
    QStringLiteral("kStatReds"),
    QStringLiteral("kStatPossession"),
};

// One counter per side.
struct Pair {
    std::array<int32_t, 2> side{0, 0};

    // The last two places stay empty, for a statistic with one number per side.
    StatisticValues values() const { return {side[0], side[1], std::nullopt, std::nullopt}; }
    // Orders the four places as first pair, then second pair: 3 and 1 taken with 2 and 1 scored
    // gives {3, 1, 2, 1}.
    static StatisticValues withSecond(const Pair& first, const Pair& second)
    {
        return {first.side[0], first.side[1], second.side[0], second.side[1]};
    }
};

struct EventCounts {
    Pair goals, ownGoals, penaltiesTaken, penaltiesScored, shootOutTaken, shootOutScored, yellows, yellowReds,
        reds, substitutions;
};

// Sorts each event by its K code into the counters of the side it is listed under. One event can
// raise several counters, and a code outside the chain raises none.
EventCounts countEvents(const Node& events)
{
    EventCounts counts;
    forEachSideEvent(events, [&](const Node& event, std::size_t own) {
        const std::size_t other = 1 - own;
        const QString code = stringValue(event, "K");
        const auto is = [&](const char* name) { return sameText(code, QLatin1String(name)); };
        if (is("GS")) {
            ++counts.goals.side[own];
        } else if (is("GA")) {
            // An own goal is charged to the side it is listed under but scores for the opponent:
            // GA at index 0 raises ownGoals.side[0] and goals.side[1].
            ++counts.ownGoals.side[own];
            ++counts.goals.side[other];
        } else if (is("GP")) {
            // One GP and one PK for a side give 2 taken, 1 scored and 1 goal, since PK raises only
            // the taken count.
            ++counts.penaltiesTaken.side[own];
            ++counts.penaltiesScored.side[own];
            ++counts.goals.side[own];
        } else if (is("PK")) {
            ++counts.penaltiesTaken.side[own];
        } else if (is("GPPS")) {
            // Shoot-out kicks stay out of goals, so they do not change the goal statistic.
            ++counts.shootOutTaken.side[own];
            ++counts.shootOutScored.side[own];
        } else if (is("PKPS")) {
            ++counts.shootOutTaken.side[own];
        } else if (is("YC")) {
            ++counts.yellows.side[own];
        } else if (is("YRC")) {
            // Counted apart: a YRC raises neither yellows nor reds.
            ++counts.yellowReds.side[own];
        } else if (is("RC")) {
            ++counts.reds.side[own];
        } else if (is("IN")) {
            ++counts.substitutions.side[own];
        }
    });
    return counts;
}

// Two values read from the results data, added without overflowing.
int32_t sum(int32_t a, int32_t b)
{
    // Adding in 64 bits keeps the true total, so INT32_MAX + 1 is clamped to INT32_MAX instead of
    // overflowing.
    const int64_t total = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// The two values of an extra statistic, addressed "0" and "1"; 0 where missing.
Pair extraPair(const Node& extra, const char* name)
{
    const Node values = childNode(extra, name);
    return Pair{{integerValue(values, "0"), integerValue(values, "1")}};
}

} // namespace

// Merges two sources: counts made from the events and figures stored under EES. Without events the
// result is empty, even when EES has figures.
MatchStatistics Tournament::statsOfMatch(int32_t matchIndex) const
{
    MatchStatistics statistics;
    const Node events = eventsOfMatch(matchIndex);
    if (count(events) == 0)
        return statistics;

    // Events count only in a list that starts with the kick-off.
    const Node first = elementNode(events, 0);
    if (sameText(stringValue(first, "K"), QStringLiteral("T1S"))) {
        // Without T1S first, these eight keys are left out rather than set to zero; the EES
        // figures below are still added.
        const EventCounts counts = countEvents(events);
        statistics.insert(QStringLiteral("kStatGoals"), counts.goals.values());
        statistics.insert(QStringLiteral("kStatPenalty"), Pair::withSecond(counts.penaltiesTaken, counts.penaltiesScored));
        statistics.insert(QStringLiteral("kStatPenaltyStage"), Pair::withSecond(counts.shootOutTaken, counts.shootOutScored));
        statistics.insert(QStringLiteral("kStatAutoGoals"), counts.ownGoals.values());
        statistics.insert(QStringLiteral("kStatChanges"), counts.substitutions.values());
        statistics.insert(QStringLiteral("kStatYellows"), counts.yellows.values());
        statistics.insert(QStringLiteral("kStatYellowsReds"), counts.yellowReds.values());
        statistics.insert(QStringLiteral("kStatReds"), counts.reds.values());
    }

    const Node extra = childNode(elementNode(matchesResults, matchIndex), "EES");
    if (extra) {
        statistics.insert(QStringLiteral("kStatCornersKiks"), extraPair(extra, "CK").values());
        statistics.insert(QStringLiteral("kStatFreeKiks"), extraPair(extra, "FK").values());
        statistics.insert(QStringLiteral("kStatFoulsCommitted"), extraPair(extra, "FC").values());
        statistics.insert(QStringLiteral("kStatFoulsSuffered"), extraPair(extra, "FS").values());
        statistics.insert(QStringLiteral("kStatOffSides"), extraPair(extra, "OS").values());
        // Shots are the sum of SI and SO, with SI as the second pair: SI 5 and 3 with SO 4 and 6
        // stores {9, 9, 5, 3}.
        const Pair onGoal = extraPair(extra, "SI");
        const Pair offGoal = extraPair(extra, "SO");
        const Pair all{{sum(onGoal.side[0], offGoal.side[0]), sum(onGoal.side[1], offGoal.side[1])}};
        statistics.insert(QStringLiteral("kStatShots"), Pair::withSecond(all, onGoal));
        statistics.insert(QStringLiteral("kStatPossession"), extraPair(extra, "PO").values());
    }
    return sortStatsKey(statistics);
}

// Walks the key table and copies what it finds, so a key the table lacks is dropped. A new
// statistic needs an entry there to reach the result.
MatchStatistics Tournament::sortStatsKey(const MatchStatistics& statistics)
{
    MatchStatistics sorted;
    for (const QString& key : kStatisticKeys) {
        if (auto values = statistics.value(key))
            sorted.insert(key, std::move(values));
    }
    return sorted;
}

// An index out of range or a match without F gives a default record. Otherwise the texts under 0
// and 1 are split; empty parts are kept, so "7,,9" gives three entries and an empty text gives one
// empty entry.
FormationsRecord Tournament::formationsOfMatch(int32_t matchIndex) const
{
    const Node lineUps = childNode(elementNode(matchesResults, matchIndex), "F");
    if (!lineUps)
        return {};
    // Entries are used exactly as written between two commas.
    return FormationsRecord(stringValue(lineUps, "0").split(QLatin1Char(',')),
        stringValue(lineUps, "1").split(QLatin1Char(',')));
}
