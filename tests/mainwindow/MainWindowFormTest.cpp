// The main window's form: the controls in creation order with their classes,
// parents and pages, the event bindings, the declared geometry, and the
// layout of the bars, pages and grip when the window is resized by code.
#include "MainWindowFixture.h"

#include "mainwindow/Window7Form.h"
#include "platform/HTTPSocket.h"
#include "platform/PagePanel.h"
#include "platform/StandardControls.h"
#include "platform/Timer.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "toolkit/toolbars/TAK_UI_ToolbarSeparator.h"
#include "toolkit/toolbars/TAK_UI_WindowResizer.h"
#include "views/bracket/Stage2View.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <set>

using namespace mainwindowtest;

namespace {

// The controls in the order the form creates them.
const char* const kCreationOrder[] = {
    "TAK_UI_ToolbarTop", "ToolbarButton_Stage2", "ToolbarButton_Groups", "ToolbarButton_Matches",
    "TAK_UI_ToolbarSeparator1", "TAK_UI_ToolbarSeparator5", "TAK_UI_ToolbarSeparator4", "TAK_UI_ToolbarSeparator3",
    "ToolbarButton_Options", "ToolbarButton_UpdateResults", "TAK_UI_ToolbarSeparator8", "TAK_UI_ToolbarSeparator9",
    "TAK_UI_ToolbarSeparator10", "TAK_UI_ToolbarSeparator11", "TAK_UI_ToolbarSeparator2", "TAK_UI_ToolbarSeparator24",
    "TAK_UI_ToolbarSeparator27", "TAK_UI_ToolbarSeparator26", "TAK_UI_ToolbarSeparator25", "ToolbarButton_MatchDetail",
    "TAK_UI_ToolbarBottom", "TAK_UI_Button2", "ButtonTWShare", "ButtonGPShare", "ButtonFBShare", "ButtonIOSVersion",
    "TAK_UI_ToolbarSeparator28", "TAK_UI_ToolbarSeparator29", "TAK_UI_ToolbarSeparator30",
    "TAK_UI_ToolbarSeparator31", "TAK_UI_ToolbarSeparator32", "MainPagePanel", "ScrollBar1", "TableGroups",
    "ScrollBarGroups", "TableMatches", "Stage2", "ScrollBarMatchDetail", "MatchDetailHeaderView",
    "TAK_UI_MultiStateImageCanvas1", "ButtonByDate", "ButtonByStage", "TeamFilterField", "TAK_UI_ToolbarDetails",
    "ToolbarButtonDetail_Events", "ToolbarButtonDetail_Formations", "ToolbarButtonDetail_Statistics",
    "ToolbarButtonDetail_Scorers", "TAK_UI_ToolbarSeparator14", "TAK_UI_ToolbarSeparator16",
    "Button_MatchesNumberLast", "Button_Anthem1", "Button_MatchesNumberNext", "Button_Anthem2", "Button_StadiumBg",
    "Button_AirHornet", "Button_Clapping", "TAK_UI_ToolbarSeparator15", "Button_MatchesNumberMenu",
    "Button_MatchesNumberPrev", "Button_MatchesNumberFirst", "TAK_UI_ToolbarSeparator22",
    "TAK_UI_ToolbarSeparator23", "TAK_UI_ToolbarSeparator33", "TAK_UI_ToolbarSeparator34", "Button_GoalScored",
    "TAK_UI_DeactivableBackground2", "TAK_UI_SizeManagedCanvas2", "Option_LanguageCreditsLabel", "TAK_UI_Button1",
    "Option_UpdateOnStartDescriptionLabel", "Option_RestoreLastScreenButton",
    "Option_RestoreLastScreenDescriptionLabel", "Option_TimezoneConversionButton",
    "Option_TimezoneConversionDescriptionLabel", "Option_UpdateOnStartButton", "Option_ProxyPassword", "StaticText3",
    "Option_ProxyUsername", "StaticText2", "StaticText1", "Option_ProxyAddress", "Option_UseProxy",
    "Option_LanguageMenu", "TAK_UI_SizeManagedCanvas1", "Option_TimezoneConversionLabel1",
    "Option_TimezoneConversionLabel", "Option_RestoreLastScreenLabel", "Option_UpdateOnStartLabel",
    "Option_LanguageLabel", "Option_ProxyRestartLabel", "Option_ResetAllDataButton", "TAK_UI_DeactivableBackground21",
    "TAK_UI_SizeManagedCanvas3", "TAK_UI_SizeManagedCanvas4", "ButtonMORVEL_logo", "ButtonMORVEL_site",
    "ButtonMORVEL_email", "ScrollBarStage2", "MatchDetailView", "HTTPSocketUpdate", "TimerAudioEffectsIconHandler",
    "TimerSyncButtonRestore",
};

struct Box {
    int left, top, width, height;
    bool operator==(const Box&) const = default;
};

Box boxOf(const platform::Control& c)
{
    return {c.left(), c.top(), c.width(), c.height()};
}

void PrintTo(const Box& b, std::ostream* os)
{
    *os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

class MainWindowForm : public MainWindowFixture {
protected:
    // Resizes the content by code and lets the bars lay out at their paint.
    void resizeTo(int width, int height)
    {
        window().setWidth(width);
        window().setHeight(height);
        waitUntilIdle();
    }
    void showPage(const char* id)
    {
        window().switchPanel(QString::fromLatin1(id));
        waitUntilIdle();
    }
    int leftOf(const char* name) { return window().control(QString::fromLatin1(name))->left(); }
    int widthOf(const char* name) { return window().control(QString::fromLatin1(name))->width(); }
};

} // namespace

TEST_F(MainWindowForm, CreatesItsControlsInTheDeclaredOrderWithTheirClasses)
{
    start();
    const auto rows = window7form::controls();
    ASSERT_EQ(rows.size(), std::size(kCreationOrder));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_STREQ(rows[i].name, kCreationOrder[i]) << i;

    // The four creation steps make consecutive runs of 29, 30, 30 and 14.
    const auto steps = window7form::creationSteps();
    ASSERT_EQ(steps.size(), 4u);
    const int counts[] = {29, 30, 30, 14};
    int next = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].first, next);
        EXPECT_EQ(steps[i].count, counts[i]);
        next += steps[i].count;
    }
    EXPECT_STREQ(rows[28].name, "TAK_UI_ToolbarSeparator30");
    EXPECT_STREQ(rows[88].name, "Option_UpdateOnStartLabel");

    // 100 visual controls, placed on the window in the same order.
    const auto placed = window().formControls();
    ASSERT_EQ(placed.size(), 100u);
    size_t visual = 0;
    for (const char* name : kCreationOrder) {
        if (visual < placed.size() && placed[visual]->name() == QLatin1String(name))
            ++visual;
    }
    EXPECT_EQ(visual, 100u);

    // Accessors answer the declared classes; the per-control objects are
    // usable as their bases.
    Window7& w = window();
    EXPECT_EQ(w.TAK_UI_ToolbarTop().itemCount(), 19u);
    EXPECT_EQ(w.TAK_UI_ToolbarBottom().itemCount(), 9u);
    EXPECT_EQ(&w.TAK_UI_Button2(), dynamic_cast<TAK_UI_WindowResizer*>(w.control(QStringLiteral("TAK_UI_Button2"))));
    EXPECT_EQ(&w.MatchDetailHeaderView(),
              dynamic_cast<MatchDetailHeader*>(w.control(QStringLiteral("MatchDetailHeaderView"))));
    EXPECT_EQ(&w.Stage2(), dynamic_cast<Stage2View*>(w.control(QStringLiteral("Stage2"))));
    TAK_UI_SearchField& filter = w.TeamFilterField();
    EXPECT_EQ(filter.name(), QStringLiteral("TeamFilterField"));
    platform::HTTPSocket& socket = w.HTTPSocketUpdate();
    EXPECT_FALSE(socket.IsConnected());
    // The icon timer runs only while an effect plays.
    EXPECT_EQ(w.TimerAudioEffectsIconHandler().mode(), platform::Timer::Off);
    EXPECT_EQ(w.TimerAudioEffectsIconHandler().period(), 500);
    EXPECT_EQ(w.TimerSyncButtonRestore().mode(), platform::Timer::Off);
    EXPECT_EQ(w.TimerSyncButtonRestore().period(), 1200);
    EXPECT_EQ(w.MainPagePanel().panelCount(), 5);
    EXPECT_TRUE(w.Option_ProxyPassword().masked());
    EXPECT_FALSE(w.TAK_UI_Button2().visible());
    EXPECT_TRUE(w.TAK_UI_Button2().LiveUpdate);
    EXPECT_TRUE(w.Button_StadiumBg().toggleable);
    EXPECT_EQ(w.ToolbarButtonDetail_Scorers().style, 4);
    EXPECT_EQ(w.Option_UseProxy().style, 5);

    // A second call answers the same window.
    EXPECT_EQ(&Window7::instance(), &w);
}

