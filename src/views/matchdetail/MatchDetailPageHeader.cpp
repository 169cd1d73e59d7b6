// The match detail page's header: every field for the stored match.
#include "views/matchdetail/MatchDetailPage.h"

#include "views/MatchSummary.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

namespace matchdetail {

void buildMatchDetailHeader(MatchDetailHeader& header, const ViewData& data, int32_t matchIndex)
{
    // An index outside 0..63 reads the nearest end, so 70 gives the summary of match 63. Fetching
    // the summary once keeps all the fields on the same match.
    const MatchSummary match = summaryOfMatch(data, clampMatchIndex(matchIndex));
    header.matchNumber = match.matchNumber;
    header.stageColor = match.stageColor;
    header.date = match.kickOffLongDate;
    header.time = match.kickOffTime;
    header.team1 = match.team1;
    header.team2 = match.team2;
    // The date has its own field above, so this one takes the stage letter.
    header.stage_or_date = match.stageLetter;
    header.result1 = match.result1;
    header.result2 = match.result2;
    header.city = match.city;
    header.stadium = match.stadium;
    header.flag1_M = match.flag1_M;
    header.flag2_M = match.flag2_M;
    header.flag1_S = match.flag1_S;
    header.flag2_S = match.flag2_S;
    header.flag1_L = match.flag1_L;
    header.flag2_L = match.flag2_L;
}

} // namespace matchdetail
