// The main window's form: its declared window values, its controls with
// their declared values, their creation in a fixed order, the event bindings
// and the control accessors.
#include "mainwindow/Window7Form.h"

#include "mainwindow/FormClasses.h"
#include "mainwindow/Window7.h"
#include "mainwindow/Window7Children.h"
#include "platform/system/Timer.h"
#include "platform/windows/PagePanel.h"
#include "platform/windows/StandardControls.h"
#include "sound/SoundButtons.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "toolkit/toolbars/TAK_UI_ToolbarSeparator.h"
#include "toolkit/toolbars/TAK_UI_WindowResizer.h"
#include "views/bracket/Stage2View.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace window7form {

namespace {

// Values shared by groups of controls.
#define BAR "resizeMode=3;currentState=1;numberOfStates=1;"
// These texts are joined to their neighbours by literal concatenation, so each one ends in a
// semicolon. TOP_BUTTON FLEX "caption=Opzioni" becomes
// "style=0;enableMouseOverState=0;flexibleResizeInToolbar=1;caption=Opzioni"; without the closing
// semicolon the last value of one piece would run into the first key of the next. Rows end both
// with and without a semicolon.
#define TOP_BUTTON "style=0;enableMouseOverState=0;"
#define BOTTOM_BUTTON "style=1;textFont=System;textSize=11;captionPositionOffsetX=-2;enableMouseOverState=0;"
// Most separators take this style; those that differ, such as TAK_UI_ToolbarSeparator10, spell out
// style=0 instead of adding a second style after this one.
#define SPACER "style=1;"
#define FLEX "flexibleResizeInToolbar=1;"
#define SCROLL_VIEW "AcceptFocus=1;UseFocusRing=0;DoubleBuffer=1;"
// Shared by the three vertical bars of the matches, groups and match detail pages. ScrollBarStage2
// declares its own, much smaller range and steps, so a change here does not reach the bracket.
#define SCROLL_BAR "AcceptFocus=1;Maximum=3000;LineStep=10;PageStep=50;"
// FLEX is already part of this text, so the four pane buttons do not add it again in their rows.
#define PANE_BUTTON "style=4;textFont=System;textSize=10;enableMouseOverState=0;" FLEX
// Builds on BAR, so a change to BAR reaches the two boxes of the options page as well as the
// toolbars.
#define BOX BAR "leftCapWidth=8;rightCapWidth=8;topCapHeight=8;bottomCapHeight=8;"
#define SWITCH "style=5;textFont=System;enableMouseOverState=0;"
// Leaves out the style on purpose of the rows: each row that uses it adds its own, style=0 or
// style=1.
#define OPTION_BUTTON "textFont=System;enableMouseOverState=0;"
#define DESCRIPTION "TextAlign=0;Multiline=1;"
#define BOLD_LABEL "Bold=1;TextAlign=2;Multiline=1;"
// The three proxy fields start disabled; whatever enables them has to do so after the form has
// been created, because the declared values are applied during creation.
#define PROXY_FIELD "Enabled=0;"

// clang-format off
constexpr ControlRow kControls[] = {
    // ---- The top toolbar ------------------------------------------------------------------------------------
    {"TAK_UI_BaseToolbar", "TAK_UI_ToolbarTop", "", 0, 0, 0, 666, 55, "LTR", 0, 0, BAR "moveWindowByBackground=1;"},
    {"TAK_UI_ToolbarButton", "ToolbarButton_Stage2", "TAK_UI_ToolbarTop", 0, 336, 0, 118, 50, "LT", 0, 0, TOP_BUTTON FLEX "caption=Opzioni"},
    {"TAK_UI_ToolbarButton", "ToolbarButton_Groups", "TAK_UI_ToolbarTop", 0, 212, 0, 118, 50, "LT", 0, 0, TOP_BUTTON FLEX "caption=Regolazioni"},
    {"TAK_UI_ToolbarButton", "ToolbarButton_Matches", "TAK_UI_ToolbarTop", 0, 88, 0, 118, 50, "LT", 0, 0, TOP_BUTTON FLEX "caption=Dimensioni"},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator1", "TAK_UI_ToolbarTop", 0, 82, 4, 2, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator5", "TAK_UI_ToolbarTop", 0, 454, 4, 6, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator4", "TAK_UI_ToolbarTop", 0, 330, 4, 6, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator3", "TAK_UI_ToolbarTop", 0, 206, 4, 6, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarButton", "ToolbarButton_Options", "TAK_UI_ToolbarTop", 0, 595, 0, 67, 50, "LT", 0, 0, TOP_BUTTON "caption=Opzioni"},
    {"TAK_UI_ToolbarButton", "ToolbarButton_UpdateResults", "TAK_UI_ToolbarTop", 0, 4, 0, 67, 50, "LT", 0, 0, TOP_BUTTON "iconPositionOffsetY=8"},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator8", "TAK_UI_ToolbarTop", 0, 0, 4, 4, 48, "LT", 0, 0, SPACER},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator9", "TAK_UI_ToolbarTop", 0, 662, 4, 4, 48, "LT", 0, 0, SPACER},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator10", "TAK_UI_ToolbarTop", 0, 71, 4, 11, 48, "LT", 0, 0, "style=0"},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator11", "TAK_UI_ToolbarTop", 0, 584, 4, 11, 48, "LT", 0, 0, "style=0"},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator2", "TAK_UI_ToolbarTop", 0, 84, 4, 2, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator24", "TAK_UI_ToolbarTop", 0, 86, 4, 2, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator27", "TAK_UI_ToolbarTop", 0, 582, 4, 2, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator26", "TAK_UI_ToolbarTop", 0, 580, 4, 2, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator25", "TAK_UI_ToolbarTop", 0, 578, 4, 2, 48, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarButton", "ToolbarButton_MatchDetail", "TAK_UI_ToolbarTop", 0, 460, 0, 118, 50, "LT", 0, 0, TOP_BUTTON FLEX "caption=Files In/Out"},
    // ---- The bottom bar -------------------------------------------------------------------------------------
    {"TAK_UI_BaseToolbar", "TAK_UI_ToolbarBottom", "", 0, 0, 509, 666, 51, "LRB", 0, 0, BAR "moveWindowByBackground=1;topCapHeight=2;bottomCapHeight=2"},
    {"TAK_UI_WindowResizer", "TAK_UI_Button2", "TAK_UI_ToolbarBottom", 0, 649, 542, 16, 16, "RB", 0, 0, "LiveUpdate=1;Visible=0"},
    {"TAK_UI_Button", "ButtonTWShare", "TAK_UI_ToolbarBottom", 0, 378, 524, 64, 24, "LB", 0, 0, BOTTOM_BUTTON},
    {"TAK_UI_Button", "ButtonGPShare", "TAK_UI_ToolbarBottom", 0, 299, 524, 64, 24, "LB", 0, 0, BOTTOM_BUTTON},
    {"TAK_UI_Button", "ButtonFBShare", "TAK_UI_ToolbarBottom", 0, 220, 524, 64, 24, "LB", 0, 0, BOTTOM_BUTTON},
    {"TAK_UI_Button", "ButtonIOSVersion", "TAK_UI_ToolbarBottom", 0, 9, 519, 96, 32, "L", 0, 0, BOTTOM_BUTTON},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator28", "TAK_UI_ToolbarBottom", 0, 0, 529, 9, 14, "LT", 0, 0, SPACER},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator29", "TAK_UI_ToolbarBottom", 0, 442, 529, 110, 14, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator30", "TAK_UI_ToolbarBottom", 0, 363, 529, 15, 14, "LT", 0, 0, SPACER},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator31", "TAK_UI_ToolbarBottom", 0, 105, 529, 115, 14, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator32", "TAK_UI_ToolbarBottom", 0, 284, 529, 15, 14, "LT", 0, 0, SPACER},
    // ---- The page panel and the view pages ------------------------------------------------------------------
    {"PagePanel", "MainPagePanel", "", 0, 0, 55, 666, 454, "LTRB", 0, 0, "PanelCount=5;Value=0"},
    {"TAK_UI_RSScrollbar", "ScrollBar1", "MainPagePanel", 2, 650, 105, 16, 404, "TRB", 0, 0, SCROLL_BAR},
    {"TAK_UI_ScrollViewTable", "TableGroups", "MainPagePanel", 3, 0, 55, 650, 454, "LTRB", 0, 0, SCROLL_VIEW "defaultRowCellHeight=64;defaultSectionCellHeight=24;AcceptTabs=0"},
    {"TAK_UI_RSScrollbar", "ScrollBarGroups", "MainPagePanel", 3, 650, 55, 16, 454, "TRB", 0, 0, SCROLL_BAR},
    {"TAK_UI_ScrollViewTable", "TableMatches", "MainPagePanel", 2, 0, 105, 650, 404, "LTRB", 0, 0, SCROLL_VIEW "defaultRowCellHeight=64;defaultSectionCellHeight=24;AcceptTabs=1"},
    {"Stage2View", "Stage2", "MainPagePanel", 4, 0, 55, 666, 438, "LTRB", 0, 0, SCROLL_VIEW "AcceptTabs=1"},
    {"TAK_UI_RSScrollbar", "ScrollBarMatchDetail", "MainPagePanel", 1, 650, 230, 16, 279, "TRB", 0, 0, SCROLL_BAR},
    {"MatchDetailHeader", "MatchDetailHeaderView", "MainPagePanel", 1, 0, 55, 666, 142, "LTR", 0, 0, "cellType=0;DoubleBuffer=1"},
    {"TAK_UI_DeactivableBackground", "TAK_UI_MultiStateImageCanvas1", "MainPagePanel", 2, 0, 55, 666, 50, "LTR", 0, 0, BAR "leftCapWidth=30;bottomCapHeight=1"},
    {"TAK_UI_Button", "ButtonByDate", "TAK_UI_MultiStateImageCanvas1", 2, 17, 68, 140, 25, "L", 0, 0, "style=0;caption=date;textFont=System;textSize=11;captionPositionOffsetX=-2;captionPositionOffsetY=1;iconPositionRefX=3;iconPositionOffsetX=-6;value=1;enableMouseOverState=0"},
    {"TAK_UI_Button", "ButtonByStage", "TAK_UI_MultiStateImageCanvas1", 2, 174, 68, 140, 25, "L", 0, 0, "style=0;caption=stage;textFont=System;textSize=11;captionPositionOffsetX=-2;captionPositionOffsetY=1;iconPositionRefX=3;iconPositionOffsetX=-6;value=0;enableMouseOverState=0"},
    {"TeamFilterField", "TeamFilterField", "TAK_UI_MultiStateImageCanvas1", 2, 480, 69, 170, 22, "TR", 0, 0, "UseFocusRing=0"},
    {"TAK_UI_BaseToolbar", "TAK_UI_ToolbarDetails", "MainPagePanel", 1, 0, 197, 666, 33, "LTR", 0, 0, BAR},
    {"TAK_UI_Button", "ToolbarButtonDetail_Events", "TAK_UI_ToolbarDetails", 1, 247, 203, 83, 21, "TR", 0, 0, PANE_BUTTON "caption=Events"},
    {"TAK_UI_Button", "ToolbarButtonDetail_Formations", "TAK_UI_ToolbarDetails", 1, 421, 203, 83, 21, "TR", 0, 0, PANE_BUTTON "caption=Formations"},
    {"TAK_UI_Button", "ToolbarButtonDetail_Statistics", "TAK_UI_ToolbarDetails", 1, 334, 203, 83, 21, "TR", 0, 0, PANE_BUTTON "caption=Statistics"},
    {"TAK_UI_Button", "ToolbarButtonDetail_Scorers", "TAK_UI_ToolbarDetails", 1, 160, 203, 83, 21, "TR", 0, 0, PANE_BUTTON "caption=Scorers;value=1"},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator14", "TAK_UI_ToolbarDetails", 1, 243, 200, 4, 26, "TR", 0, 0, SPACER},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator16", "TAK_UI_ToolbarDetails", 1, 417, 200, 4, 26, "TR", 0, 0, SPACER},
    {"TAK_UI_Button", "Button_MatchesNumberLast", "TAK_UI_ToolbarDetails", 1, 636, 201, 28, 26, "TR", 0, 0, "style=1"},
    {"TAK_UI_Button", "Button_Anthem1", "TAK_UI_ToolbarDetails", 1, 2, 201, 26, 26, "LT", 0, 0, "style=1"},
    {"TAK_UI_Button", "Button_MatchesNumberNext", "TAK_UI_ToolbarDetails", 1, 608, 201, 28, 26, "TR", 0, 0, "style=1"},
    {"TAK_UI_Button", "Button_Anthem2", "TAK_UI_ToolbarDetails", 1, 28, 201, 26, 26, "LT", 0, 0, "style=1"},
    {"TAK_UI_Button", "Button_StadiumBg", "TAK_UI_ToolbarDetails", 1, 54, 201, 26, 26, "LT", 0, 0, "style=1;toggleable=1"},
    {"TAK_UI_Button", "Button_AirHornet", "TAK_UI_ToolbarDetails", 1, 106, 201, 26, 26, "LT", 0, 0, "style=1"},
    {"TAK_UI_Button", "Button_Clapping", "TAK_UI_ToolbarDetails", 1, 80, 201, 26, 26, "LT", 0, 0, "style=1"},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator15", "TAK_UI_ToolbarDetails", 1, 330, 200, 4, 26, "TR", 0, 0, SPACER},
    {"TAK_UI_Button", "Button_MatchesNumberMenu", "TAK_UI_ToolbarDetails", 1, 562, 201, 46, 26, "TR", 0, 0, "style=1;menuType=1;menuIndicatorSize=1;menuIndicatorPosition=2;menuIndicatorPositionOffsetX=-2"},
    {"TAK_UI_Button", "Button_MatchesNumberPrev", "TAK_UI_ToolbarDetails", 1, 534, 201, 28, 26, "TR", 0, 0, "style=1"},
    {"TAK_UI_Button", "Button_MatchesNumberFirst", "TAK_UI_ToolbarDetails", 1, 506, 201, 28, 26, "TR", 0, 0, "style=1"},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator22", "TAK_UI_ToolbarDetails", 1, 158, 200, 2, 26, "TR", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator23", "TAK_UI_ToolbarDetails", 1, 504, 200, 2, 26, "TR", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator33", "TAK_UI_ToolbarDetails", 1, 664, 201, 2, 26, "TR", 0, 0, SPACER FLEX},
    {"TAK_UI_ToolbarSeparator", "TAK_UI_ToolbarSeparator34", "TAK_UI_ToolbarDetails", 1, 0, 200, 2, 26, "LT", 0, 0, SPACER FLEX},
    {"TAK_UI_Button", "Button_GoalScored", "TAK_UI_ToolbarDetails", 1, 132, 201, 26, 26, "LT", 0, 0, "style=1"},
    // ---- The options page -----------------------------------------------------------------------------------
    {"TAK_UI_BaseToolbar", "TAK_UI_DeactivableBackground2", "MainPagePanel", 5, 16, 72, 632, 380, "LTRB", 20, 0, BOX},
    {"TAK_UI_SizeManagedCanvas", "TAK_UI_SizeManagedCanvas2", "TAK_UI_DeactivableBackground2", 5, 332, 72, 316, 346, "LT", 23, 0, FLEX},
    {"Label", "Option_LanguageCreditsLabel", "TAK_UI_SizeManagedCanvas2", 5, 333, 112, 255, 33, "LTR", 0, 10, "Text=thanks to:;TextAlign=2;Multiline=1"},
    {"TAK_UI_Button", "TAK_UI_Button1", "TAK_UI_SizeManagedCanvas2", 5, 603, 84, 24, 26, "TR", 1, 0, OPTION_BUTTON "style=1"},
    {"Label", "Option_UpdateOnStartDescriptionLabel", "TAK_UI_SizeManagedCanvas2", 5, 333, 160, 294, 26, "LTR", 2, 10, DESCRIPTION "Text=Update the results automatically when the app starts"},
    {"TAK_UI_Button", "Option_RestoreLastScreenButton", "TAK_UI_SizeManagedCanvas2", 5, 333, 191, 40, 21, "LT", 3, 0, SWITCH},
    {"Label", "Option_RestoreLastScreenDescriptionLabel", "TAK_UI_SizeManagedCanvas2", 5, 333, 214, 294, 26, "LTR", 4, 10, DESCRIPTION "Text=Restore the last active tab when the app is relaunched"},
    {"TAK_UI_Button", "Option_TimezoneConversionButton", "TAK_UI_SizeManagedCanvas2", 5, 333, 245, 40, 21, "LT", 4, 0, SWITCH},
    {"Label", "Option_TimezoneConversionDescriptionLabel", "TAK_UI_SizeManagedCanvas2", 5, 333, 268, 294, 26, "LTR", 6, 10, DESCRIPTION "Text=Translate match dates and times to your time zone"},
    {"TAK_UI_Button", "Option_UpdateOnStartButton", "TAK_UI_SizeManagedCanvas2", 5, 333, 137, 40, 21, "LT", 2, 0, SWITCH},
    {"TextField", "Option_ProxyPassword", "TAK_UI_SizeManagedCanvas2", 5, 406, 384, 221, 21, "LTR", 8, 12, PROXY_FIELD "Password=1"},
    {"Label", "StaticText3", "TAK_UI_SizeManagedCanvas2", 5, 333, 385, 70, 20, "LT", 10, 11, "Text=Password:;TextAlign=2"},
    {"TextField", "Option_ProxyUsername", "TAK_UI_SizeManagedCanvas2", 5, 406, 356, 221, 21, "LTR", 7, 12, PROXY_FIELD},
    {"Label", "StaticText2", "TAK_UI_SizeManagedCanvas2", 5, 333, 357, 70, 20, "LT", 12, 11, "Text=Username:;TextAlign=2"},
    {"Label", "StaticText1", "TAK_UI_SizeManagedCanvas2", 5, 386, 311, 236, 18, "TR", 13, 9, "Text=Example: proxy.example.com:7045;TextAlign=2;Multiline=1"},
    {"TextField", "Option_ProxyAddress", "TAK_UI_SizeManagedCanvas2", 5, 333, 330, 294, 21, "LTR", 6, 12, PROXY_FIELD},
    {"TAK_UI_Button", "Option_UseProxy", "TAK_UI_SizeManagedCanvas2", 5, 333, 306, 40, 21, "LT", 5, 0, SWITCH},
    {"TAK_UI_Button", "Option_LanguageMenu", "TAK_UI_SizeManagedCanvas2", 5, 333, 84, 260, 26, "LTR", 14, 0, OPTION_BUTTON "style=0;menuType=1;caption=la"},
    {"TAK_UI_SizeManagedCanvas", "TAK_UI_SizeManagedCanvas1", "TAK_UI_DeactivableBackground2", 5, 16, 72, 316, 346, "LT", 22, 0, FLEX},
    {"Label", "Option_TimezoneConversionLabel1", "TAK_UI_SizeManagedCanvas1", 5, 37, 307, 290, 40, "LTR", 0, 0, BOLD_LABEL "Text=Proxy server:"},
    {"Label", "Option_TimezoneConversionLabel", "TAK_UI_SizeManagedCanvas1", 5, 37, 246, 290, 40, "LTR", 1, 0, BOLD_LABEL "Text=Timezone conversion:"},
    {"Label", "Option_RestoreLastScreenLabel", "TAK_UI_SizeManagedCanvas1", 5, 37, 192, 290, 40, "LTR", 2, 0, BOLD_LABEL "Text=Restore last screen:"},
    {"Label", "Option_UpdateOnStartLabel", "TAK_UI_SizeManagedCanvas1", 5, 37, 138, 290, 40, "LTR", 3, 0, BOLD_LABEL "Text=Update results on start:"},
    {"Label", "Option_LanguageLabel", "TAK_UI_SizeManagedCanvas1", 5, 37, 89, 290, 40, "LTR", 4, 0, BOLD_LABEL "Text=Language:"},
    {"Label", "Option_ProxyRestartLabel", "TAK_UI_SizeManagedCanvas1", 5, 37, 350, 290, 52, "LTR", 5, 10, "TextAlign=2;Multiline=1;Visible=0;Text=Web pages use the changed proxy once the program is started again."},
    {"TAK_UI_Button", "Option_ResetAllDataButton", "TAK_UI_DeactivableBackground2", 5, 222, 419, 220, 26, "LT", 24, 0, OPTION_BUTTON "style=0;caption=Reset all data...;textSize=11"},
    {"TAK_UI_BaseToolbar", "TAK_UI_DeactivableBackground21", "MainPagePanel", 5, 16, 459, 632, 42, "LRB", 21, 0, BOX},
    {"TAK_UI_SizeManagedCanvas", "TAK_UI_SizeManagedCanvas3", "TAK_UI_DeactivableBackground21", 5, 16, 470, 140, 20, "LT", 0, 0, FLEX},
    {"TAK_UI_SizeManagedCanvas", "TAK_UI_SizeManagedCanvas4", "TAK_UI_DeactivableBackground21", 5, 508, 470, 140, 20, "LT", 6, 0, FLEX},
    {"TAK_UI_Button", "ButtonMORVEL_logo", "TAK_UI_DeactivableBackground21", 5, 311, 459, 42, 42, "R", 7, 0, OPTION_BUTTON "style=1;textSize=11;captionPositionOffsetX=-2"},
    {"TAK_UI_Button", "ButtonMORVEL_site", "TAK_UI_DeactivableBackground21", 5, 156, 459, 155, 42, "R", 8, 0, OPTION_BUTTON "style=1;textSize=11;captionPositionOffsetX=-2;caption=Made by the Zarvo team"},
    {"TAK_UI_Button", "ButtonMORVEL_email", "TAK_UI_DeactivableBackground21", 5, 353, 459, 155, 42, "R", 9, 0, OPTION_BUTTON "style=1;textSize=11;captionPositionOffsetX=-2;caption=Morvel Web Solutions"},
    // ---- The bracket's bar, the match-detail table, the download socket and the timers -----------------------
    {"TAK_UI_RSScrollbar", "ScrollBarStage2", "MainPagePanel", 4, 0, 494, 666, 15, "LRB", 0, 0, "AcceptFocus=1;Maximum=100;LineStep=1;PageStep=20"},
    {"TAK_UI_ScrollViewMultiPanelTable", "MatchDetailView", "MainPagePanel", 1, 0, 230, 650, 279, "LTRB", 0, 0, SCROLL_VIEW "defaultRowCellHeight=48;defaultSectionCellHeight=24;AcceptTabs=1"},
    {"HTTPSocket", "HTTPSocketUpdate", "", 0, 0, 0, 0, 0, "", 0, 0, ""},
    {"Timer", "TimerAudioEffectsIconHandler", "", 0, 0, 0, 0, 0, "", 0, 0, "Mode=0;Period=500"},
    {"Timer", "TimerSyncButtonRestore", "", 0, 0, 0, 0, 0, "", 0, 0, "Mode=0;Period=1200"},
};
// clang-format on