TEST_F(MainWindowForm, ParentsAndPagesFollowTheDeclaration)
{
    start();
    Window7& w = window();
    std::set<QString> onWindow;
    for (platform::Control* control : w.formControls()) {
        if (!control->parent())
            onWindow.insert(control->name());
    }
    EXPECT_EQ(onWindow, (std::set<QString> {QStringLiteral("TAK_UI_ToolbarTop"), QStringLiteral("TAK_UI_ToolbarBottom"),
                                            QStringLiteral("MainPagePanel")}));

    struct Case {
        const char* control;
        const char* parent;
        int page; // of MainPagePanel, for its direct children; -1 otherwise
    };
    const Case cases[] = {
        {"ToolbarButton_Matches", "TAK_UI_ToolbarTop", -1},
        {"TAK_UI_Button2", "TAK_UI_ToolbarBottom", -1},
        {"MatchDetailHeaderView", "MainPagePanel", 0},
        {"MatchDetailView", "MainPagePanel", 0},
        {"Button_Anthem1", "TAK_UI_ToolbarDetails", -1},
        {"TableMatches", "MainPagePanel", 1},
        {"TeamFilterField", "TAK_UI_MultiStateImageCanvas1", -1},
        {"TableGroups", "MainPagePanel", 2},
        {"Stage2", "MainPagePanel", 3},
        {"ScrollBarStage2", "MainPagePanel", 3},
        {"TAK_UI_DeactivableBackground2", "MainPagePanel", 4},
        {"Option_ProxyPassword", "TAK_UI_SizeManagedCanvas2", -1},
        {"Option_LanguageLabel", "TAK_UI_SizeManagedCanvas1", -1},
        {"ButtonMORVEL_site", "TAK_UI_DeactivableBackground21", -1},
    };
    for (const Case& c : cases) {
        platform::Control* control = w.control(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        ASSERT_NE(control->parent(), nullptr) << c.control;
        EXPECT_EQ(control->parent()->name(), QString::fromLatin1(c.parent)) << c.control;
        if (c.page >= 0) {
            EXPECT_EQ(control->panelIndex(), c.page) << c.control;
        }
    }
}

TEST_F(MainWindowForm, BindsNinetyEightEventsOnFiftyFiveControls)
{
    start();
    const auto bindings = window7form::bindings();
    EXPECT_EQ(bindings.size(), 98u);
    std::set<std::string> bound;
    for (const auto& binding : bindings)
        bound.insert(binding.control);
    EXPECT_EQ(bound.size(), 55u);
    for (const char* none : {"TAK_UI_ToolbarTop", "TAK_UI_ToolbarBottom", "TAK_UI_ToolbarDetails", "TAK_UI_Button2",
                             "MainPagePanel", "MatchDetailHeaderView", "TAK_UI_ToolbarSeparator10",
                             "Option_LanguageLabel", "TAK_UI_SizeManagedCanvas3"})
        EXPECT_EQ(bound.count(none), 0u) << none;

    Window7& w = window();
    EXPECT_TRUE(w.ToolbarButton_Matches().action);
    EXPECT_TRUE(w.Button_MatchesNumberMenu().popupMenuAction);
    EXPECT_TRUE(w.TableMatches().cellDoubleClicked);
    EXPECT_TRUE(w.TableMatches().willDrawView);
    EXPECT_TRUE(w.Stage2().subViewDoubleClicked);
    EXPECT_TRUE(w.ScrollBarStage2().valueChanged);
    EXPECT_TRUE(w.TeamFilterField().textChange);
    EXPECT_TRUE(w.Option_ProxyAddress().textChange);
    EXPECT_TRUE(w.HTTPSocketUpdate().proxyAuthenticationRequired);
    EXPECT_TRUE(w.TimerSyncButtonRestore().action);
    EXPECT_FALSE(w.TAK_UI_ToolbarTop().action);
    EXPECT_FALSE(w.MatchDetailHeaderView().willDrawView);
}

TEST_F(MainWindowForm, BarsPagesAndGripStandAsDeclaredAtTheFormsSize)
{
    start();
    resizeTo(666, 560);
    Window7& w = window();
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarTop()), (Box {0, 0, 666, 55}));
    EXPECT_EQ(boxOf(w.MainPagePanel()), (Box {0, 55, 666, 454}));
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarBottom()), (Box {0, 509, 666, 51}));
    EXPECT_EQ(boxOf(w.TAK_UI_Button2()), (Box {649, 542, 16, 16}));
    EXPECT_EQ(boxOf(w.ToolbarButton_UpdateResults()), (Box {4, 0, 67, 50}));
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator9") + widthOf("TAK_UI_ToolbarSeparator9"), 666);
    EXPECT_EQ(boxOf(w.TeamFilterField()), (Box {480, 69, 170, 22}));
    EXPECT_EQ(boxOf(w.ScrollBarStage2()), (Box {0, 494, 666, 15}));
    showPage("matchdetail");
    EXPECT_EQ(leftOf("Button_MatchesNumberLast"), 636);
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator33") + widthOf("TAK_UI_ToolbarSeparator33"), 666);
    showPage("options");
    EXPECT_EQ(leftOf("TAK_UI_SizeManagedCanvas2"), 332);
    EXPECT_EQ(leftOf("Option_ResetAllDataButton"), 222);
    EXPECT_EQ(leftOf("ButtonMORVEL_site"), 156);
    EXPECT_EQ(leftOf("ButtonMORVEL_logo"), 311);
    EXPECT_EQ(leftOf("ButtonMORVEL_email"), 353);
}

