#pragma once

#include "mainwindow/UpdateButtonView.h"
#include "mainwindow/Window7Controls.h"
#include "platform/network/HTTPSocket.h"
#include "toolkit/drawing/TAK_UI_Rect.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class LanguageDataTable;
class MatchDetailHeader;
class SoundButtons;
class Stage2View;
struct ViewData;
class TAK_UI_BaseToolbar;
class TAK_UI_Button;
class TAK_UI_DeactivableBackground;
class TAK_UI_RSScrollbar;
class TAK_UI_ScrollViewMultiPanelTable;
class TAK_UI_ScrollViewTable;
class TAK_UI_SearchField;
class TAK_UI_SizeManagedCanvas;
class TAK_UI_ToolbarButton;
class TAK_UI_ToolbarSeparator;
class TAK_UI_WindowResizer;

namespace platform {
class Control;
class Graphics;
class Label;
class MenuItem;
class PagePanel;
class TextField;
class Timer;
} // namespace platform

// The main window: five pages (match detail, calendar, group tables,
// knockout bracket, options) between a top toolbar of page buttons and a
// bottom bar of share buttons. Its controls are declared as data (the
// form, Window7Form.cpp) and created in a fixed order the first time the
// window is asked for, each with its events bound to the window's handlers
// (control name, underscore, event name) right after its declared values.
class Window7 : public TAK_UI_RSWindow {
public:
    // The one main window: the first call builds it, runs every control's
    // open event and the window's own, and registers it before any of them
    // runs (so a call from an open handler answers the window being built).
    // It is not shown: the start-up places it and then shows it once.
    static Window7& instance();
    static bool exists();
    static void destroyInstance();

    Window7();
    ~Window7() override;

    // 0 lists the calendar by date, 1 by stage.
    int32_t matchesGroupingOrder = 0;

    // ---- Form construction -------------------------------------------------------
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();

    // Control accessors, one per control in creation order (Window7Controls.h):
    // each looks the control up by its name and checks its class.
#define VEREVU_DECLARE_CONTROL_ACCESSOR(cls, name) cls& name();
    VEREVU_WINDOW7_CONTROLS(VEREVU_DECLARE_CONTROL_ACCESSOR)
#undef VEREVU_DECLARE_CONTROL_ACCESSOR

    // Every control of the form in creation order (the non-visual ones have
    // no Control and are left out).
    std::vector<platform::Control*> formControls() const;
    // The blob of declared values applied to a control when it was created.
    QByteArray formBlobOf(const QString& name) const;

