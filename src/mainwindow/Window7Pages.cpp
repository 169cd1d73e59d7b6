// The main window's behaviour: page switching and the top toolbar, the
// interface-language refresh, the options page and the data reset, the
// views' set-up, the calendar bar and the match navigator, sharing and web
// links.
#include "mainwindow/Window7.h"

#include "app/App.h"
#include "localization/LanguageDataTable.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Menu.h"
#include "platform/PagePanel.h"
#include "platform/StandardControls.h"
#include "platform/UrlOpener.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "tournament/TournamentRecords.h"
#include "views/WidthClass.h"
#include "views/bracket/Stage2View.h"
#include "views/groups/GroupRowCell.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <QLocale>
#include <QUrl>

#include <algorithm>

using TAK_UI_Module::chooseImageByScreenDPI;

namespace {

// Ids are compared without regard to case, so "Groups" from a preference matches "groups" in the
// code. A null string and an empty one also count as equal.
bool sameId(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

using PageButtonAccessor = TAK_UI_ToolbarButton& (Window7::*)();
using Icon = platform::PicturePtr (*)();

// The five pages in the order the switch treats them.
struct Page {
    // Written to the preferences by switchPanel and looked up there again, so changing an id makes
    // a stored one unknown and leads to the calendar.
    const char* id;
    // The value given to MainPagePanel and tested in switchPanel's switch; 0 also selects the
    // share icons of the match detail. All these places must change together.
    int number;
    // The table is shared by the whole file while the buttons belong to a window, so a row holds a
    // pointer to the accessor and switchPanel applies it to its own window.
    PageButtonAccessor button;
    // The four picture fields hold functions, not pictures, so building the table at program start
    // loads no artwork.
    Icon normal;
    Icon normal2x;
    Icon shown;
    Icon shown2x;
};

// The row order matters: switchPanel takes kPages[1], the calendar, as its fallback. A row put in
// front of it would silently change the fallback page.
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

// Takes the functions that supply a picture and its larger twin, and leaves the choice between the
// two to chooseImageByScreenDPI.
platform::PicturePtr iconOf(Icon normal, Icon twin)
{
    // Both pictures are fetched, the normal one first.
    const platform::PicturePtr picture = normal();
    // C++ does not fix the order in which arguments are evaluated, so the first picture has a
    // statement of its own; with both calls in the argument list either could run first.
    return chooseImageByScreenDPI(picture, twin());
}

// Every option label ends in a colon.
QString labelText(const QString& text)
{
    return text + QLatin1Char(':');
}

} // namespace

// ---- Page switching and the top toolbar -------------------------------------------------------------------

void Window7::switchPanel(const QString& id)
{
    // An id of no page (an older or hand-edited prefs.xml) shows the
    // calendar, and the calendar is what is stored and saved: otherwise the
    // window would keep opening with no page chosen.
    const Page* shown = &kPages[1];
    // If no row matches, shown keeps the calendar it was given above, so it is never null below.
    for (const Page& page : kPages) {
        if (sameId(id, QLatin1String(page.id))) {
            shown = &page;
            break;
        }
    }

    // All five buttons are put back to normal first, so there is no need to know which page was
    // showing before. The chosen button is lit only after both loops; lit earlier, it would be
    // reset again.
    for (const Page& page : kPages)
        (this->*page.button)().setIcon(iconOf(page.normal, page.normal2x));
    for (const Page& page : kPages)
        (this->*page.button)().setValue(false);

    showShareIcons(shown->number == 0);

    TAK_UI_ToolbarButton& button = (this->*shown->button)();
    button.setIcon(iconOf(shown->shown, shown->shown2x));
    button.setValue(true);
    // The title is the button's caption, which updateUILanguage fills, so the title has the
    // language the captions had at the time of the switch.
    setTitle(button.caption());
    MainPagePanel().setValue(shown->number);
    // The focus goes to the view of the page just chosen, so keys act on what is visible. The
    // options page has no such view; it gets its password field filled and the window redrawn
    // instead.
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
    // The id is taken from the table and not from the argument: "GROUPS" is stored as "groups",
    // and an unknown id as "calendar". The share buttons read this value to decide what they open.
    App::instance().pref_CurrentPanelId = QLatin1String(shown->id);
}

// The share buttons do two jobs. On the match detail they share the current match and show the
// share icons; on the other pages they open a page of the service and show the page icons. The
// choice here must agree with onMatchDetail, which their actions ask.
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
    // Each page button starts with its normal icon; switchPanel is what lights one of them, so the
    // open handlers need not know the current page.
    button.setIcon(iconOf(button_secondstage, button_secondstage2x));
}

