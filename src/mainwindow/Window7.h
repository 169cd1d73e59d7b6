#pragma once

#include "mainwindow/UpdateButtonView.h"
#include "platform/HTTPSocket.h"
#include "platform/StandardControls.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <cstdint>
#include <filesystem>

class MatchDetailHeader;
class Stage2View;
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
class PagePanel;
}

// The main window.
class Window7 : public platform::Window {
public:
    // The one main window, created (and opened) on the first call.
    static Window7& instance();
    static bool exists();
    static void destroyInstance();

    Window7();
    ~Window7() override;

    // Menus
    void AddMenuHandlers();
    bool _FileResetalldata_Action();
    void resetAllData();

    // The one refresh of every caption, table and view.
    void updateUILanguage();

    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;

    // Results download
    void resultsUpdateStart();
    void resultsUpdateDone(bool success);
    void HTTPSocketUpdate_Connected();
    void HTTPSocketUpdate_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes, const QByteArray& newData);
    void HTTPSocketUpdate_Error(int code);
    void HTTPSocketUpdate_DownloadComplete(const QString& address, int status, const platform::HTTPHeaders& headers,
                                           const std::filesystem::path& file);
    bool HTTPSocketUpdate_ProxyAuthenticationRequired(const QString& realm, const platform::HTTPHeaders& headers,
                                                      QString& name, QString& password);
    void TimerSyncButtonRestore_Action();
    void ToolbarButton_UpdateResults_open();
    void ToolbarButton_UpdateResults_action();

    UpdateButtonView& updateButtonView() { return *m_updateButton; }
    // The toolbar's update button plugs in here (null: back to the stand-in).
    void setUpdateButtonView(UpdateButtonView* view);
    PlaceholderUpdateButton& placeholderUpdateButton() { return m_placeholderUpdateButton; }

    // 0 lists the calendar by date, 1 by stage.
    int32_t matchesGroupingOrder = 0;

    // Control accessors, one per control in creation order: each looks the
    // control up by its name and checks its class.
    TAK_UI_BaseToolbar& TAK_UI_ToolbarTop();
    TAK_UI_ToolbarButton& ToolbarButton_Stage2();
    TAK_UI_ToolbarButton& ToolbarButton_Groups();
    TAK_UI_ToolbarButton& ToolbarButton_Matches();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator1();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator5();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator4();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator3();
    TAK_UI_ToolbarButton& ToolbarButton_Options();
    TAK_UI_ToolbarButton& ToolbarButton_UpdateResults();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator8();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator9();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator10();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator11();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator2();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator24();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator27();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator26();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator25();
    TAK_UI_ToolbarButton& ToolbarButton_MatchDetail();
    TAK_UI_BaseToolbar& TAK_UI_ToolbarBottom();
    TAK_UI_WindowResizer& TAK_UI_Button2();
    TAK_UI_Button& ButtonTWShare();
    TAK_UI_Button& ButtonGPShare();
    TAK_UI_Button& ButtonFBShare();
    TAK_UI_Button& ButtonIOSVersion();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator28();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator29();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator30();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator31();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator32();
    platform::PagePanel& MainPagePanel();
    TAK_UI_RSScrollbar& ScrollBar1();
    TAK_UI_ScrollViewTable& TableGroups();
    TAK_UI_RSScrollbar& ScrollBarGroups();
    TAK_UI_ScrollViewTable& TableMatches();
    Stage2View& Stage2();
    TAK_UI_RSScrollbar& ScrollBarMatchDetail();
    MatchDetailHeader& MatchDetailHeaderView();
    TAK_UI_DeactivableBackground& TAK_UI_MultiStateImageCanvas1();
    TAK_UI_Button& ButtonByDate();
    TAK_UI_Button& ButtonByStage();
    TAK_UI_SearchField& TeamFilterField();
    TAK_UI_BaseToolbar& TAK_UI_ToolbarDetails();
    TAK_UI_Button& ToolbarButtonDetail_Events();
    TAK_UI_Button& ToolbarButtonDetail_Formations();
    TAK_UI_Button& ToolbarButtonDetail_Statistics();
    TAK_UI_Button& ToolbarButtonDetail_Scorers();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator14();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator16();
    TAK_UI_Button& Button_MatchesNumberLast();
    TAK_UI_Button& Button_Anthem1();
    TAK_UI_Button& Button_MatchesNumberNext();
    TAK_UI_Button& Button_Anthem2();
    TAK_UI_Button& Button_StadiumBg();
    TAK_UI_Button& Button_AirHornet();
    TAK_UI_Button& Button_Clapping();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator15();
    TAK_UI_Button& Button_MatchesNumberMenu();
    TAK_UI_Button& Button_MatchesNumberPrev();
    TAK_UI_Button& Button_MatchesNumberFirst();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator22();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator23();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator33();
    TAK_UI_ToolbarSeparator& TAK_UI_ToolbarSeparator34();
    TAK_UI_Button& Button_GoalScored();
    TAK_UI_BaseToolbar& TAK_UI_DeactivableBackground2();
    TAK_UI_SizeManagedCanvas& TAK_UI_SizeManagedCanvas2();
    platform::Label& Option_LanguageCreditsLabel();
    TAK_UI_Button& TAK_UI_Button1();
    platform::Label& Option_UpdateOnStartDescriptionLabel();
    TAK_UI_Button& Option_RestoreLastScreenButton();
    platform::Label& Option_RestoreLastScreenDescriptionLabel();
    TAK_UI_Button& Option_TimezoneConversionButton();
    platform::Label& Option_TimezoneConversionDescriptionLabel();
    TAK_UI_Button& Option_UpdateOnStartButton();
    platform::TextField& Option_ProxyPassword();
    platform::Label& StaticText3();
    platform::TextField& Option_ProxyUsername();
    platform::Label& StaticText2();
    platform::Label& StaticText1();
    platform::TextField& Option_ProxyAddress();
    TAK_UI_Button& Option_UseProxy();
    TAK_UI_Button& Option_LanguageMenu();
    TAK_UI_SizeManagedCanvas& TAK_UI_SizeManagedCanvas1();
    platform::Label& Option_TimezoneConversionLabel1();
    platform::Label& Option_TimezoneConversionLabel();
    platform::Label& Option_RestoreLastScreenLabel();
    platform::Label& Option_UpdateOnStartLabel();
    platform::Label& Option_LanguageLabel();
    TAK_UI_Button& Option_ResetAllDataButton();
    TAK_UI_BaseToolbar& TAK_UI_DeactivableBackground21();
    TAK_UI_SizeManagedCanvas& TAK_UI_SizeManagedCanvas3();
    TAK_UI_SizeManagedCanvas& TAK_UI_SizeManagedCanvas4();
    TAK_UI_Button& ButtonMORVEL_logo();
    TAK_UI_Button& ButtonMORVEL_site();
    TAK_UI_Button& ButtonMORVEL_email();
    TAK_UI_RSScrollbar& ScrollBarStage2();
    TAK_UI_ScrollViewMultiPanelTable& MatchDetailView();
    platform::HTTPSocket& HTTPSocketUpdate();
    platform::Timer& TimerAudioEffectsIconHandler();
    platform::Timer& TimerSyncButtonRestore();

    // ---- Match calendar and group tables (src/views/calendar, src/views/groups) ----
    // Rebuild the calendar in the grouping order (by date or by stage),
    // keeping the matches whose team names contain the filter field's text;
    // the cells are filled by updateMatchesTable, which must follow.
    void buildMatchesTable();
    void buildMatchestableByDate();
    void buildMatchestableByStage();
    // Fills every calendar header and row; repaints when asked.
    void updateMatchesTable(bool refresh);
    // Rebuild the group tables from the current standing, and fill them.
    void buildGroupsTable();
    void updateGroupsTable(bool redraw);

    // ---- Knockout bracket (src/views/bracket) ------------------------------------
    // Empties the bracket and adds its 16 match boxes (match indices 48 to
    // 63); the boxes are filled by updateStage2Table, which must follow.
    void buildStage2Table();
    // Fills every box from the current data and language; repaints when asked.
    void updateStage2Table(bool redraw);

    // ---- Match detail (src/views/matchdetail) -------------------------------------
    // Shows the match (its index clamped to 0..63) on the detail page in the
    // pane last chosen, switching to the page when another one shows.
    void showDetailOfMatch(int32_t index);
    // Clamps and stores the match index, sets the navigator and rebuilds the
    // header and the four panes; it chooses no pane and redraws nothing.
    void buildDetailOfMatch(int32_t index);
    // Shows the pane of a panel id ("scorers", "events", "statistics",
    // "formations"; case ignored) and stores the id as given.
    void switchDetailPanel(const QString& id);
    // Gives the match-number button a new menu of the 64 matches.
    void buildMatchesMenu();
    // Fill the header and the four panes for the stored match.
    void buildMatchDetailHeader();
    void buildMatchDetailTable();

private:
    void Layout();
    void setUpResultsUpdate();

    platform::Label m_placeholder { QStringLiteral("PlaceholderTitle") };
    platform::PushButton m_updateButtonControl { QStringLiteral("ToolbarButton_UpdateResults") };
    PlaceholderUpdateButton m_placeholderUpdateButton { m_updateButtonControl };
    UpdateButtonView* m_updateButton = &m_placeholderUpdateButton;
    platform::HTTPSocket m_httpSocketUpdate;
    platform::Timer m_timerSyncButtonRestore;
    bool m_resultsUpdateRunning = false;
    int m_resultsUpdateRedirects = 0;
};