// ---- Creation steps -----------------------------------------------------------------------------------------
// Each of the four creation steps makes one run of rows: it begins at the row
// named here and ends where the next step begins (the last at the end of the
// form), so every row of kControls is made by exactly one step.
constexpr std::array<const char*, 4> kStepStarts = {"TAK_UI_ToolbarTop", "TAK_UI_ToolbarSeparator31",
                                                    "Button_MatchesNumberPrev", "Option_LanguageLabel"};

// The row of a control name; -1 when no row has it.
constexpr int rowNamed(std::string_view name)
{
    // Scans from the top and stops at the first match, so a name that occurred twice would give
    // the earlier row. It is constexpr because the step table and the compile-time checks below
    // are computed from it.
    for (std::size_t row = 0; row < std::size(kControls); ++row) {
        // The string_view on the left makes this a comparison of the characters; two plain char
        // pointers would compare addresses.
        if (name == kControls[row].name)
            return int(row);
    }
    // The callers rely on this value being negative: the step check and the two checks of listed
    // controls and bindings treat a result below 0 as a missing row.
    return -1;
}

// Turns the four starting names into pairs of first row and row count. With the present table the
// starts are rows 0, 29, 59 and 89 of 103, which gives {0, 29}, {29, 30}, {59, 30} and {89, 14};
// the counts add up to 103. Rows may be added or moved without touching any number, as long as the
// starting names keep their order.
constexpr std::array<Step, kStepStarts.size()> stepsOfTheForm()
{
    std::array<Step, kStepStarts.size()> steps {};
    for (std::size_t i = 0; i < kStepStarts.size(); ++i) {
        const int first = rowNamed(kStepStarts[i]);
        // A step has no end of its own: it stops at the next step's start, and the last one at the
        // size of the table. That leaves neither a gap nor an overlap between steps.
        const int end = i + 1 < kStepStarts.size() ? rowNamed(kStepStarts[i + 1]) : int(std::size(kControls));
        // The count is end minus first, so it turns zero or negative when two starting names
        // coincide or stand in the wrong order, which is what the check below looks for.
        steps[i] = {first, end - first};
    }
    return steps;
}

