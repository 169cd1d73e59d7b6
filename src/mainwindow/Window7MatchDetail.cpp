// The main window's operations of the match detail page: they hand the
// page's controls to the page logic.
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "tournament/Tournament.h"
#include "views/ViewData.h"
#include "views/matchdetail/MatchDetailHeaderView.h"
#include "views/matchdetail/MatchDetailPage.h"

namespace {

// The page's controls, with what it shows and where it keeps its match and
// pane (the preferences).
matchdetail::MatchDetailControls controlsOf(Window7& window, const ViewData& data)
{
    matchdetail::MatchDetailControls controls;
    // The struct keeps only addresses, of the view data as well as of the controls, so the caller
    // must keep data alive until the page logic has returned.
    controls.data = &data;
    MainWindowContext& context = MainWindowContext::current();
    // Both point into the live preferences, not at copies: a write through them changes the stored
    // match and pane at once, and the navigator's previous and next buttons count from that stored
    // index.
    controls.matchIndex = &context.preferences.pref_CurrentDetailMatchIndex;
    controls.paneId = &context.preferences.pref_CurrentDetailPanelId;
    controls.header = &window.MatchDetailHeaderView();
    controls.table = &window.MatchDetailView();
    controls.paneButtons = { &window.ToolbarButtonDetail_Scorers(), &window.ToolbarButtonDetail_Events(),
                             &window.ToolbarButtonDetail_Statistics(), &window.ToolbarButtonDetail_Formations() };
    controls.first = &window.Button_MatchesNumberFirst();
    controls.previous = &window.Button_MatchesNumberPrev();
    controls.menu = &window.Button_MatchesNumberMenu();
    controls.next = &window.Button_MatchesNumberNext();
    controls.last = &window.Button_MatchesNumberLast();
    controls.pageButton = &window.ToolbarButton_MatchDetail();
    // The lambda holds the window by reference, so it must not be called once the window is gone.
    controls.switchPanel = [&window](const QString& id) { window.switchPanel(id); };
    return controls;
}

} // namespace

void Window7::showDetailOfMatch(int32_t index)
{
    const ViewData data = viewData();
    matchdetail::showDetailOfMatch(controlsOf(*this, data), index);
}

void Window7::buildDetailOfMatch(int32_t index)
{
    const ViewData data = viewData();
    matchdetail::buildDetailOfMatch(controlsOf(*this, data), index);
}

// The id should not refer to pref_CurrentDetailPanelId itself: controls.paneId points at that same
// string, so a write through it would change id in the middle of the call. refreshResultsPage
// passes a copy for that reason.
void Window7::switchDetailPanel(const QString& id)
{
    const ViewData data = viewData();
    matchdetail::switchDetailPanel(controlsOf(*this, data), id);
}

void Window7::buildMatchesMenu()
{
    matchdetail::buildMatchesMenu(Button_MatchesNumberMenu(), viewData().tournament);
}

void Window7::buildMatchDetailHeader()
{
    // The match index is read from the preferences at the moment of the call, so a caller that
    // changes the match has to store the new index first.
    matchdetail::buildMatchDetailHeader(MatchDetailHeaderView(), viewData(),
                                        MainWindowContext::current().preferences.pref_CurrentDetailMatchIndex);
}

void Window7::buildMatchDetailTable()
{
    matchdetail::buildMatchDetailTable(MatchDetailView(), viewData(),
                                       MainWindowContext::current().preferences.pref_CurrentDetailMatchIndex);
}