TEST_F(MainWindowForm, ResizingByCodeSharesTheWidthOverTheFlexibleItems)
{
    start();
    Window7& w = window();

    resizeTo(800, 560);
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarTop()), (Box {0, 0, 800, 55}));
    EXPECT_EQ(boxOf(w.ToolbarButton_Matches()), (Box {118, 0, 128, 50}));
    EXPECT_EQ(leftOf("ToolbarButton_Groups"), 262);
    EXPECT_EQ(leftOf("ToolbarButton_Stage2"), 406);
    EXPECT_EQ(leftOf("ToolbarButton_MatchDetail"), 550);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator27"), 16);
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator11"), 718);
    EXPECT_EQ(leftOf("ToolbarButton_Options"), 729);
    EXPECT_EQ(leftOf("TAK_UI_ToolbarSeparator9"), 796);
    EXPECT_EQ(leftOf("ButtonFBShare"), 287);
    EXPECT_EQ(leftOf("ButtonGPShare"), 366);
    EXPECT_EQ(leftOf("ButtonTWShare"), 445);

    resizeTo(801, 560);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator31"), 182);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator29"), 178);

    resizeTo(640, 560);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator1"), 0);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator3"), 4);
    EXPECT_EQ(boxOf(w.ToolbarButton_Matches()), (Box {82, 0, 116, 50}));
    EXPECT_EQ(leftOf("ToolbarButton_Groups"), 202);
    EXPECT_EQ(leftOf("ToolbarButton_Stage2"), 322);
    EXPECT_EQ(leftOf("ToolbarButton_MatchDetail"), 442);
    EXPECT_EQ(leftOf("ToolbarButton_Options"), 569);

    // The minimum width.
    resizeTo(600, 560);
    EXPECT_EQ(w.width(), 630);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator31"), 97);
    EXPECT_EQ(leftOf("ButtonFBShare"), 202);
    EXPECT_EQ(leftOf("ButtonGPShare"), 281);
    EXPECT_EQ(leftOf("ButtonTWShare"), 360);
    EXPECT_EQ(widthOf("TAK_UI_ToolbarSeparator29"), 92);
}

