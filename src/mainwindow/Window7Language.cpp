// The one refresh of every caption, table and view of the main window in the
// interface language, and the change of language.
#include "mainwindow/Window7.h"

#include "localization/Localization.h"
#include "mainwindow/MainWindowContext.h"
#include "platform/windows/Menu.h"
#include "platform/windows/StandardControls.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

namespace {

// Every option label ends in a colon.
QString labelText(const QString& text)
{
    return text + QLatin1Char(':');
}

} // namespace

void Window7::updateUILanguage()
{
    const MainWindowContext& context = MainWindowContext::current();
    const Localization& texts = context.localization;
    const auto text = [&texts](const char* key) { return texts.getLocalizedString(QLatin1String(key)); };

    Option_LanguageLabel().setText(labelText(texts.currentLanguageLabel));
    Option_LanguageCreditsLabel().setText(texts.currentLanguageCredits);
    Option_UpdateOnStartLabel().setText(labelText(text("kOptionsViewUpdateOnStartLabel")));
    Option_UpdateOnStartDescriptionLabel().setText(text("kOptionsViewUpdateOnStartText"));
    Option_RestoreLastScreenLabel().setText(labelText(text("kOptionsViewRestoreLastTabLabel")));
    Option_RestoreLastScreenDescriptionLabel().setText(text("kOptionsViewRestoreLastTabText"));
    Option_TimezoneConversionLabel().setText(labelText(text("kOptionsViewTimezoneConversionLabel")));
    Option_TimezoneConversionDescriptionLabel().setText(text("kOptionsViewTimezoneConversionText"));
    Option_ResetAllDataButton().setCaption(text("kOptionsViewResetDataLabel"));

    // The language menu is made once; its entries change only with the table.
    if (!languageMenuIsCurrent())
        buildLanguageMenu(Option_LanguageMenu());
    QString languageCaption;
    if (const auto& menu = Option_LanguageMenu().popupMenu) {
        for (const auto& item : menu->children()) {
            if (item->tag.toString() == context.preferences.pref_CurrentLanguageID) {
                languageCaption = item->text;
                break;
            }
        }
    }
    Option_LanguageMenu().setCaption(languageCaption);

    ToolbarButton_MatchDetail().setCaption(text("kMatchDetailsViewTitle"));
    ToolbarButton_Matches().setCaption(text("kMatchesViewTitle"));
    ToolbarButton_Groups().setCaption(text("kGroupsViewTitle"));
    ToolbarButton_Stage2().setCaption(text("kStage2ViewTitle"));
    ToolbarButton_Options().setCaption(text("kOptionsViewTitle"));
    ButtonByDate().setCaption(text("kMatchesbyDate"));
    ButtonByStage().setCaption(text("kMatchesbyStage"));

    for (int page = 0; page < int(m_pageShowsOldResults.size()); ++page)
        refreshResultsPage(page);

    ToolbarButtonDetail_Scorers().setCaption(text("kScorersPaneTitle"));
    ToolbarButtonDetail_Events().setCaption(text("kEventsPaneTitle"));
    ToolbarButtonDetail_Statistics().setCaption(text("kStatsPaneTitle"));
    ToolbarButtonDetail_Formations().setCaption(text("kFormationsPaneTitle"));
}

void Window7::refreshResultsPage(int page)
{
    const MainWindowContext& context = MainWindowContext::current();
    switch (page) {
    case 0:
        buildDetailOfMatch(context.preferences.pref_CurrentDetailMatchIndex);
        MatchDetailHeaderView().Refresh(true);
        switchDetailPanel(QString(context.preferences.pref_CurrentDetailPanelId));
        buildMatchesMenu();
        break;
    case 1:
        // A filtered calendar lists the matches whose team names hold the
        // filter's text: new results fill knockout slots (or open them again
        // after a reset) and a new language renames the teams, so the list
        // is made anew; unfiltered it always holds all 64 matches.
        if (!TeamFilterField().Text().isEmpty())
            buildMatchesTable();
        updateMatchesTable(true);
        break;
    case 2:
        buildGroupsTable();
        updateGroupsTable(true);
        break;
    case 3:
        updateStage2Table(true);
        break;
    default:
        return;
    }
    m_pageShowsOldResults[size_t(page)] = false;
}

void Window7::setLanguage(const QString& code)
{
    MainWindowContext& context = MainWindowContext::current();
    context.preferences.pref_CurrentLanguageID = code;
    context.loadLocalizationData(code);
    updateUILanguage();
}