// Computed during compilation, which lets the static_assert below read it and leaves no work for
// the start of the program.
constexpr std::array<Step, kStepStarts.size()> kSteps = stepsOfTheForm();

// Proves that the steps cover the whole table. Each end is the next start by construction, so it
// is enough that the first step begins at row 0 and that each count is positive; the starts then
// rise strictly and the last step reaches the end.
constexpr bool stepsFollowEachOther()
{
    // Also catches a first starting name that no row has, since rowNamed then gives -1.
    if (kSteps[0].first != 0)
        return false;
    for (const Step& step : kSteps) {
        // A missing starting name shows up as a negative first row. Suppose the third name had no
        // row: its step would start at -1, and the step before it would get the count -1 - 29 =
        // -30. Two equal starting names give a count of 0.
        if (step.first < 0 || step.count <= 0)
            return false;
    }
    return true;
}
// Renaming or reordering a row named in kStepStarts stops the build here, before a control could
// be skipped or made twice.
static_assert(stepsFollowEachOther(), "kStepStarts: the first step begins at the first row of kControls, and each "
                                      "step begins at a row of kControls after the row where the one before begins");

// ---- Event bindings -----------------------------------------------------------------------------------------
// Each binding gives one event slot of a control a delegate to the window's
// handler named control, underscore, event, which receives the control first.
#define ON(control, event, slot)                                                                                       \
    {#control, #event, [](Window7& w) {                                                                                \
         auto& c = w.control();                                                                                        \
         c.slot = [&w, &c] { w.control##_##event(c); };                                                                \
     }}