    // ---- Control event handlers ----------------------------------------------------
    // Page switching: the top toolbar's page buttons (Window7PageSwitching.cpp).
    void ToolbarButton_Stage2_open(TAK_UI_ToolbarButton& button);
    void ToolbarButton_Stage2_action(TAK_UI_ToolbarButton& button);
    void ToolbarButton_Groups_open(TAK_UI_ToolbarButton& button);
    void ToolbarButton_Groups_action(TAK_UI_ToolbarButton& button);
    void ToolbarButton_Matches_open(TAK_UI_ToolbarButton& button);
    void ToolbarButton_Matches_action(TAK_UI_ToolbarButton& button);
    void ToolbarButton_Options_open(TAK_UI_ToolbarButton& button);
    void ToolbarButton_Options_action(TAK_UI_ToolbarButton& button);
    void ToolbarButton_MatchDetail_open(TAK_UI_ToolbarButton& button);
    void ToolbarButton_MatchDetail_action(TAK_UI_ToolbarButton& button);
    // The page views, their scroll bars and double-clicks (Window7PageViews.cpp).
    void ScrollBar1_ValueChanged(TAK_UI_RSScrollbar& bar);
    void TableGroups_open(TAK_UI_ScrollViewTable& table);
    void TableGroups_willDrawView(TAK_UI_ScrollViewTable& table, platform::Graphics& g, TAK_UI_Rect& rect);
    void TableGroups_cellDoubleClicked(TAK_UI_ScrollViewTable& table, int32_t index);
    void ScrollBarGroups_valueChanged(TAK_UI_RSScrollbar& bar);
    void TableMatches_open(TAK_UI_ScrollViewTable& table);
    void TableMatches_cellDoubleClicked(TAK_UI_ScrollViewTable& table, int32_t index);
    void TableMatches_willDrawView(TAK_UI_ScrollViewTable& table, platform::Graphics& g, TAK_UI_Rect& rect);
    void Stage2_open(Stage2View& view);
    void Stage2_didPaintBackground(Stage2View& view, platform::Graphics& g);
    void Stage2_subViewDoubleClicked(Stage2View& view, int32_t index);
    void ScrollBarMatchDetail_valueChanged(TAK_UI_RSScrollbar& bar);
    void ScrollBarStage2_valueChanged(TAK_UI_RSScrollbar& bar);
    void MatchDetailView_open(TAK_UI_ScrollViewMultiPanelTable& table);
    void MatchDetailView_willDrawView(TAK_UI_ScrollViewMultiPanelTable& table, platform::Graphics& g,
                                      TAK_UI_Rect& rect);
    // The calendar's bar (Window7CalendarBar.cpp).
    void TAK_UI_MultiStateImageCanvas1_open(TAK_UI_DeactivableBackground& bar);
    void ButtonByDate_action(TAK_UI_Button& button);
    void ButtonByStage_action(TAK_UI_Button& button);
    void TeamFilterField_textChange(TAK_UI_SearchField& field);
    // The match detail's pane buttons and match navigator (Window7MatchNavigator.cpp).
    void ToolbarButtonDetail_Events_action(TAK_UI_Button& button);
    void ToolbarButtonDetail_Formations_action(TAK_UI_Button& button);
    void ToolbarButtonDetail_Statistics_action(TAK_UI_Button& button);
    void ToolbarButtonDetail_Scorers_action(TAK_UI_Button& button);
    void Button_MatchesNumberLast_open(TAK_UI_Button& button);
    void Button_MatchesNumberLast_action(TAK_UI_Button& button);
    void Button_MatchesNumberNext_open(TAK_UI_Button& button);
    void Button_MatchesNumberNext_action(TAK_UI_Button& button);
    void Button_MatchesNumberMenu_popupMenuAction(TAK_UI_Button& button,
                                                  const std::shared_ptr<platform::MenuItem>& item);
    void Button_MatchesNumberMenu_open(TAK_UI_Button& button);
    void Button_MatchesNumberPrev_open(TAK_UI_Button& button);
    void Button_MatchesNumberPrev_action(TAK_UI_Button& button);
    void Button_MatchesNumberFirst_open(TAK_UI_Button& button);
    void Button_MatchesNumberFirst_action(TAK_UI_Button& button);
    // The event pages of the match detail (Window7EventPages.cpp).
    void MatchDetailView_cellDoubleClicked(TAK_UI_ScrollViewMultiPanelTable& table, int32_t index);
    // The sound buttons and their icon timer (Window7Sound.cpp).
    void Button_Anthem1_open(TAK_UI_Button& button);
    void Button_Anthem1_action(TAK_UI_Button& button);
    void Button_Anthem2_open(TAK_UI_Button& button);
    void Button_Anthem2_action(TAK_UI_Button& button);
    void Button_StadiumBg_open(TAK_UI_Button& button);
    void Button_StadiumBg_action(TAK_UI_Button& button);
    void Button_AirHornet_open(TAK_UI_Button& button);
    void Button_AirHornet_action(TAK_UI_Button& button);
    void Button_Clapping_open(TAK_UI_Button& button);
    void Button_Clapping_action(TAK_UI_Button& button);
    void Button_GoalScored_open(TAK_UI_Button& button);
    void Button_GoalScored_action(TAK_UI_Button& button);
    void TimerAudioEffectsIconHandler_Action(platform::Timer& timer);
    // The share buttons (Window7Sharing.cpp).
    void ButtonTWShare_open(TAK_UI_Button& button);
    void ButtonTWShare_action(TAK_UI_Button& button);
    void ButtonGPShare_open(TAK_UI_Button& button);
    void ButtonGPShare_action(TAK_UI_Button& button);
    void ButtonFBShare_open(TAK_UI_Button& button);
    void ButtonFBShare_action(TAK_UI_Button& button);
    // The buttons that open web pages (Window7WebLinks.cpp).
    void ButtonIOSVersion_open(TAK_UI_Button& button);
    void ButtonIOSVersion_action(TAK_UI_Button& button);
    void TAK_UI_Button1_open(TAK_UI_Button& button);
    void TAK_UI_Button1_action(TAK_UI_Button& button);
    void ButtonMORVEL_logo_open(TAK_UI_Button& button);
    void ButtonMORVEL_logo_action(TAK_UI_Button& button);
    void ButtonMORVEL_site_action(TAK_UI_Button& button);
    void ButtonMORVEL_email_action(TAK_UI_Button& button);
    // The options page (Window7Options.cpp; its reset button in Window7Reset.cpp).
    void TAK_UI_DeactivableBackground2_open(TAK_UI_BaseToolbar& box);
    void Option_RestoreLastScreenButton_action(TAK_UI_Button& button);
    void Option_RestoreLastScreenButton_open(TAK_UI_Button& button);
    void Option_TimezoneConversionButton_action(TAK_UI_Button& button);
    void Option_TimezoneConversionButton_open(TAK_UI_Button& button);
    void Option_UpdateOnStartButton_action(TAK_UI_Button& button);
    void Option_UpdateOnStartButton_open(TAK_UI_Button& button);
    void Option_ProxyPassword_Open(platform::TextField& field);
    void Option_ProxyPassword_TextChange(platform::TextField& field);
    void Option_ProxyUsername_Open(platform::TextField& field);
    void Option_ProxyUsername_TextChange(platform::TextField& field);
    void Option_ProxyAddress_Open(platform::TextField& field);
    void Option_ProxyAddress_TextChange(platform::TextField& field);
    void Option_UseProxy_action(TAK_UI_Button& button);
    void Option_UseProxy_open(TAK_UI_Button& button);
    void Option_LanguageMenu_open(TAK_UI_Button& button);
    void Option_LanguageMenu_popupMenuAction(TAK_UI_Button& button, const std::shared_ptr<platform::MenuItem>& item);
    void Option_ResetAllDataButton_action(TAK_UI_Button& button);
    void TAK_UI_DeactivableBackground21_open(TAK_UI_BaseToolbar& box);
    // The results download (Window7ResultsUpdate.cpp).
    void ToolbarButton_UpdateResults_open(TAK_UI_ToolbarButton& button);
    void ToolbarButton_UpdateResults_action(TAK_UI_ToolbarButton& button);
    void HTTPSocketUpdate_Connected(platform::HTTPSocket& socket);
    void HTTPSocketUpdate_ReceiveProgress(platform::HTTPSocket& socket, int64_t bytesReceived, int64_t totalBytes,
                                          const QByteArray& newData);
    void HTTPSocketUpdate_Error(platform::HTTPSocket& socket, int code);
    void HTTPSocketUpdate_DownloadComplete(platform::HTTPSocket& socket, const QString& address, int status,
                                           const platform::HTTPHeaders& headers, const std::filesystem::path& file);
    bool HTTPSocketUpdate_ProxyAuthenticationRequired(platform::HTTPSocket& socket, const QString& realm,
                                                      const platform::HTTPHeaders& headers, QString& name,
                                                      QString& password);
    void TimerSyncButtonRestore_Action(platform::Timer& timer);

