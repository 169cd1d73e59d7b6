// The figures of a team's row in its group table.
#include "tournament/Tournament.h"

#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"

#include <cmath>

using namespace tournament;

namespace {

// The group matches; knockout matches never count in a group table.
constexpr int32_t kGroupMatchCount = 48;

} // namespace

GroupStatistics Tournament::groupStatsOfTeam(const QString& team) const
{
    int32_t played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
    for (int32_t match = 0; match < kGroupMatchCount && !team.isEmpty(); ++match) {
        const bool onSide1 = sameText(team1OfMatch(match, true), team);
        const bool onSide2 = !onSide1 && sameText(team2OfMatch(match, true), team);
        if (!onSide1 && !onSide2)
            continue;
        // A match counts from its first event on, with the score as it stands.
        const QStringList scores = scoreStringArrayResultsOfMatch(match, false);
        if (scores.value(0).isEmpty() || scores.value(1).isEmpty())
            continue;
        const double score1 = scores.value(0).toDouble();
        const double score2 = scores.value(1).toDouble();
        const double own = onSide1 ? score1 : score2;
        const double opponent = onSide1 ? score2 : score1;
        ++played;
        if (own > opponent)
            ++won;
        else if (own < opponent)
            ++lost;
        else
            ++drawn;
        goalsFor += static_cast<int32_t>(std::floor(own));
        goalsAgainst += static_cast<int32_t>(std::floor(opponent));
    }

    GroupStatistics statistics;
    statistics.insert(QStringLiteral("MP"), played);
    statistics.insert(QStringLiteral("MW"), won);
    statistics.insert(QStringLiteral("MD"), drawn);
    statistics.insert(QStringLiteral("ML"), lost);
    statistics.insert(QStringLiteral("GF"), goalsFor);
    statistics.insert(QStringLiteral("GA"), goalsAgainst);
    statistics.insert(QStringLiteral("PT"), 3 * won + drawn);
    return statistics;
}