void Window7::ToolbarButton_Stage2_action(TAK_UI_ToolbarButton&)
{
    // The click handlers only name a page. Button states, title, focus and the stored id are all
    // left to switchPanel, so a switch made from code ends in the same state as a click.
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

// ---- Interface-language refresh ---------------------------------------------------------------------------

void Window7::updateUILanguage()
{
    // Gives every text of the window its wording in the current language and then rebuilds the
    // views that contain texts. It reads the language from App, so the localization data must be
    // loaded before the call, as setLanguage does.
    App& app = App::instance();
    const auto text = [&app](const char* key) { return app.getLocalizedString(QLatin1String(key)); };

    // The language's own label and credits come from fields of App, the remaining texts from a
    // lookup by key.
    Option_LanguageLabel().setText(labelText(app.currentLanguageLabel));
    Option_LanguageCreditsLabel().setText(app.currentLanguageCredits);
    Option_UpdateOnStartLabel().setText(labelText(text("kOptionsViewUpdateOnStartLabel")));
    Option_UpdateOnStartDescriptionLabel().setText(text("kOptionsViewUpdateOnStartText"));
    Option_RestoreLastScreenLabel().setText(labelText(text("kOptionsViewRestoreLastTabLabel")));
    Option_RestoreLastScreenDescriptionLabel().setText(text("kOptionsViewRestoreLastTabText"));
    Option_TimezoneConversionLabel().setText(labelText(text("kOptionsViewTimezoneConversionLabel")));
    Option_TimezoneConversionDescriptionLabel().setText(text("kOptionsViewTimezoneConversionText"));
    Option_ResetAllDataButton().setCaption(text("kOptionsViewResetDataLabel"));

    // The caption of the language button is the menu entry whose tag equals the current language
    // id. Without a menu or a matching entry the caption is set to an empty text.
    QString languageCaption;
    if (const auto& menu = Option_LanguageMenu().popupMenu) {
        for (const auto& item : menu->children()) {
            if (item->tag.toString() == app.pref_CurrentLanguageID) {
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

    // The detail is built again for the match already on show, so a change of language does not
    // move the user to another match.
    buildDetailOfMatch(app.pref_CurrentDetailMatchIndex);
    MatchDetailHeaderView().Refresh(true);
    // A copy of the preference is passed, so the argument keeps its value even if the preference
    // is rewritten during the call.
    switchDetailPanel(QString(app.pref_CurrentDetailPanelId));
    // Only the update step runs for the calendar, while the group tables are also built anew. A
    // caller whose change affects which calendar rows exist must call buildMatchesTable itself
    // first, as the time zone option does.
    updateMatchesTable(true);
    buildGroupsTable();
    updateGroupsTable(true);
    updateStage2Table(true);

    ToolbarButtonDetail_Scorers().setCaption(text("kScorersPaneTitle"));
    ToolbarButtonDetail_Events().setCaption(text("kEventsPaneTitle"));
    ToolbarButtonDetail_Statistics().setCaption(text("kStatsPaneTitle"));
    ToolbarButtonDetail_Formations().setCaption(text("kFormationsPaneTitle"));

    // The entries of the match menu are texts too, so the menu is made again with the rest.
    buildMatchesMenu();
}

void Window7::setLanguage(const QString& code)
{
    App& app = App::instance();
    // The order counts: the refresh looks up the menu caption by this id and the texts in the data
    // loaded next, so both must be in place before updateUILanguage runs.
    app.pref_CurrentLanguageID = code;
    app.loadLocalizationData(code);
    updateUILanguage();
}

// ---- Options page -----------------------------------------------------------------------------------------

void Window7::TAK_UI_DeactivableBackground2_open(TAK_UI_BaseToolbar& box)
{
    box.setSourceImage(bg_groupbox_darker_25());
}

void Window7::TAK_UI_DeactivableBackground21_open(TAK_UI_BaseToolbar&)
{
}

void Window7::TAK_UI_Button1_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_add_squared, icon_add_squared2x));
}

void Window7::TAK_UI_Button1_action(TAK_UI_Button&)
{
    platform::openUrl(App::instance().url_addLanguage);
}

void Window7::Option_RestoreLastScreenButton_open(TAK_UI_Button& button)
{
    // The three option switches follow one pattern: the open handler copies the preference into
    // the button, and the action copies the button's new value back.
    button.setValue(App::instance().pref_RestoreLastScreen);
}

void Window7::Option_RestoreLastScreenButton_action(TAK_UI_Button& button)
{
    App::instance().pref_RestoreLastScreen = button.value();
}

void Window7::Option_UpdateOnStartButton_open(TAK_UI_Button& button)
{
    button.setValue(App::instance().pref_UpdateOnStart);
}

void Window7::Option_UpdateOnStartButton_action(TAK_UI_Button& button)
{
    App::instance().pref_UpdateOnStart = button.value();
}

void Window7::Option_TimezoneConversionButton_open(TAK_UI_Button& button)
{
    button.setValue(App::instance().pref_ConvertMatchDateToLocalTimezone);
}

void Window7::Option_TimezoneConversionButton_action(TAK_UI_Button& button)
{
    // The preference is stored before the rebuild, so that the new setting is already in force
    // when the dates are worked out.
    App::instance().pref_ConvertMatchDateToLocalTimezone = button.value();
    // Matches can move to another day: the calendar is rebuilt first.
    buildMatchesTable();
    // This refresh also redraws the calendar just rebuilt and builds the match detail again.
    updateUILanguage();
}

void Window7::Option_UseProxy_open(TAK_UI_Button& button)
{
    button.setValue(App::instance().pref_ProxyEnabled);
    // The proxy fields can be edited only while the proxy is switched on. The same three lines
    // stand in the action, so the fields are right both at the start and after each click.
    Option_ProxyAddress().setEnabled(button.value());
    Option_ProxyUsername().setEnabled(button.value());
    Option_ProxyPassword().setEnabled(button.value());
}

void Window7::Option_UseProxy_action(TAK_UI_Button& button)
{
    Option_ProxyAddress().setEnabled(button.value());
    Option_ProxyUsername().setEnabled(button.value());
    Option_ProxyPassword().setEnabled(button.value());
    // Only the switch is stored. The address and user name stay as they are, so turning the proxy
    // on again brings them back.
    App::instance().pref_ProxyEnabled = button.value();
}

void Window7::Option_ProxyAddress_Open(platform::TextField& field)
{
    field.setText(App::instance().pref_ProxyAddress);
}

void Window7::Option_ProxyAddress_TextChange(platform::TextField& field)
{
    // Stored at every change of the text, so there is no separate step to confirm an address.
    App::instance().pref_ProxyAddress = field.text();
}

void Window7::Option_ProxyUsername_Open(platform::TextField& field)
{
    field.setText(App::instance().pref_ProxyUsername);
}

void Window7::Option_ProxyUsername_TextChange(platform::TextField& field)
{
    App::instance().pref_ProxyUsername = field.text();
}

// The password lives in the desktop's secret store, never in prefs.xml, and
// is read from there only when it is needed: the field shows it from the
// first time the options page is shown (a store may ask the user first).
void Window7::Option_ProxyPassword_Open(platform::TextField&)
{
}

void Window7::showProxyPassword()
{
    // switchPanel calls this at each visit to the options page, but only the first call reads the
    // store. Later visits keep what the field holds.
    if (m_proxyPasswordShown)
        return;
    // The flag is raised before the store is read, so a second call arriving during the read
    // returns at once. It also tells Option_ProxyPassword_TextChange that from now on the field's
    // content counts.
    m_proxyPasswordShown = true;
    Option_ProxyPassword().setText(App::instance().proxyPassword());
}

void Window7::Option_ProxyPassword_TextChange(platform::TextField& field)
{
    App& app = App::instance();
    // Until the password has been shown, the field's text says nothing about the stored one, and a
    // change must not overwrite it. The flag is tested first, so the store is not even read in
    // that case. Text equal to the stored password, as after the field is first filled, is not
    // written back.
    if (m_proxyPasswordShown && field.text() != app.proxyPassword())
        app.setProxyPassword(field.text());
}

void Window7::Option_LanguageMenu_open(TAK_UI_Button& button)
{
    App& app = App::instance();
    auto root = std::make_shared<platform::MenuItem>();
    // Without a language table the button still gets a menu, only one with no entries, so code
    // that walks its children needs no special case.
    if (const auto& table = app.LanguageDataDict) {
        for (int i = 0; i < table->count(); ++i) {
            const QString code = table->keyAt(i);
            const LanguageEntry& entry = table->valueAt(i);
            // An entry named Deutsch with the English name German reads "Deutsch (German)", so it
            // can be found by someone who does not read the language.
            auto item = std::make_shared<platform::MenuItem>(
                QString(), entry.NAME + QStringLiteral(" (") + entry.ENGLISH_NAME + QLatin1Char(')'));
            // The tag carries the language code. The menu action and the caption lookup in
            // updateUILanguage both rely on it, as the visible text is no key.
            item->tag = code;
            item->checked = sameId(code, app.pref_CurrentLanguageID);
            root->append(item);
            // A separator follows the default language wherever it stands in the table; if it is
            // the first entry, it is set apart from the others at the top.
            if (sameId(code, app.defaultLanguageID))
                root->append(std::make_shared<platform::MenuItem>(QString(), QStringLiteral("-")));
        }
    }
    // updateUILanguage takes the button's caption from these entries, so it finds no language name
    // before this assignment.
    button.popupMenu = root;
}

void Window7::Option_LanguageMenu_popupMenuAction(TAK_UI_Button& button,
                                                  const std::shared_ptr<platform::MenuItem>& item)
{
    // A null item means there is no choice to act on, so the language stays as it is.
    if (!item)
        return;
    const QString code = item->tag.toString();
    if (button.popupMenu) {
        // The entries behave like radio buttons: each mark is set again, which clears the old one
        // without having to know it. Separators are never marked.
        for (const auto& entry : button.popupMenu->children())
            entry->checked = !entry->isSeparator() && entry->tag.toString() == code;
    }
    // The marks are set first; setLanguage then loads the texts and puts the chosen name on the
    // button.
    setLanguage(code);
}

void Window7::Option_ResetAllDataButton_action(TAK_UI_Button&)
{
    resetAllData();
    updateUILanguage();
}

void Window7::resetAllData()
{
    App& app = App::instance();
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Caution;
    dialog.title = app.getLocalizedString(QStringLiteral("kOptionsViewResetDataTitle"));
    dialog.message = app.getLocalizedString(QStringLiteral("kOptionsViewResetDataMessage"));
    dialog.actionCaption = app.getLocalizedString(QStringLiteral("kOk"));
    // The dialog offers the action and cancel buttons only; a third answer would have no meaning
    // here.
    dialog.alternateVisible = false;
    dialog.cancelVisible = true;
    // Any result but the action button leaves before the data is touched, so cancelling changes
    // nothing in resetAllData.
    if (platform::showMessageDialog(dialog) != platform::DialogButton::Action)
        return;
    // The texts and views are refreshed after the reset, since they are built from the data it
    // replaces.
    app.resetResultsData();
    updateUILanguage();
}

// ---- Views, calendar bar and match navigation -----------------------------------------------------------

namespace {

} // namespace

void Window7::TableMatches_open(TAK_UI_ScrollViewTable& table)
{
    // The table has usable heights from the start, and the draw handler replaces them with ones
    // that fit its width.
    table.defaultRowCellHeight = 85;
    table.defaultSectionCellHeight = 24;
    table.vScrollBar = &ScrollBar1();
    table.backgroundImage = Default_desktop_off();
    table.backgroundImageAlignH = 0;
    table.backgroundImageAlignV = -1;
    table.backgroundImageScaleMode = 7;
}

void Window7::TableMatches_willDrawView(TAK_UI_ScrollViewTable& table, platform::Graphics&, TAK_UI_Rect&)
{
    table.defaultRowCellHeight = byWidth(table.width(), 68, 85, 94);
    table.defaultSectionCellHeight = byWidth(table.width(), 20, 24, 28);
}

void Window7::TableMatches_cellDoubleClicked(TAK_UI_ScrollViewTable& table, int32_t index)
{
    const auto cell = table.getCellItem(index);
    // QVariant turns a missing value into 0, and match 0 is a real match. Without these tests a
    // double-click on a cell with no match would open the first one.
    if (cell && cell->tag.isValid() && !cell->tag.isNull())
        showDetailOfMatch(cell->tag.toInt());
}

void Window7::ScrollBar1_ValueChanged(TAK_UI_RSScrollbar&)
{
    // The bar was handed to the table in TableMatches_open; this passes its movement on so that
    // the table follows. The other views have the same pair of connections.
    TableMatches().vScrollChanged(true);
}

void Window7::TableGroups_open(TAK_UI_ScrollViewTable& table)
{
    table.defaultSectionCellHeight = 36;
    table.defaultRowCellHeight = 44;
    table.vScrollBar = &ScrollBarGroups();
    table.backgroundImage = Default_desktop_off();
    table.backgroundImageAlignH = 0;
    table.backgroundImageAlignV = 0;
    table.backgroundImageScaleMode = 7;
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
    // Besides absent cells this turns away cells that are not team rows, whose tag must not be
    // read as a team.
    if (!dynamic_cast<GroupRowCell*>(cell.get()))
        return;
    // Setting the filter rebuilds the calendar through its textChange.
    TeamFilterField().setText(App::instance().teamName(cell->tag.toString()));
    // The filter comes first and the page second, so the calendar is never shown with the old
    // selection in between.
    switchPanel(QStringLiteral("calendar"));
}

void Window7::ScrollBarGroups_valueChanged(TAK_UI_RSScrollbar&)
{
    TableGroups().vScrollChanged(true);
}

void Window7::Stage2_open(Stage2View& view)
{
    view.backgroundImage = Default_desktop_off();
    view.hScrollBar = &ScrollBarStage2();
    view.backgroundImageAlignH = 0;
    view.backgroundImageAlignV = 2;
    view.backgroundImageScaleMode = 7;
    view.setContentAlign(2, 2, true);
    view.clipSubViews = true;
}

void Window7::Stage2_didPaintBackground(Stage2View&, platform::Graphics&)
{
}

void Window7::Stage2_subViewDoubleClicked(Stage2View& view, int32_t index)
{
    // The if both fetches the box and tests it, so a double-click that hits no box does nothing.
    if (const auto box = view.getSubViewAtIndex(index))
        showDetailOfMatch(box->tag.toInt());
}

void Window7::ScrollBarStage2_valueChanged(TAK_UI_RSScrollbar&)
{
    Stage2().hScrollChanged(true);
}

void Window7::MatchDetailView_open(TAK_UI_ScrollViewMultiPanelTable& table)
{
    table.vScrollBar = &ScrollBarMatchDetail();
    table.backgroundImage = Default_desktop_off();
    table.backgroundImageAlignH = 0;
    table.backgroundImageAlignV = 2;
    table.backgroundImageScaleMode = 7;
    table.setContentAlign(2, 2, true);
    table.defaultRowCellHeight = 24;
}

void Window7::MatchDetailView_willDrawView(TAK_UI_ScrollViewMultiPanelTable& table, platform::Graphics& g,
                                           TAK_UI_Rect&)
{
    // The scorers pane is sized by height and not by width, so it is dealt with before the width
    // rules.
    if (sameId(App::instance().pref_CurrentDetailPanelId, QStringLiteral("scorers"))) {
        // The one row of the scorers pane fills the view, up to 320 pixels.
        table.defaultRowCellHeight = std::min(table.height(), 320);
        return;
    }
    // The limits are exclusive: 749 gives the low rows of 24, while 750 goes on to the next test.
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

void Window7::TAK_UI_MultiStateImageCanvas1_open(TAK_UI_DeactivableBackground& bar)
{
    bar.setSourceImage(bg_leopard_commandbar_dark());
}

void Window7::ButtonByDate_action(TAK_UI_Button&)
{
    // The two grouping buttons exclude each other, and each action sets both. Clicking the one
    // already lit keeps it lit, as its value is set and not toggled.
    ButtonByDate().setValue(true);
    ButtonByStage().setValue(false);
    // The grouping is stored before the table is built, 0 for dates and 1 for stages. Building and
    // updating are separate steps and must run in this order.
    matchesGroupingOrder = 0;
    buildMatchesTable();
    updateMatchesTable(true);
}

void Window7::ButtonByStage_action(TAK_UI_Button&)
{
    ButtonByStage().setValue(true);
    ButtonByDate().setValue(false);
    matchesGroupingOrder = 1;
    buildMatchesTable();
    updateMatchesTable(true);
}

void Window7::TeamFilterField_textChange(TAK_UI_SearchField&)
{
    // The filter decides which matches are listed, so a new text needs a full build and not only
    // an update. The double-click on a group row comes through here as well.
    buildMatchesTable();
    updateMatchesTable(true);
}

void Window7::ToolbarButtonDetail_Scorers_action(TAK_UI_Button&)
{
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
    // Match indexes count from 0, so this is the first match.
    showDetailOfMatch(0);
}

void Window7::Button_MatchesNumberPrev_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_16_arrow_prev, icon_16_arrow_prev2x));
}

