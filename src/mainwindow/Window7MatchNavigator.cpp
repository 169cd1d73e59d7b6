// The match detail's toolbar: the pane buttons and the match navigator
// (first, previous, the match menu, next, last).
#include "mainwindow/Window7.h"

#include "mainwindow/MainWindowContext.h"
#include "mainwindow/Window7Support.h"
#include "platform/windows/Menu.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"

using window7::iconOf;

void Window7::ToolbarButtonDetail_Scorers_action(TAK_UI_Button&)
{
    // Nothing is stored here: switchDetailPanel hands on the id together with the address of the
    // pane preference.
    switchDetailPanel(QStringLiteral("scorers"));
}

void Window7::ToolbarButtonDetail_Events_action(TAK_UI_Button&)
{
    switchDetailPanel(QStringLiteral("events"));
}

void Window7::ToolbarButtonDetail_Statistics_action(TAK_UI_Button&)
{
    switchDetailPanel(QStringLiteral("statistics"));
}

void Window7::ToolbarButtonDetail_Formations_action(TAK_UI_Button&)
{
    switchDetailPanel(QStringLiteral("formations"));
}

void Window7::Button_MatchesNumberFirst_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_16_arrow_first, icon_16_arrow_first2x));
}

void Window7::Button_MatchesNumberFirst_action(TAK_UI_Button&)
{
    showDetailOfMatch(0);
}

void Window7::Button_MatchesNumberPrev_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_16_arrow_prev, icon_16_arrow_prev2x));
}

void Window7::Button_MatchesNumberPrev_action(TAK_UI_Button&)
{
    // Steps from the stored index without a range check: from match 0 this asks for -1, which is
    // left to the page logic.
    showDetailOfMatch(MainWindowContext::current().preferences.pref_CurrentDetailMatchIndex - 1);
}

void Window7::Button_MatchesNumberNext_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_16_arrow_next, icon_16_arrow_next2x));
}

void Window7::Button_MatchesNumberNext_action(TAK_UI_Button&)
{
    // Unchecked as well: the 64 matches have the indexes 0 to 63, so a step from 63 asks for 64.
    showDetailOfMatch(MainWindowContext::current().preferences.pref_CurrentDetailMatchIndex + 1);
}

void Window7::Button_MatchesNumberLast_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_16_arrow_last, icon_16_arrow_last2x));
}

void Window7::Button_MatchesNumberLast_action(TAK_UI_Button&)
{
    // No match has the index 1000, as the last one is 63; the number goes to the page logic
    // unchanged.
    showDetailOfMatch(1000);
}

void Window7::Button_MatchesNumberMenu_open(TAK_UI_Button&)
{
    // refreshResultsPage builds this menu again for page 0, so its entries also follow new results
    // and a change of language.
    buildMatchesMenu();
}

void Window7::Button_MatchesNumberMenu_popupMenuAction(TAK_UI_Button&, const std::shared_ptr<platform::MenuItem>& item)
{
    // A null item leaves the page as it is. The tag holds the match index; one that is no number
    // converts to 0 and would open the first match.
    if (item)
        showDetailOfMatch(item->tag.toInt());
}