    // ---- Menu items ----------------------------------------------------------------
    // Each finds the item of its name in the window's menu bar.
    std::shared_ptr<platform::MenuItem> EditMenu();
    std::shared_ptr<platform::MenuItem> EditSelectAll();
    std::shared_ptr<platform::MenuItem> UntitledMenu0();
    std::shared_ptr<platform::MenuItem> EditClear();
    std::shared_ptr<platform::MenuItem> EditPaste();
    std::shared_ptr<platform::MenuItem> EditCopy();
    std::shared_ptr<platform::MenuItem> EditCut();
    std::shared_ptr<platform::MenuItem> UntitledMenu1();
    std::shared_ptr<platform::MenuItem> EditUndo();
    std::shared_ptr<platform::MenuItem> FileMenu();
    std::shared_ptr<platform::MenuItem> FileQuit();
    std::shared_ptr<platform::MenuItem> FileResetalldata();
    void AddMenuHandlers();

    // ---- Window events and the menu handler ---------------------------------------------
    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;
    void Event_Activate() override;
    void Event_Deactivate() override;
    bool _FileResetalldata_Action();

    // ---- Methods -------------------------------------------------------------------
    // The one refresh of every caption, table and view (Window7Language.cpp).
    void updateUILanguage();
    // The views of one page of results (0 the match detail, 1 the calendar,
    // 2 the group tables, 3 the bracket) filled again from the results.
    void refreshResultsPage(int page);
    // After a download: the page in view shows the new results at once (the
    // calendar redraws only the rows that changed); the other pages of
    // results are filled again when they are next shown.
    void showNewResults();
    // Shows the page of a panel id ("matchdetail", "calendar", "groups",
    // "stage2", "options"; case ignored) and stores the id; an id of no page
    // shows and stores the calendar (Window7PageSwitching.cpp).
    void switchPanel(const QString& id);
    // Stores and loads the interface language, then refreshes
    // (Window7Language.cpp).
    void setLanguage(const QString& code);
    // The results download (Window7ResultsUpdate.cpp).
    void resultsUpdateDone(bool success);
    // Ends the running download as a failure and says why.
    void resultsUpdateFailed(const QString& why);
    // The results of the last download are shown, but their file could not
    // be saved: the update button ends in its failed state after all, and a
    // message says that the next start shows the earlier results, and names
    // a full disk.
    void resultsNotSaved(bool diskFull);
    void resultsUpdateStart();
    // The time a results download may take from its start to its end,
    // redirects included; past it the download fails like any other.
    void setResultsDownloadDeadline(int milliseconds) { m_resultsDownloadDeadlineMs = milliseconds; }
    // Sets the six sound buttons' icons from the sound mixer (Window7Sound.cpp).
    void updateAudioEffectsButtonStatus();
    // Asks for confirmation, then returns the results data to the default
    // (Window7Reset.cpp).
    void resetAllData();

