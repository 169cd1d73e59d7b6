/*
 * Creates the boxes of the bracket and refills them from match summaries. buildTable gives each
 * box its match number, and updateTable works back from that number to the match, so a view has to
 * be built before an update finds boxes to fill. An update overwrites fields and keeps the box
 * objects, so it can be repeated.
 */
#include "views/bracket/Stage2Table.h"

#include "views/MatchSummary.h"
#include "views/bracket/Stage2Cell.h"
#include "views/bracket/Stage2View.h"

#include <memory>

namespace stage2 {

void buildTable(Stage2View& view)
{
    // Emptying first keeps a second call from adding another sixteen boxes behind the first.
    view.removeAllSubViews(false);
    // The order of adding matters: the view places a box and joins its connectors by its position
    // in the list.
    for (int matchIndex = kFirstMatchIndex; matchIndex < kFirstMatchIndex + kMatchCount; ++matchIndex) {
        auto box = std::make_shared<Stage2Cell>(QStringLiteral("Stage2Cell%1").arg(matchIndex + 1));
        box->matchNumber = matchIndex + 1;
        box->tag = QVariant(matchIndex);
        view.addSubView(box);
    }
}

void updateTable(Stage2View& view, const ViewData& data, bool redraw)
{
    // The count is asked again at every step: nothing here changes it, but
    // the list belongs to the view.
    for (int32_t position = 0; position < view.getSubViewCount(); ++position) {
        const std::shared_ptr<Stage2Cell> box =
            std::dynamic_pointer_cast<Stage2Cell>(view.getSubViewAtIndex(position));
        if (!box)
            continue;
        // Taken from the box's number, not its position, so a skipped sub-view does not shift the
        // matches after it.
        const MatchSummary match = summaryOfMatch(data, box->matchNumber - 1);
        box->stageColor = match.stageColor;
        // A match without a kick-off shows no date and no time.
        box->date = match.kickOffShortDate;
        box->time = match.kickOffTime;
        box->team1 = match.team1;
        box->team2 = match.team2;
        box->stage_or_date = match.stageLetter;
        box->result1 = match.result1;
        box->result2 = match.result2;
        box->city = match.city;
        box->stadium = match.stadium;
        box->flag1_M = match.flag1_M;
        box->flag2_M = match.flag2_M;
        box->flag1_L = match.flag1_L;
        box->flag2_L = match.flag2_L;
        box->flag1_S = match.flag1_S;
        box->flag2_S = match.flag2_S;
    }
    if (redraw)
        view.Refresh(false);
}

} // namespace stage2