void Window7::Button_MatchesNumberPrev_action(TAK_UI_Button&)
{
    // The index is passed on as computed: from the first match it is -1. Keeping it within the
    // list is the task of showDetailOfMatch.
    showDetailOfMatch(App::instance().pref_CurrentDetailMatchIndex - 1);
}

void Window7::Button_MatchesNumberNext_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_16_arrow_next, icon_16_arrow_next2x));
}

void Window7::Button_MatchesNumberNext_action(TAK_UI_Button&)
{
    showDetailOfMatch(App::instance().pref_CurrentDetailMatchIndex + 1);
}

void Window7::Button_MatchesNumberLast_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(icon_16_arrow_last, icon_16_arrow_last2x));
}

void Window7::Button_MatchesNumberLast_action(TAK_UI_Button&)
{
    // The number of matches is not asked here. This relies on showDetailOfMatch bringing an index
    // that is too high down to the last match.
    showDetailOfMatch(1000);
}

void Window7::Button_MatchesNumberMenu_open(TAK_UI_Button&)
{
    buildMatchesMenu();
}

void Window7::Button_MatchesNumberMenu_popupMenuAction(TAK_UI_Button&, const std::shared_ptr<platform::MenuItem>& item)
{
    // The tag of a menu entry is used directly as a match index, so buildMatchesMenu must store
    // indexes counted from 0.
    if (item)
        showDetailOfMatch(item->tag.toInt());
}