    // The update button as the results download drives it: the top
    // toolbar's button. A test may put a double in its place that records
    // what the download shows and passes it on to the toolbar's button.
    UpdateButtonView& updateButtonView() { return *m_updateButton; }
    void setUpdateButtonView(std::unique_ptr<UpdateButtonView> view) { m_updateButton = std::move(view); }

    // The window's look by system version: the later look for a version
    // text after 10.6 (whole numbers compared: 10.10 is later than 10.9);
    // 10.6, anything before it and an unreadable text give the earlier look.
    static bool laterLookFor(const QString& versionText);
    static bool usesLaterSystemLook();

    // ---- The page views' operations: each hands the view's builder the window's
    // controls and what the views show (viewData) ---------------------------------
    // Match calendar and group tables (Window7Calendar.cpp, Window7Groups.cpp).
    // Rebuild the calendar in the grouping order (by date or by stage, through
    // MatchesTableBuilder::buildByDate or buildByStage), keeping the matches
    // whose team names contain the filter field's text; the cells are filled
    // by updateMatchesTable, which must follow.
    void buildMatchesTable();
    // Fills every calendar header and row; repaints when asked.
    void updateMatchesTable(bool refresh);
    // Rebuild the group tables from the current standing, and fill them.
    void buildGroupsTable();
    void updateGroupsTable(bool redraw);