// For slots that pass a row or view index. The slot member and the suffix of the handler share the
// one name given as event, so this form does not fit a slot whose spelling differs from its
// handler's.
#define ON_INDEX(control, event)                                                                                       \
    {#control, #event, [](Window7& w) {                                                                                \
         auto& c = w.control();                                                                                        \
         c.event = [&w, &c](int32_t index) { w.control##_##event(c, index); };                                         \
     }}
// For slots that hand over a drawing context and a rectangle. Both are passed on by reference, so
// a handler that changes the rectangle changes the caller's.
#define ON_DRAW(control)                                                                                               \
    {#control, "willDrawView", [](Window7& w) {                                                                        \
         auto& c = w.control();                                                                                        \
         c.willDrawView = [&w, &c](platform::Graphics& g, TAK_UI_Rect& r) { w.control##_willDrawView(c, g, r); };      \
     }}
// For menus, whose handler receives the chosen item. As in the other macros, the outer lambda
// captures nothing, so it can stand in a constexpr table, while the inner one keeps references to
// the window and the control; both must still exist whenever the slot is called.
#define ON_MENU(control)                                                                                               \
    {#control, "popupMenuAction", [](Window7& w) {                                                                     \
         auto& c = w.control();                                                                                        \
         c.popupMenuAction = [&w, &c](const std::shared_ptr<platform::MenuItem>& item) {                               \
             w.control##_popupMenuAction(c, item);                                                                     \
         };                                                                                                            \
     }}

