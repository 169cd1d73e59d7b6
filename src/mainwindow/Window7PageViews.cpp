// The views of the main window's pages: the calendar and group tables, the
// knockout bracket and the match-detail table, with their scroll bars, row
// heights by width, and the double-clicks that lead to a match or a team.
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Support.h"
#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "tournament/Tournament.h"
#include "update/ResultsUpdate.h"
#include "views/ViewData.h"
#include "views/WidthClass.h"
#include "views/bracket/Stage2View.h"
#include "views/groups/GroupRowCell.h"

#include <algorithm>

using window7::sameText;

namespace {

// Every page view shows the desktop backdrop, scaled in proportion to cover
// the whole view (mode 7) and centred across it (0); only its vertical
// alignment differs.
void showDesktopBackdrop(TAK_UI_ScrollView& view, int32_t alignV)
{
    // The calendar passes -1 as the vertical alignment, the group tables 0, and the bracket and
    // the match detail 2. The draw handlers below leave these four fields alone, so one call from
    // a view's open handler is enough.
    view.backgroundImage = Default_desktop_off();
    view.backgroundImageAlignH = 0;
    view.backgroundImageAlignV = alignV;
    view.backgroundImageScaleMode = 7;
}

} // namespace

// Reads the current context afresh on each call, so a preference or result changed since the last
// call is picked up. The values are matched to ViewData by position and must keep this order.
ViewData Window7::viewData() const
{
    const MainWindowContext& context = MainWindowContext::current();
    return {context.tournament, context.localization, context.preferences.pref_ConvertMatchDateToLocalTimezone,
            context.results.featureEventsDetailURLEnabled(context.tournament.globals)};
}

void Window7::TableMatches_open(TAK_UI_ScrollViewTable& table)
{
    // Starting values only: TableMatches_willDrawView sets both heights again from the table's
    // width.
    table.defaultRowCellHeight = 85;
    table.defaultSectionCellHeight = 24;
    table.vScrollBar = &ScrollBar1();
    showDesktopBackdrop(table, -1);
}

void Window7::TableMatches_willDrawView(TAK_UI_ScrollViewTable& table, platform::Graphics&, TAK_UI_Rect&)
{
    // The heights are chosen from the width at draw time, so a resized table gets new ones at its
    // next draw. The three numbers are the candidates that byWidth picks from.
    table.defaultRowCellHeight = byWidth(table.width(), 68, 85, 94);
    table.defaultSectionCellHeight = byWidth(table.width(), 20, 24, 28);
}

void Window7::TableMatches_cellDoubleClicked(TAK_UI_ScrollViewTable& table, int32_t index)
{
    const auto cell = table.getCellItem(index);
    // An unset tag would convert to 0, which is the index of the first match, so a cell without a
    // match number must be stopped here.
    if (cell && cell->tag.isValid() && !cell->tag.isNull())
        showDetailOfMatch(cell->tag.toInt());
}

void Window7::ScrollBar1_ValueChanged(TAK_UI_RSScrollbar&)
{
    TableMatches().vScrollChanged(true);
}

void Window7::TableGroups_open(TAK_UI_ScrollViewTable& table)
{
    table.defaultSectionCellHeight = 36;
    table.defaultRowCellHeight = 44;
    table.vScrollBar = &ScrollBarGroups();
    showDesktopBackdrop(table, 0);
    table.setContentAlign(2, 2, true);
}

void Window7::TableGroups_willDrawView(TAK_UI_ScrollViewTable& table, platform::Graphics&, TAK_UI_Rect&)
{
    table.defaultRowCellHeight = byWidth(table.width(), 28, 42, 72);
    table.defaultSectionCellHeight = byWidth(table.width(), 24, 32, 42);
}

void Window7::TableGroups_cellDoubleClicked(TAK_UI_ScrollViewTable& table, int32_t index)
{
    const auto cell = table.getCellItem(index);
    // The cast gives null both for a missing cell and for a cell of another kind, so this one test
    // covers both.
    if (!dynamic_cast<GroupRowCell*>(cell.get()))
        return;
    // Setting the filter rebuilds the calendar through its textChange.
    TeamFilterField().setText(MainWindowContext::current().tournament.teamName(cell->tag.toString()));
    // The page is switched after the filter is set, so the calendar already lists the chosen
    // team's matches when it appears.
    switchPanel(QStringLiteral("calendar"));
}

void Window7::ScrollBarGroups_valueChanged(TAK_UI_RSScrollbar&)
{
    TableGroups().vScrollChanged(true);
}

void Window7::Stage2_open(Stage2View& view)
{
    view.hScrollBar = &ScrollBarStage2();
    showDesktopBackdrop(view, 2);
    view.setContentAlign(2, 2, true);
    view.clipSubViews = true;
}

void Window7::Stage2_didPaintBackground(Stage2View&, platform::Graphics&)
{
}

void Window7::Stage2_subViewDoubleClicked(Stage2View& view, int32_t index)
{
    // The bracket hands out a null box for an index with nothing behind it; a box carries its
    // match index in its tag.
    if (const auto box = view.getSubViewAtIndex(index))
        showDetailOfMatch(box->tag.toInt());
}

void Window7::ScrollBarStage2_valueChanged(TAK_UI_RSScrollbar&)
{
    // The bracket is the one view here that scrolls sideways, hence the horizontal call.
    Stage2().hScrollChanged(true);
}

void Window7::MatchDetailView_open(TAK_UI_ScrollViewMultiPanelTable& table)
{
    table.vScrollBar = &ScrollBarMatchDetail();
    showDesktopBackdrop(table, 2);
    table.setContentAlign(2, 2, true);
    table.defaultRowCellHeight = 24;
}

void Window7::MatchDetailView_willDrawView(TAK_UI_ScrollViewMultiPanelTable& table, platform::Graphics& g,
                                           TAK_UI_Rect&)
{
    if (sameText(MainWindowContext::current().preferences.pref_CurrentDetailPanelId, QStringLiteral("scorers"))) {
        // The one row of the scorers pane fills the view, up to 320 pixels.
        table.defaultRowCellHeight = std::min(table.height(), 320);
        // Leaving here matters, as the width rules below would overwrite the height. A view 500
        // high gets a row of 320, one 200 high a row of 200.
        return;
    }
    // A table 700 wide gets 24. At 750 or more the width of the drawing surface decides: 1150
    // still gives 30, and 1151 gives 44.
    if (table.width() < 750)
        table.defaultRowCellHeight = 24;
    else if (g.width() > 1150)
        table.defaultRowCellHeight = 44;
    else
        table.defaultRowCellHeight = 30;
}

void Window7::ScrollBarMatchDetail_valueChanged(TAK_UI_RSScrollbar&)
{
    MatchDetailView().vScrollChanged(true);
}