    // Knockout bracket (Window7Bracket.cpp).
    // Empties the bracket and adds its 16 match boxes (match indices 48 to
    // 63); the boxes are filled by updateStage2Table, which must follow.
    void buildStage2Table();
    // Fills every box from the current data and language; repaints when asked.
    void updateStage2Table(bool redraw);

    // Match detail (Window7MatchDetail.cpp).
    // Shows the match (its index clamped to 0..63) on the detail page in the
    // pane last chosen, switching to the page when another one shows.
    void showDetailOfMatch(int32_t index);
    // Clamps and stores the match index, sets the navigator and rebuilds the
    // header and the four panes; it chooses no pane and redraws nothing.
    void buildDetailOfMatch(int32_t index);
    // Shows the pane of a panel id ("scorers", "events", "statistics",
    // "formations"; case ignored) and stores the pane's own id; an id of no
    // pane shows and stores the scorers.
    void switchDetailPanel(const QString& id);
    // Gives the match-number button a new menu of the 64 matches.
    void buildMatchesMenu();
    // Fill the header and the four panes for the stored match.
    void buildMatchDetailHeader();
    void buildMatchDetailTable();

private:
    // A control of the form as the registry holds it: a visual control, or
    // one of the non-visual objects; and the blob it was given.
    struct FormEntry {
        platform::Control* control = nullptr;
        platform::HTTPSocket* socket = nullptr;
        platform::Timer* timer = nullptr;
        QByteArray blob;
    };
    template <class T>
    T& formObject(const QString& name) const;
    void createControls(int first, int last);
    void createControl(int row);
    void bindEvents(const QString& name);
    std::shared_ptr<platform::MenuItem> menuItem(const QString& name);
    void setUpResultsUpdate();
    void setBackgroundByLook(bool active);
    // What the views show now: the tournament queries, the interface texts
    // and the options that change them (Window7PageViews.cpp).
    ViewData viewData() const;
    SoundButtons& soundButtons();
    void showProxyPassword();
    // Shows, under the proxy's heading, that web pages keep the proxy they
    // started with while the options name another (Window7Options.cpp).
    void showProxyRestartNote();
    void showShareIcons(bool matchDetail);
    // The language button's menu, one entry per language of the table
    // (Window7Options.cpp): made when the button opens, and again only when
    // the language table is another.
    void buildLanguageMenu(TAK_UI_Button& button);
    bool languageMenuIsCurrent() const;

    // The per-control classes of the filter field, the socket and the timers.
    template <class Base>
    class WindowChild;
    class TeamFilterFieldControl;
    class HTTPSocketUpdateControl;
    class TimerAudioEffectsIconHandlerControl;
    class TimerSyncButtonRestoreControl;

    std::vector<std::unique_ptr<platform::Control>> m_controls;
    // Held as their own classes: the bases have no virtual destructor.
    std::unique_ptr<HTTPSocketUpdateControl> m_httpSocketUpdate;
    std::unique_ptr<TimerAudioEffectsIconHandlerControl> m_timerAudioEffectsIconHandler;
    std::unique_ptr<TimerSyncButtonRestoreControl> m_timerSyncButtonRestore;
    QHash<QString, FormEntry> m_registry;
    std::vector<QString> m_creationOrder;
    std::unique_ptr<UpdateButtonView> m_updateButton;
    std::unique_ptr<SoundButtons> m_soundButtons;
    // The language table the language menu was made from.
    std::weak_ptr<const LanguageDataTable> m_languageMenuTable;
    bool m_proxyPasswordShown = false;
    // The pages of results still showing the results before a download.
    std::array<bool, 4> m_pageShowsOldResults{};
    bool m_resultsUpdateRunning = false;
    int m_resultsUpdateRedirects = 0;
    // The download has been on a public server: its redirects keep to
    // public addresses.
    bool m_resultsUpdateFromPublic = false;
    int m_resultsDownloadDeadlineMs = 0;
    std::chrono::steady_clock::time_point m_resultsUpdateStarted;
};