// ---- Sharing and web links --------------------------------------------------------------------------------

namespace {

// Asks the stored page id, which switchPanel sets at the end of each switch, so the answer follows
// the page and its share icons.
bool onMatchDetail()
{
    return sameId(App::instance().pref_CurrentPanelId, QStringLiteral("matchdetail"));
}

QString sharedMatchAddress(const QString& shareTemplate)
{
    // The address counts matches from 1 while the program counts from 0: index 4 gives "?m=5". The
    // template must not have a query of its own, since the question mark is added here.
    return shareTemplate + QStringLiteral("?m=") + QString::number(App::instance().pref_CurrentDetailMatchIndex + 1);
}

// A score string inside the tweet: brackets and blanks percent-encoded.
QString tweetResult(QString result)
{
    // The result goes into an address as it stands, where a blank would break it. "2 (4)" becomes
    // "2%20%284%29"; other characters are left unchanged.
    result.replace(QLatin1Char('('), QStringLiteral("%28"));
    result.replace(QLatin1Char(')'), QStringLiteral("%29"));
    result.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return result;
}

} // namespace

void Window7::ButtonTWShare_open(TAK_UI_Button& button)
{
    // A starting icon only; showShareIcons replaces it at each page switch.
    button.setIcon(iconOf(share_tw, share_tw2x));
}

