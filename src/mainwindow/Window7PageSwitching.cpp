// The page switch of the main window and the top toolbar's page buttons:
// which page shows, its button lit, the window title, the focus, and the
// share buttons' icons that follow the page.
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Support.h"
#include "platform/windows/PagePanel.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "views/bracket/Stage2View.h"

using window7::iconOf;
using window7::sameText;

namespace {

using window7::Icon;
using PageButtonAccessor = TAK_UI_ToolbarButton& (Window7::*)();

// The five pages in the order the switch treats them.
struct Page {
    const char* id;
    int number;
    PageButtonAccessor button;
    Icon normal;
    Icon normal2x;
    Icon shown;
    Icon shown2x;
};

const Page kPages[] = {
    {"matchdetail", 0, &Window7::ToolbarButton_MatchDetail, button_matchdetail, button_matchdetail2x,
     button_matchdetail_on, button_matchdetail_on2x},
    {"calendar", 1, &Window7::ToolbarButton_Matches, button_calendar, button_calendar2x, button_calendar_on,
     button_calendar_on2x},
    {"groups", 2, &Window7::ToolbarButton_Groups, button_groupsstage, button_groupsstage2x, button_groupsstage_on,
     button_groupsstage_on2x},
    {"stage2", 3, &Window7::ToolbarButton_Stage2, button_secondstage, button_secondstage2x, button_secondstage_on,
     button_secondstage_on2x},
    {"options", 4, &Window7::ToolbarButton_Options, button_options, button_options2x, button_options_on,
     button_options_on2x},
};

} // namespace

void Window7::switchPanel(const QString& id)
{
    // An id of no page (an older or hand-edited prefs.xml) shows the
    // calendar, and the calendar is what is stored and saved: otherwise the
    // window would keep opening with no page chosen.
    const Page* shown = &kPages[1];
    for (const Page& page : kPages) {
        if (sameText(id, QLatin1String(page.id))) {
            shown = &page;
            break;
        }
    }

    for (const Page& page : kPages)
        (this->*page.button)().setIcon(iconOf(page.normal, page.normal2x));
    for (const Page& page : kPages)
        (this->*page.button)().setValue(false);

    showShareIcons(shown->number == 0);

    TAK_UI_ToolbarButton& button = (this->*shown->button)();
    button.setIcon(iconOf(shown->shown, shown->shown2x));
    button.setValue(true);
    setTitle(button.caption());
    // A page that missed a download is filled with the new results before
    // it shows.
    if (shown->number < int(m_pageShowsOldResults.size()) && m_pageShowsOldResults[size_t(shown->number)])
        refreshResultsPage(shown->number);
    MainPagePanel().setValue(shown->number);
    switch (shown->number) {
    case 0:
        MatchDetailView().setFocus();
        break;
    case 1:
        TableMatches().setFocus();
        break;
    case 2:
        TableGroups().setFocus();
        break;
    case 3:
        Stage2().setFocus();
        break;
    default:
        showProxyPassword();
        refresh(true);
        break;
    }
    MainPagePanel().invalidate(false);
    MainWindowContext::current().preferences.pref_CurrentPanelId = QLatin1String(shown->id);
}

void Window7::showShareIcons(bool matchDetail)
{
    ButtonFBShare().setIcon(matchDetail ? iconOf(share_fb, share_fb2x) : iconOf(page_fb, page_fb2x));
    ButtonGPShare().setIcon(matchDetail ? iconOf(share_gp, share_gp2x) : iconOf(page_gp, page_gp2x));
    ButtonTWShare().setIcon(matchDetail ? iconOf(share_tw, share_tw2x) : iconOf(page_tw, page_tw2x));
    ButtonFBShare().Refresh(true);
    ButtonGPShare().Refresh(true);
    ButtonTWShare().Refresh(true);
}

void Window7::ToolbarButton_Stage2_open(TAK_UI_ToolbarButton& button)
{
    button.setIcon(iconOf(button_secondstage, button_secondstage2x));
}

void Window7::ToolbarButton_Stage2_action(TAK_UI_ToolbarButton&)
{
    switchPanel(QStringLiteral("stage2"));
}

void Window7::ToolbarButton_Groups_open(TAK_UI_ToolbarButton& button)
{
    button.setIcon(iconOf(button_groupsstage, button_groupsstage2x));
}

void Window7::ToolbarButton_Groups_action(TAK_UI_ToolbarButton&)
{
    switchPanel(QStringLiteral("groups"));
}

void Window7::ToolbarButton_Matches_open(TAK_UI_ToolbarButton& button)
{
    button.setIcon(iconOf(button_calendar, button_calendar2x));
}

void Window7::ToolbarButton_Matches_action(TAK_UI_ToolbarButton&)
{
    switchPanel(QStringLiteral("calendar"));
}

void Window7::ToolbarButton_Options_open(TAK_UI_ToolbarButton& button)
{
    button.setIcon(iconOf(button_options, button_options2x));
}

void Window7::ToolbarButton_Options_action(TAK_UI_ToolbarButton&)
{
    switchPanel(QStringLiteral("options"));
}

void Window7::ToolbarButton_MatchDetail_open(TAK_UI_ToolbarButton& button)
{
    button.setIcon(iconOf(button_matchdetail, button_matchdetail2x));
}

void Window7::ToolbarButton_MatchDetail_action(TAK_UI_ToolbarButton&)
{
    switchPanel(QStringLiteral("matchdetail"));
}