// clang-format off
constexpr Binding kBindings[] = {
    ON(ToolbarButton_Stage2, open, open), ON(ToolbarButton_Stage2, action, action),
    ON(ToolbarButton_Groups, open, open), ON(ToolbarButton_Groups, action, action),
    ON(ToolbarButton_Matches, open, open), ON(ToolbarButton_Matches, action, action),
    ON(ToolbarButton_Options, open, open), ON(ToolbarButton_Options, action, action),
    ON(ToolbarButton_UpdateResults, open, open), ON(ToolbarButton_UpdateResults, action, action),
    ON(ToolbarButton_MatchDetail, open, open), ON(ToolbarButton_MatchDetail, action, action),
    ON(ButtonTWShare, open, open), ON(ButtonTWShare, action, action),
    ON(ButtonGPShare, open, open), ON(ButtonGPShare, action, action),
    ON(ButtonFBShare, open, open), ON(ButtonFBShare, action, action),
    ON(ButtonIOSVersion, open, open), ON(ButtonIOSVersion, action, action),
    ON(ScrollBar1, ValueChanged, valueChanged),
    ON(TableGroups, open, open), ON_DRAW(TableGroups), ON_INDEX(TableGroups, cellDoubleClicked),
    ON(ScrollBarGroups, valueChanged, valueChanged),
    ON(TableMatches, open, open), ON_INDEX(TableMatches, cellDoubleClicked), ON_DRAW(TableMatches),
    ON(Stage2, open, open),
    {"Stage2", "didPaintBackground", [](Window7& w) {
         // Written out because this slot passes a drawing context but no rectangle, so ON_DRAW
         // would not match its signature.
         auto& c = w.Stage2();
         c.didPaintBackground = [&w, &c](platform::Graphics& g) { w.Stage2_didPaintBackground(c, g); };
     }},
    ON_INDEX(Stage2, subViewDoubleClicked),
    ON(ScrollBarMatchDetail, valueChanged, valueChanged),
    ON(TAK_UI_MultiStateImageCanvas1, open, open),
    ON(ButtonByDate, action, action),
    ON(ButtonByStage, action, action),
    ON(TeamFilterField, textChange, textChange),
    ON(ToolbarButtonDetail_Events, action, action),
    ON(ToolbarButtonDetail_Formations, action, action),
    ON(ToolbarButtonDetail_Statistics, action, action),
    ON(ToolbarButtonDetail_Scorers, action, action),
    ON(Button_MatchesNumberLast, open, open), ON(Button_MatchesNumberLast, action, action),
    ON(Button_Anthem1, open, open), ON(Button_Anthem1, action, action),
    ON(Button_MatchesNumberNext, open, open), ON(Button_MatchesNumberNext, action, action),
    ON(Button_Anthem2, open, open), ON(Button_Anthem2, action, action),
    ON(Button_StadiumBg, open, open), ON(Button_StadiumBg, action, action),
    ON(Button_AirHornet, open, open), ON(Button_AirHornet, action, action),
    ON(Button_Clapping, open, open), ON(Button_Clapping, action, action),
    ON_MENU(Button_MatchesNumberMenu), ON(Button_MatchesNumberMenu, open, open),
    ON(Button_MatchesNumberPrev, open, open), ON(Button_MatchesNumberPrev, action, action),
    ON(Button_MatchesNumberFirst, open, open), ON(Button_MatchesNumberFirst, action, action),
    ON(Button_GoalScored, open, open), ON(Button_GoalScored, action, action),
    ON(TAK_UI_DeactivableBackground2, open, open),
    ON(TAK_UI_Button1, open, open), ON(TAK_UI_Button1, action, action),
    ON(Option_RestoreLastScreenButton, action, action), ON(Option_RestoreLastScreenButton, open, open),
    ON(Option_TimezoneConversionButton, action, action), ON(Option_TimezoneConversionButton, open, open),
    ON(Option_UpdateOnStartButton, action, action), ON(Option_UpdateOnStartButton, open, open),
    ON(Option_ProxyPassword, Open, open), ON(Option_ProxyPassword, TextChange, textChange),
    ON(Option_ProxyUsername, Open, open), ON(Option_ProxyUsername, TextChange, textChange),
    ON(Option_ProxyAddress, Open, open), ON(Option_ProxyAddress, TextChange, textChange),
    ON(Option_UseProxy, action, action), ON(Option_UseProxy, open, open),
    ON(Option_LanguageMenu, open, open), ON_MENU(Option_LanguageMenu),
    ON(Option_ResetAllDataButton, action, action),
    ON(TAK_UI_DeactivableBackground21, open, open),
    ON(ButtonMORVEL_logo, open, open), ON(ButtonMORVEL_logo, action, action),
    ON(ButtonMORVEL_site, action, action),
    ON(ButtonMORVEL_email, action, action),
    ON(ScrollBarStage2, valueChanged, valueChanged),
    ON(MatchDetailView, open, open), ON_DRAW(MatchDetailView), ON_INDEX(MatchDetailView, cellDoubleClicked),
    ON(HTTPSocketUpdate, Connected, connected),
    {"HTTPSocketUpdate", "ReceiveProgress", [](Window7& w) {
         // The socket's slots below carry arguments that the macros do not cover. Slot and handler
         // also differ in spelling: the member starts with a small letter, the event name and the
         // handler's suffix with a capital.
         auto& c = w.HTTPSocketUpdate();
         c.receiveProgress = [&w, &c](int64_t received, int64_t total, const QByteArray& data) {
             w.HTTPSocketUpdate_ReceiveProgress(c, received, total, data);
         };
     }},
    {"HTTPSocketUpdate", "Error", [](Window7& w) {
         // The accessor looks the socket up in the window's registry and throws when it is not
         // there, so a binding may run only after its control has been registered.
         auto& c = w.HTTPSocketUpdate();
         c.error = [&w, &c](int code) { w.HTTPSocketUpdate_Error(c, code); };
     }},
    {"HTTPSocketUpdate", "DownloadComplete", [](Window7& w) {
         auto& c = w.HTTPSocketUpdate();
         // The address, headers and file path are passed on as references; a handler that needs
         // them after it returns has to copy them.
         c.downloadComplete = [&w, &c](const QString& address, int status, const platform::HTTPHeaders& headers,
                                       const std::filesystem::path& file) {
             w.HTTPSocketUpdate_DownloadComplete(c, address, status, headers, file);
         };
     }},
    {"HTTPSocketUpdate", "ProxyAuthenticationRequired", [](Window7& w) {
         auto& c = w.HTTPSocketUpdate();
         // The one binding here that returns something: the handler's result goes back to the
         // socket. Name and password are non-const references, so what the handler writes into
         // them reaches the caller.
         c.proxyAuthenticationRequired = [&w, &c](const QString& realm, const platform::HTTPHeaders& headers,
                                                  QString& name, QString& password) {
             return w.HTTPSocketUpdate_ProxyAuthenticationRequired(c, realm, headers, name, password);
         };
     }},
    ON(TimerAudioEffectsIconHandler, Action, action),
    ON(TimerSyncButtonRestore, Action, action),
};
// clang-format on

// ---- What the compiler checks of the form ----------------------------------------------------------------
// Every row of kControls is a control of VEREVU_WINDOW7_CONTROLS (it has an
// accessor) and has a name of its own; every control of that list and every
// binding names a row. A failed check names the control in the compiler's
// note, as ControlName{"<name>"}.

