#include "views/bracket/Stage2Table.h"

#include "platform/Picture.h"
#include "resources/flags/FlagLookup.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentDateTime.h"
#include "tournament/TournamentRecords.h"
#include "views/ViewData.h"
#include "views/bracket/Stage2Cell.h"
#include "views/bracket/Stage2View.h"

#include <QLocale>
#include <QTime>

#include <memory>

namespace stage2 {

void buildTable(Stage2View& view)
{
    view.removeAllSubViews(false);
    for (int matchIndex = kFirstMatchIndex; matchIndex < kFirstMatchIndex + kMatchCount; ++matchIndex) {
        auto box = std::make_shared<Stage2Cell>(QStringLiteral("Stage2Cell%1").arg(matchIndex + 1));
        box->matchNumber = matchIndex + 1;
        box->tag = QVariant(matchIndex);
        view.addSubView(box);
    }
}

void updateTable(Stage2View& view, const ViewData& data, bool redraw)
{
    const Tournament& queries = data.tournament;
    // The count is asked again at every step: nothing here changes it, but
    // the list belongs to the view.
    for (int32_t position = 0; position < view.getSubViewCount(); ++position) {
        const std::shared_ptr<Stage2Cell> box =
            std::dynamic_pointer_cast<Stage2Cell>(view.getSubViewAtIndex(position));
        if (!box)
            continue;
        const int32_t i = box->matchNumber - 1;

        box->stageColor = Tournament::colorOfStage(queries.stageOfMatch(i, true));
        // A match without a kick-off shows no date and no time.
        const std::optional<TournamentDateTime> kickOff =
            queries.dateOfMatch(i, false, data.localKickOffTimes).date();
        if (kickOff && kickOff->isValid()) {
            box->date = kickOff->shortDate();
            box->time = kickOffTimeText(QLocale(), kickOff->time());
        } else {
            box->date.clear();
            box->time.clear();
        }
        box->team1 = queries.team1OfMatch(i, false);
        box->team2 = queries.team2OfMatch(i, false);
        box->stage_or_date = queries.stageLetterOfMatch(i);
        box->result1 = queries.stringResultsOfMatch(i, 1, false);
        box->result2 = queries.stringResultsOfMatch(i, 2, false);
        box->city = queries.cityOfMatch(i);
        box->stadium = queries.stadiumOfMatch(i);

        const QString code1 = queries.team1OfMatch(i, true);
        const QString code2 = queries.team2OfMatch(i, true);
        box->flag1_M = flags::flagOfTeam(code1, QStringLiteral("M"));
        box->flag2_M = flags::flagOfTeam(code2, QStringLiteral("M"));
        box->flag1_L = flags::flagOfTeam(code1, QStringLiteral("L"));
        box->flag2_L = flags::flagOfTeam(code2, QStringLiteral("L"));
        box->flag1_S = flags::flagOfTeam(code1, QStringLiteral("S"));
        box->flag2_S = flags::flagOfTeam(code2, QStringLiteral("S"));
    }
    if (redraw)
        view.Refresh(false);
}

} // namespace stage2