void Window7::ButtonTWShare_action(TAK_UI_Button&)
{
    App& app = App::instance();
    // Off the match detail there is no match to share, so the service's page opens and the tweet
    // is not put together.
    if (!onMatchDetail()) {
        platform::openUrl(app.url_TWPage);
        return;
    }
    const int32_t i = app.pref_CurrentDetailMatchIndex;
    // The pieces are joined in encoded form. Once decoded the message reads "A 2 - B 1 :: ", with
    // the closing colons leading over to the fixed text added below.
    const QString message = app.team1OfMatch(i, true) + QStringLiteral("%20") +
                            tweetResult(app.stringResultsOfMatch(i, 1, false)) + QStringLiteral("%20-%20") +
                            app.team2OfMatch(i, true) + QStringLiteral("%20") +
                            tweetResult(app.stringResultsOfMatch(i, 2, false)) + QStringLiteral("%20%3A%3A%20");
    QString address = app.url_TWTweet;
    address.replace(QStringLiteral("<MESSAGE>"), message);
    // Only the fixed text is encoded here. The message already is, and encoding it again would
    // turn each "%20" into "%2520".
    address += QString::fromLatin1(QUrl::toPercentEncoding(app.msg_TWTweet));
    platform::openUrl(address);
}

void Window7::ButtonGPShare_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(share_gp, share_gp2x));
}

