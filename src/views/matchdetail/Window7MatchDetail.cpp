// The main window's operations of the match detail page: they hand the
// page's controls to the page logic.
#include "mainwindow/Window7.h"

#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "views/matchdetail/MatchDetailHeaderView.h"
#include "views/matchdetail/MatchDetailPage.h"

namespace {

// Collects the controls anew for each call as plain pointers that own nothing, so the result must
// not be kept longer than the window.
matchdetail::MatchDetailControls controlsOf(Window7& window)
{
    matchdetail::MatchDetailControls controls;
    controls.header = &window.MatchDetailHeaderView();
    controls.table = &window.MatchDetailView();
    // The order must be that of kPaneIds: switchDetailPanel uses one index for both the button and
    // the id, and a swap would light the wrong button.
    controls.paneButtons = { &window.ToolbarButtonDetail_Scorers(), &window.ToolbarButtonDetail_Events(),
                             &window.ToolbarButtonDetail_Statistics(), &window.ToolbarButtonDetail_Formations() };
    controls.first = &window.Button_MatchesNumberFirst();
    controls.previous = &window.Button_MatchesNumberPrev();
    controls.menu = &window.Button_MatchesNumberMenu();
    controls.next = &window.Button_MatchesNumberNext();
    controls.last = &window.Button_MatchesNumberLast();
    controls.pageButton = &window.ToolbarButton_MatchDetail();
    // The window is captured by reference, so this function too is valid only while the window
    // exists.
    controls.switchPanel = [&window](const QString& id) { window.switchPanel(id); };
    return controls;
}

} // namespace

void Window7::showDetailOfMatch(int32_t index)
{
    // The namespace is needed: inside the class the bare name would find this member and not the
    // page's function. The controls are a temporary that lives until the call returns.
    matchdetail::showDetailOfMatch(controlsOf(*this), index);
}

void Window7::buildDetailOfMatch(int32_t index)
{
    matchdetail::buildDetailOfMatch(controlsOf(*this), index);
}

void Window7::switchDetailPanel(const QString& id)
{
    matchdetail::switchDetailPanel(controlsOf(*this), id);
}

void Window7::buildMatchesMenu()
{
    matchdetail::buildMatchesMenu(Button_MatchesNumberMenu());
}

void Window7::buildMatchDetailHeader()
{
    matchdetail::buildMatchDetailHeader(MatchDetailHeaderView());
}

void Window7::buildMatchDetailTable()
{
    matchdetail::buildMatchDetailTable(MatchDetailView());
}