struct ControlName {
    // The characters are held inside the object, and publicly, because a template argument of
    // class type needs public members and cannot be a pointer to a string literal. The zero
    // initialisation supplies the terminator and makes equal names equal arguments.
    char text[64] {};
    // Not explicit and constexpr, so a table's char pointer can be turned into a template argument
    // during compilation.
    constexpr ControlName(const char* name)
    {
        // Copies at most 63 characters, so the last element stays zero.
        // Option_TimezoneConversionDescriptionLabel, with 41 characters, fits whole. A longer name
        // would be cut in the compiler's note only, because the result of each check is worked out
        // from the full name and passed as a separate argument.
        for (std::size_t i = 0; name[i] != '\0' && i + 1 < sizeof text; ++i)
            text[i] = name[i];
    }
};

// The four check templates share one pattern. The name serves only to appear in the compiler's
// note, and the bool carries a result computed by the caller. Since the static_assert depends on
// the bool, it fires only for an instantiation with false, never for the template itself.
template <ControlName control, bool listed>
struct RowWithAnAccessor {
    static_assert(listed, "a row of kControls declares a control that VEREVU_WINDOW7_CONTROLS "
                          "(Window7Controls.h) does not list: add it there, in creation order");
    // Reading this member is what makes the compiler instantiate the class, and with it the
    // static_assert. It repeats the condition so that the caller can join the results with &&.
    static constexpr bool ok = listed;
};

// A duplicate name has to be refused because the registry is keyed by name: the second control
// would take the place of the first, and accessors, bindings and parent lookups would all find the
// later one.
template <ControlName control, bool once>
struct RowOfItsOwn {
    static_assert(once, "two rows of kControls declare the same control name");
    static constexpr bool ok = once;
};

// Without this check an accessor could be generated for a control that is never created, and the
// mistake would show only as an exception when the accessor is called.
template <ControlName control, bool declared>
struct ListedControlWithARow {
    static_assert(declared, "VEREVU_WINDOW7_CONTROLS (Window7Controls.h) lists a control that no row of "
                            "kControls declares");
    static constexpr bool ok = declared;
};

// A binding without a row would otherwise go unnoticed, because bindEvents runs only for the names
// that are created and would simply never reach it.
template <ControlName control, bool declared>
struct BindingOfARow {
    static_assert(declared, "kBindings binds an event of a control that no row of kControls declares");
    static constexpr bool ok = declared;
};

// Drops the class and turns the name into text, so that the list which declares the accessors also
// yields the names to check against. The two can therefore not drift apart.
#define VEREVU_CONTROL_NAME(cls, name) #name,
constexpr const char* kListedControls[] = {VEREVU_WINDOW7_CONTROLS(VEREVU_CONTROL_NAME)};
#undef VEREVU_CONTROL_NAME

// Tells whether a row's name has an accessor. It compares names only; whether the class in the
// list fits the class in the row shows when the accessor makes its cast.
constexpr bool isListed(std::string_view name)
{
    for (const char* listed : kListedControls) {
        if (name == listed)
            return true;
    }
    return false;
}

// Counts to the end of the table, unlike rowNamed, which stops at the first match and so could not
// reveal a duplicate. For a name taken from the table itself the count is at least 1, and 1 means
// that the name is unique.
constexpr int rowsNamed(std::string_view name)
{
    int rows = 0;
    for (const ControlRow& row : kControls)
        rows += name == row.name ? 1 : 0;
    return rows;
}

// Uses an index pack in place of a loop, because each name becomes a template argument and must be
// a constant expression; a loop variable is not one.
template <std::size_t... row>
constexpr bool everyRowIsAListedControl(std::index_sequence<row...>)
{
    // The fold visits each row and instantiates two checks for it. The && may cut the evaluation
    // short but not the instantiation, so several wrong rows can be reported in one build.
    return ((RowWithAnAccessor<ControlName(kControls[row].name), isListed(kControls[row].name)>::ok &&
             RowOfItsOwn<ControlName(kControls[row].name), rowsNamed(kControls[row].name) == 1>::ok) &&
            ...);
}
// The sequence runs from 0 to the size of kControls minus 1, at present 0 to 102, and grows with
// the table.
static_assert(everyRowIsAListedControl(std::make_index_sequence<std::size(kControls)>()));

// The opposite direction of the check above. Together with the uniqueness of the rows' names they
// ensure that the list and the table name the same set of controls.
template <std::size_t... i>
constexpr bool everyListedControlIsARow(std::index_sequence<i...>)
{
    return (ListedControlWithARow<ControlName(kListedControls[i]), rowNamed(kListedControls[i]) >= 0>::ok && ...);
}
static_assert(everyListedControlIsARow(std::make_index_sequence<std::size(kListedControls)>()));

// Works one way only: a binding must have a row, but a row needs no binding. Labels and
// separators, for instance, have none.
template <std::size_t... i>
constexpr bool everyBindingIsOfARow(std::index_sequence<i...>)
{
    return (BindingOfARow<ControlName(kBindings[i].control), rowNamed(kBindings[i].control) >= 0>::ok && ...);
}
// This compares the control's name alone. The event text is not checked here; the slot and the
// handler are checked when the compiler translates the lambda of each binding.
static_assert(everyBindingIsOfARow(std::make_index_sequence<std::size(kBindings)>()));

// The declared class behind a row's class name: the per-control class of the
// filter field is declared as its base.
const form::ClassDecl& declOf(const ControlRow& row)
{
    const QString cls = QString::fromLatin1(row.cls);
    // TeamFilterField is the one class name that stands for a class of this window; its declared
    // values are those of TAK_UI_SearchField. All other names are looked up as they are written.
    const form::ClassDecl* decl =
        form::classNamed(cls == QLatin1String("TeamFilterField") ? QStringLiteral("TAK_UI_SearchField") : cls);
    // Class names are not covered by the compile-time checks, so a misspelt one is found here,
    // while the form is being created.
    if (!decl)
        throw std::logic_error("form row of an undeclared class: " + cls.toStdString());
    return *decl;
}

} // namespace

// What the compiler cannot see: the sound buttons' table (src/sound) names
// its buttons by text. Each must be a button of this form with its open and
// action events bound, or the window is not built and the start-up says why.
void checkSoundButtons(const Window7& window, std::span<const Binding> bindings)
{
    // Compares the characters exactly, capitals included: the text fields' "Open" would not count
    // as "open". The loops below therefore depend on the event names as the ON macro spells them
    // in kBindings.
    const auto isBound = [&](const char* control, const char* event) {
        for (const Binding& binding : bindings) {
            if (std::string_view(binding.control) == control && std::string_view(binding.event) == event)
                return true;
        }
        return false;
    };
    // Stops at the first entry that fails, so a second mistake in the sound table appears only
    // after the first has been corrected.
    for (const SoundButtons::TableEntry& entry : SoundButtons::kTable) {
        const std::string name = entry.buttonName;
        // The pointer cast gives null both for a missing control and for one that is not a
        // TAK_UI_Button, so one test covers both cases and the message fits either.
        if (!dynamic_cast<TAK_UI_Button*>(window.control(QString::fromStdString(name))))
            throw std::logic_error("the sound button " + name + " of effect " + std::to_string(entry.effectId) +
                                   " is no button of the main window's form");
        // Both events are required, not one of them: a button bound only to "action" still ends in
        // the exception that names "open".
        for (const char* event : {"open", "action"}) {
            if (!isBound(entry.buttonName, event))
                throw std::logic_error("the sound button " + name + " has no " + event +
                                       " binding in the main window's form");
        }
    }
}

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it. Its indexes are the row numbers used by the creation steps.
std::span<const ControlRow> controls()
{
    return kControls;
}