void Window7::ButtonGPShare_action(TAK_UI_Button&)
{
    App& app = App::instance();
    // On the match detail the address names the current match; elsewhere it is the service's page.
    // The other share button below works the same way.
    platform::openUrl(onMatchDetail() ? sharedMatchAddress(app.url_GPShare) : app.url_GPPage);
}

void Window7::ButtonFBShare_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(share_fb, share_fb2x));
}

void Window7::ButtonFBShare_action(TAK_UI_Button&)
{
    App& app = App::instance();
    platform::openUrl(onMatchDetail() ? sharedMatchAddress(app.url_FBShare) : app.url_FBPage);
}

void Window7::ButtonIOSVersion_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(ios_version, ios_version2x));
}

void Window7::ButtonIOSVersion_action(TAK_UI_Button&)
{
    platform::openUrl(App::instance().url_ZarvoiOSSitePage);
}

void Window7::ButtonMORVEL_logo_open(TAK_UI_Button& button)
{
    button.setIcon(iconOf(morvel_logo_e, morvel_logo_e2x));
}

void Window7::ButtonMORVEL_logo_action(TAK_UI_Button&)
{
    platform::openUrl(App::instance().url_ZarvoSitePage);
}

void Window7::ButtonMORVEL_site_action(TAK_UI_Button&)
{
    platform::openUrl(App::instance().url_MorvelMailTo);
}