TEST_F(MainWindowForm, PagesFollowTheWindowAndKeepTheirFixedParts)
{
    start();
    Window7& w = window();
    resizeTo(746, 700);
    showPage("matchdetail");
    const int expectedLefts[] = {0, 12, 38, 64, 90, 116, 142, 168, 180, 273, 277, 370, 374, 467, 471, 564, 576, 604,
                                 632, 678, 706, 734};
    TAK_UI_BaseToolbar& details = w.TAK_UI_ToolbarDetails();
    ASSERT_EQ(details.itemCount(), std::size(expectedLefts));
    for (size_t i = 0; i < details.itemCount(); ++i)
        EXPECT_EQ(details.item(i)->control()->left(), expectedLefts[i]) << i;
    EXPECT_EQ(widthOf("ToolbarButtonDetail_Scorers"), 93);
    EXPECT_EQ(boxOf(w.MatchDetailView()), (Box {0, 230, 730, 419}));
    EXPECT_EQ(boxOf(w.ScrollBarMatchDetail()), (Box {730, 230, 16, 419}));

    showPage("calendar");
    EXPECT_EQ(leftOf("ButtonByDate"), 17);
    EXPECT_EQ(leftOf("ButtonByStage"), 174);
    EXPECT_EQ(leftOf("TeamFilterField") + widthOf("TeamFilterField"), 746 - 16);
    EXPECT_EQ(boxOf(w.TableMatches()), (Box {0, 105, 730, 544}));

    // A taller window: the bottom bar and its grip follow the bottom edge,
    // the top toolbar stays.
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarBottom()), (Box {0, 649, 746, 51}));
    EXPECT_EQ(boxOf(w.TAK_UI_Button2()), (Box {729, 682, 16, 16}));
    EXPECT_EQ(boxOf(w.TAK_UI_ToolbarTop()), (Box {0, 0, 746, 55}));

    resizeTo(767, 560);
    showPage("options");
    EXPECT_EQ(widthOf("TAK_UI_DeactivableBackground2"), 733);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas1"), 366);
    EXPECT_EQ(leftOf("TAK_UI_SizeManagedCanvas2"), 382);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas2"), 367);
    EXPECT_EQ(leftOf("Option_ResetAllDataButton"), 272);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas3"), 190);
    EXPECT_EQ(widthOf("TAK_UI_SizeManagedCanvas4"), 191);
    EXPECT_EQ(leftOf("ButtonMORVEL_site"), 206);
    EXPECT_EQ(leftOf("ButtonMORVEL_logo"), 361);
    EXPECT_EQ(leftOf("ButtonMORVEL_email"), 403);
}