// Given out in table order, which is also the order in which bindEvents attaches a control's
// slots.
std::span<const Binding> bindings()
{
    return kBindings;
}

// Holds exactly four steps, one for each _CreateControls method. Adding a starting name to
// kStepStarts needs a further method and a call to it in CreateControls, or the rows of the new
// step are never created.
std::span<const Step> creationSteps()
{
    return kSteps;
}

// The size agrees with the rows of the form, whose positions are given for this window: the bars
// are 666 wide, and the heights 55 + 454 + 51 of the top toolbar, the page panel and the bottom
// bar add up to 560. Change the size and those rows together. The smallest height declared equals
// the opening height, while the smallest width is 36 less.
QByteArray windowBlob()
{
    return form::declaredBlob(*form::classNamed(QStringLiteral("Window")),
                              {
                                  {QStringLiteral("Width"), int32_t(666)},
                                  {QStringLiteral("Height"), int32_t(560)},
                                  {QStringLiteral("MinWidth"), int32_t(630)},
                                  {QStringLiteral("MinHeight"), int32_t(560)},
                                  {QStringLiteral("HasBackColor"), true},
                                  {QStringLiteral("BackColor"), platform::Color(208, 208, 208)},
                                  {QStringLiteral("Title"), QStringLiteral("senza titolo")},
                              });
}

// Packs a row's position, texts and declared values for form::apply. createControl applies the
// result and also keeps it in the registry, where formBlobOf finds it.
QByteArray blobOfRow(const ControlRow& row)
{
    // The filter field's form carries neither name nor control-array index.
    const bool named = QLatin1String(row.cls) != QLatin1String("TeamFilterField");
    // The flag is false for the filter field alone; its control still gets its name, but from the
    // constructor call in createControl.
    return form::blobOfRow(declOf(row), row, named);
}

} // namespace window7form

// ---- Creation -----------------------------------------------------------------------------------------------

using window7form::ControlRow;

namespace {

// Makes the instance behind a row's class name and gives ownership to the caller; position, parent
// and values follow in createControl. The socket, the timers and the filter field never get here,
// because createControl makes them itself. A row of a new class needs a branch here as well as a
// class declaration that declOf can find.
std::unique_ptr<platform::Control> newControl(const QString& cls, const QString& name)
{
    // The names are matched in full, so the order of the branches does not matter, even where one
    // name begins like another, as with TAK_UI_ScrollViewTable and
    // TAK_UI_ScrollViewMultiPanelTable.
    if (cls == QLatin1String("TAK_UI_BaseToolbar"))
        return std::make_unique<TAK_UI_BaseToolbar>(name);
    if (cls == QLatin1String("TAK_UI_ToolbarButton"))
        return std::make_unique<TAK_UI_ToolbarButton>(name);
    if (cls == QLatin1String("TAK_UI_ToolbarSeparator"))
        return std::make_unique<TAK_UI_ToolbarSeparator>(name);
    if (cls == QLatin1String("TAK_UI_WindowResizer"))
        return std::make_unique<TAK_UI_WindowResizer>(name);
    if (cls == QLatin1String("TAK_UI_Button"))
        return std::make_unique<TAK_UI_Button>(name);
    if (cls == QLatin1String("PagePanel"))
        return std::make_unique<platform::PagePanel>(name);
    if (cls == QLatin1String("TAK_UI_RSScrollbar"))
        return std::make_unique<TAK_UI_RSScrollbar>(name);
    if (cls == QLatin1String("TAK_UI_ScrollViewTable"))
        return std::make_unique<TAK_UI_ScrollViewTable>(name);
    if (cls == QLatin1String("TAK_UI_ScrollViewMultiPanelTable"))
        return std::make_unique<TAK_UI_ScrollViewMultiPanelTable>(name);
    if (cls == QLatin1String("Stage2View"))
        return std::make_unique<Stage2View>(name);
    if (cls == QLatin1String("MatchDetailHeader"))
        return std::make_unique<MatchDetailHeader>(name);
    if (cls == QLatin1String("TAK_UI_DeactivableBackground"))
        return std::make_unique<TAK_UI_DeactivableBackground>(name);
    if (cls == QLatin1String("TAK_UI_SizeManagedCanvas"))
        return std::make_unique<TAK_UI_SizeManagedCanvas>(name);
    if (cls == QLatin1String("Label"))
        return std::make_unique<platform::Label>(name);
    if (cls == QLatin1String("TextField"))
        return std::make_unique<platform::TextField>(name);
    // Returning null instead would only move the failure to addControl, where the name of the
    // class is no longer at hand.
    throw std::logic_error("form control of an unknown class: " + cls.toStdString());
}

} // namespace

// Builds the whole form, row by row in table order. The steps must run in this sequence, because
// later rows name controls of earlier steps as their parents: the second step puts separators on
// the bottom bar, which the first step made.
void Window7::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    // Tab follows the form's tab indexes, not the order of creation.
    applyTabOrder();
    // Has to come last, since it looks the sound buttons up among the finished controls. An
    // exception from here leaves CreateControls and so ends the creation of the window.
    window7form::checkSoundButtons(*this, window7form::bindings());
}

// Makes rows 0 to 28: the top toolbar with its contents and the bottom bar as far as
// TAK_UI_ToolbarSeparator30.
void Window7::_CreateControls0()
{
    const auto step = window7form::creationSteps()[0];
    createControls(step.first, step.first + step.count);
}

// Makes rows 29 to 58: the last two separators of the bottom bar, then the page panel with the
// view pages, up to Button_MatchesNumberMenu in the bar of the match detail.
void Window7::_CreateControls1()
{
    const auto step = window7form::creationSteps()[1];
    createControls(step.first, step.first + step.count);
}

// Makes rows 59 to 88: the rest of the match detail's bar, then the options page as far as
// Option_UpdateOnStartLabel. It needs the page panel and TAK_UI_ToolbarDetails from the step
// before.
void Window7::_CreateControls2()
{
    const auto step = window7form::creationSteps()[2];
    createControls(step.first, step.first + step.count);
}

// Makes rows 89 to 102: the remaining options, the bracket's scroll bar, the match detail's table,
// and finally the socket and the two timers. Its first two rows go onto TAK_UI_SizeManagedCanvas1,
// made in the third step.
void Window7::_CreateControls3()
{
    const auto step = window7form::creationSteps()[3];
    createControls(step.first, step.first + step.count);
}

// The range excludes last, so a step {29, 30} is passed as 29 and 59 and ends with row 58.
void Window7::createControls(int first, int last)
{
    for (int row = first; row < last; ++row)
        createControl(row);
}