void Window7::ButtonMORVEL_email_action(TAK_UI_Button&)
{
    platform::openUrl(App::instance().url_MorvelHomePage);
}

// ---- Event pages in the web page window -------------------------------------------------------------------

void Window7::MatchDetailView_cellDoubleClicked(TAK_UI_ScrollViewMultiPanelTable& table, int32_t index)
{
    // Only the rows of the events pane have web addresses, so a double-click in the other panes
    // does nothing.
    if (!sameId(table.getCurrentPanelId(), QStringLiteral("events")))
        return;
    const auto* row = dynamic_cast<MatchDetailEvents*>(table.getCellItem(index).get());
    // The cast fails for a missing cell and for a row of another kind, and both end here.
    if (!row)
        return;
    App& app = App::instance();
    const int32_t i = app.pref_CurrentDetailMatchIndex;
    // The kick-off follows the user's time zone option, like the calendar. If the match has no
    // date, a default one takes its place, so the lines below always have a value to format.
    const TournamentDateTime kickOff =
        app.dateOfMatch(i, false, app.pref_ConvertMatchDateToLocalTimezone).date().value_or(TournamentDateTime());
    // Date and time are written in the way of Qt's default locale, which is separate from the
    // language chosen in the options.
    const QLocale locale;
    // The title has the form "date time | team : team | ". It ends in a separator, so that more
    // text can follow it.
    const QString title = locale.toString(kickOff.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                          locale.toString(kickOff.time(), QLocale::ShortFormat) + QStringLiteral(" | ") +
                          app.team1OfMatch(i, false) + QStringLiteral(" : ") + app.team2OfMatch(i, false) +
                          QStringLiteral(" | ");
    const QString text = row->eventTime + QStringLiteral(" | ") + row->eventText;
    // The addresses come from the results server: anything but an absolute
    // http or https address (a data: page, a local file) opens nothing.
    if (!row->eventMediaURL.isEmpty()) {
        // Media comes before the event page. If there is a media address that cannot be shown, the
        // handler ends here and does not fall back on the page address.
        if (!WindowWebURL::canShow(row->eventMediaURL))
            return;
        // The check comes before the window is opened, so a refused address leaves no empty window
        // behind. The content is set before show is called.
        WindowWebURL* window = WindowWebURL::openEventWindow();
        window->showWebMediaUrl(row->eventMediaURL, title, text);
        window->show();
    } else if (!row->eventPageURL.isEmpty()) {
        // Reached only when the event has no media address; the same check applies, and an event
        // with neither address opens nothing.
        if (!WindowWebURL::canShow(row->eventPageURL))
            return;
        WindowWebURL* window = WindowWebURL::openEventWindow();
        window->showWebPageUrl(row->eventPageURL, title, text);
        window->show();
    }
}
