// The match detail page's header: every field for the stored match.
#include "views/matchdetail/MatchDetailPage.h"

#include "resources/flags/FlagLookup.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentDateTime.h"
#include "tournament/TournamentRecords.h"
#include "views/ViewData.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <QLocale>

namespace matchdetail {

void buildMatchDetailHeader(MatchDetailHeader& header, const ViewData& data, int32_t matchIndex)
{
    const Tournament& queries = data.tournament;
    const int32_t i = clampMatchIndex(matchIndex);

    header.matchNumber = i + 1;
    header.stageColor = Tournament::colorOfStage(queries.stageOfMatch(i, true));
    const std::optional<TournamentDateTime> kickOff =
        queries.dateOfMatch(i, false, data.localKickOffTimes).date();
    const QLocale locale;
    header.date = kickOff ? locale.toString(kickOff->date(), QLocale::LongFormat) : QString();
    header.time = kickOff ? kickOffTimeText(locale, kickOff->time()) : QString();
    header.team1 = queries.team1OfMatch(i, false);
    header.team2 = queries.team2OfMatch(i, false);
    header.stage_or_date = queries.stageLetterOfMatch(i);
    const QStringList results = queries.stringArrayResultsOfMatch(i, false);
    header.result1 = results.value(0);
    header.result2 = results.value(1);
    header.city = queries.cityOfMatch(i);
    header.stadium = queries.stadiumOfMatch(i);

    const QString code1 = queries.team1OfMatch(i, true);
    const QString code2 = queries.team2OfMatch(i, true);
    header.flag1_M = flags::flagOfTeam(code1, QStringLiteral("M"));
    header.flag2_M = flags::flagOfTeam(code2, QStringLiteral("M"));
    header.flag1_S = flags::flagOfTeam(code1, QStringLiteral("S"));
    header.flag2_S = flags::flagOfTeam(code2, QStringLiteral("S"));
    header.flag1_L = flags::flagOfTeam(code1, QStringLiteral("L"));
    header.flag2_L = flags::flagOfTeam(code2, QStringLiteral("L"));
}

} // namespace matchdetail