// Takes one row from text to working control: make the instance, add it to the window, register
// it, apply its values, bind its events. The order matters, because the bindings find the control
// through the registry. It must run once per row, and after the row of the parent.
void Window7::createControl(int index)
{
    // The index is not checked by the span, so it must lie within the table, at present 0 to 102;
    // the creation steps guarantee that.
    const ControlRow& row = window7form::controls()[size_t(index)];
    const QString cls = QString::fromLatin1(row.cls);
    const QString name = QString::fromLatin1(row.name);
    const QByteArray blob = window7form::blobOfRow(row);

    // 1-2: the instance, added under its name.
    FormEntry entry;
    // Kept beside the object so that formBlobOf can return the declared values later, whatever the
    // control's present state.
    entry.blob = blob;
    form::Target target;
    // The socket and the timers are no visual controls: they have no parent or position, are not
    // passed to addControl, and are owned by members of their own instead of m_controls. Entry and
    // target receive the same raw pointer, one for the accessors and one for applying the values.
    if (cls == QLatin1String("HTTPSocket")) {
        m_httpSocketUpdate = std::make_unique<HTTPSocketUpdateControl>();
        entry.socket = target.socket = m_httpSocketUpdate.get();
    } else if (cls == QLatin1String("Timer")) {
        // Only this name is tested, and any other timer goes to the audio effects member. A third
        // Timer row would need a member and a branch of its own, since it would otherwise replace
        // the timer held there.
        if (name == QLatin1String("TimerSyncButtonRestore")) {
            m_timerSyncButtonRestore = std::make_unique<TimerSyncButtonRestoreControl>();
            entry.timer = target.timer = m_timerSyncButtonRestore.get();
        } else {
            m_timerAudioEffectsIconHandler = std::make_unique<TimerAudioEffectsIconHandlerControl>();
            entry.timer = target.timer = m_timerAudioEffectsIconHandler.get();
        }
    } else {
        // The filter field gets its own subclass here; newControl knows no such class name and
        // would throw.
        std::unique_ptr<platform::Control> control = cls == QLatin1String("TeamFilterField")
                                                         ? std::make_unique<TeamFilterFieldControl>(name)
                                                         : newControl(cls, name);
        // Stays null for a row with an empty parent text, such as the two toolbars and the page
        // panel; these are added to the window without a parent.
        platform::Control* parent = nullptr;
        if (*row.parent)
            parent = m_registry.value(QString::fromLatin1(row.parent)).control;
        // A control on a page of the page panel goes onto that page.
        const bool onPage = parent && dynamic_cast<platform::PagePanel*>(parent);
        // Rows count pages from 1, while addControl is given them from 0, and -1 stands for no
        // page. TableMatches, on page 2 directly under the panel, passes 1. ButtonByDate is also
        // marked page 2 but sits on a canvas, so it passes -1 and goes where its parent goes.
        addControl(control.get(), parent, onPage ? row.page - 1 : -1);
        // The raw pointers are taken before the move below empties the local unique_ptr. They stay
        // valid afterwards, because moving a unique_ptr changes the owner and not the address of
        // the object.
        entry.control = target.control = control.get();
        m_controls.push_back(std::move(control));
    }
    // Must happen before bindEvents, whose bindings call the accessors, and before any child's
    // row, which looks its parent up here.
    m_registry.insert(name, entry);
    // Keeps the sequence of the rows, which the lookup by name does not provide; formControls
    // reads it. The socket and the timers are recorded as well.
    m_creationOrder.push_back(name);

    // 3: the values that no blob carries.
    if (auto* view = dynamic_cast<TAK_UI_ImageView*>(target.control))
        view->scaleFactor = 1.0;
    // A size of 0 in the row leaves the control's own default. Only labels and text fields take
    // their size from this column; buttons name theirs as textSize among the declared values. For
    // the socket and the timers the casts find no control and do nothing.
    if (row.textSize > 0) {
        if (auto* label = dynamic_cast<platform::Label*>(target.control))
            label->setTextSize(row.textSize);
        if (auto* field = dynamic_cast<platform::TextField*>(target.control))
            field->setTextSize(row.textSize);
    }

    // 4: the declared values, then 5: the bindings.
    form::apply(window7form::declOf(row), target, blob);
    // Comes after the values, so that setting a declared value cannot call a window handler
    // through this control's slots. Handlers can therefore not count on hearing about the initial
    // values.
    bindEvents(name);
}

// Attaches the bindings of one control and leaves the others, whose controls may not exist yet.
// ToolbarButton_Stage2 matches two entries, open and action; a label matches none, which is no
// error. Each bind sets its slot by assignment, so of two bindings to the same slot the later one
// stays.
void Window7::bindEvents(const QString& name)
{
    for (const window7form::Binding& binding : window7form::bindings()) {
        // The whole table is walked without stopping at a match, because the entries of one
        // control need not stand together.
        if (name == QLatin1String(binding.control))
            binding.bind(*this);
    }
}

// Lists the visual controls in creation order. The pointers are borrowed: the window keeps
// ownership, and they are valid only as long as its controls are.
std::vector<platform::Control*> Window7::formControls() const
{
    std::vector<platform::Control*> all;
    for (const QString& name : m_creationOrder) {
        // Leaves out the socket and the timers, whose entries have no control. Of the 103 rows of
        // the finished form, 100 controls remain.
        if (platform::Control* control = m_registry.value(name).control)
            all.push_back(control);
    }
    return all;
}

// Does not throw for an unknown name, unlike formObject: value() then supplies a default entry,
// and the caller gets that entry's blob.
QByteArray Window7::formBlobOf(const QString& name) const
{
    return m_registry.value(name).blob;
}

// The lookup behind the accessors. It never returns null: an unregistered name and an object of
// the wrong class end in two different exceptions, so the kind of mistake can be told from the
// type caught.
template <class T>
T& Window7::formObject(const QString& name) const
{
    auto it = m_registry.constFind(name);
    // Also the outcome when an accessor is called too early, before the row of its control has
    // been created.
    if (it == m_registry.constEnd())
        throw std::logic_error("the main window has no control named " + name.toStdString());
    T* object = nullptr;
    // The branch is chosen at compile time from the requested class. Visual controls are stored by
    // their base class, hence the checked cast; the socket and the timers have typed pointers of
    // their own. The socket is recognised by its exact type, so an accessor declared with a class
    // derived from it would not take that branch.
    if constexpr (std::is_base_of_v<platform::Control, T>)
        object = dynamic_cast<T*>(it->control);
    else if constexpr (std::is_same_v<T, platform::HTTPSocket>)
        object = it->socket;
    else
        object = it->timer;
    // Reached when the control exists but is not a T, or when a timer or socket is asked for under
    // the name of a visual control.
    if (!object)
        throw std::bad_cast();
    return *object;
}

// Defines one accessor for each control in the list. The key is static, so its text is set up on
// the first call only, but the registry is searched on each call; code that uses a control
// repeatedly can hold on to the reference, as the bindings do.
#define VEREVU_FORM_ACCESSOR(cls, name)                                                                                \
    cls& Window7::name()                                                                                               \
    {                                                                                                                  \
        static const QString key = QStringLiteral(#name);                                                              \
        return formObject<cls>(key);                                                                                   \
    }
// The compile-time checks ensure that each accessor generated here has a row. Whether the class
// listed matches the object created is decided only by the cast in formObject, when the accessor
// is called.
VEREVU_WINDOW7_CONTROLS(VEREVU_FORM_ACCESSOR)
#undef VEREVU_FORM_ACCESSOR
