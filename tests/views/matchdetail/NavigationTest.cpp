// Which match and pane the detail page shows: the clamp of the match index,
// the navigator's buttons, the pane buttons, the page switch and the match
// menu, on real buttons, header and table.
#include "MatchDetailFixture.h"

#include "platform/windows/Menu.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "views/matchdetail/MatchDetailHeaderView.h"
#include "views/matchdetail/MatchDetailPage.h"

#include <climits>
#include <optional>

namespace matchdetailtest {
namespace {

using namespace matchdetail;

// Wires real widgets into one set of controls. The controls hold plain pointers to these members
// and to the application object's preferences, so a test checks the result directly on the widgets
// and preferences.
class NavigationTest : public MatchDetailTest {
protected:
    void SetUp() override
    {
        MatchDetailTest::SetUp();
        // This must come first: it assigns a whole new set of controls and would wipe any pointer
        // set before it.
        controls = bareControls();
        controls.header = &header;
        controls.table = &table;
        // The order must match kPaneIds, since a test expects the button at position k to go on
        // for the pane id at position k.
        controls.paneButtons = { &scorers, &events, &statistics, &formations };
        controls.first = &first;
        controls.previous = &previous;
        controls.menu = &menu;
        controls.next = &next;
        controls.last = &last;
        controls.pageButton = &pageButton;
        // Stands in for the window's page change. It notes the request and turns the page button
        // on for "matchdetail", which is how a later call can tell that the page is already in
        // front.
        controls.switchPanel = [this](const QString& id) {
            pageSwitches << id;
            pageButton.setValue(id == QStringLiteral("matchdetail"));
        };
    }

    // The page's controls without any control: what it shows, and where it
    // keeps its match and pane (the application object's preferences).
    MatchDetailControls bareControls()
    {
        // The view data lives in a member because the controls keep only its address. A second
        // call rebuilds it in the same place, so controls made earlier still point at a live
        // object.
        shown.emplace(data());
        MatchDetailControls bare;
        bare.data = &*shown;
        bare.matchIndex = &app->pref_CurrentDetailMatchIndex;
        bare.paneId = &app->pref_CurrentDetailPanelId;
        return bare;
    }

    // The values of the four pane buttons, in pane order.
    std::vector<bool> paneValues() const
    {
        return { scorers.value(), events.value(), statistics.value(), formations.value() };
    }

    MatchDetailHeader header;
    DetailTable table;
    TAK_UI_Button scorers { QStringLiteral("ToolbarButtonDetail_Scorers") };
    TAK_UI_Button events { QStringLiteral("ToolbarButtonDetail_Events") };
    TAK_UI_Button statistics { QStringLiteral("ToolbarButtonDetail_Statistics") };
    TAK_UI_Button formations { QStringLiteral("ToolbarButtonDetail_Formations") };
    TAK_UI_Button first { QStringLiteral("Button_MatchesNumberFirst") };
    TAK_UI_Button previous { QStringLiteral("Button_MatchesNumberPrev") };
    TAK_UI_Button menu { QStringLiteral("Button_MatchesNumberMenu") };
    TAK_UI_Button next { QStringLiteral("Button_MatchesNumberNext") };
    TAK_UI_Button last { QStringLiteral("Button_MatchesNumberLast") };
    TAK_UI_ToolbarButton pageButton { QStringLiteral("ToolbarButton_MatchDetail") };
    QStringList pageSwitches;
    std::optional<ViewData> shown;
    MatchDetailControls controls;
};

// Asking for 64 must store 63, show "64" in the menu button and header, disable next and last, and
// leave first and previous enabled. The stored index counts from 0, the displayed number from 1.
TEST_F(NavigationTest, IndexIsClampedAndTheNavigatorFollowsIt)
{
    struct Case {
        int32_t asked;
        int32_t shown;
    };
    // The two integer limits would expose arithmetic done on the index before it is clamped, which
    // could overflow.
    const Case cases[] = { { INT_MIN, 0 }, { -1, 0 }, { 0, 0 }, { 1, 1 }, { 47, 47 },
                           { 62, 62 }, { 63, 63 }, { 64, 63 }, { 1000, 63 }, { INT_MAX, 63 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        buildDetailOfMatch(controls, c.asked);
        EXPECT_EQ(app->pref_CurrentDetailMatchIndex, c.shown);
        EXPECT_EQ(menu.caption(), QString::number(c.shown + 1));
        EXPECT_EQ(header.matchNumber, c.shown + 1);
        EXPECT_EQ(first.enabled(), c.shown != 0);
        EXPECT_EQ(previous.enabled(), c.shown != 0);
        EXPECT_EQ(next.enabled(), c.shown != 63);
        EXPECT_EQ(last.enabled(), c.shown != 63);
        EXPECT_TRUE(menu.enabled());
    }
}

// No button is pressed; the test makes the requests itself, each step starting from the stored
// index. The clamped value must therefore be written back: if the first step had stored -1, the
// following step forward would reach 0 instead of 1.
TEST_F(NavigationTest, ArrowsStepFromTheStoredMatch)
{
    showDetailOfMatch(controls, 0);
    showDetailOfMatch(controls, app->pref_CurrentDetailMatchIndex - 1); // previous on the first match
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 0);
    showDetailOfMatch(controls, app->pref_CurrentDetailMatchIndex + 1);
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 1);
    showDetailOfMatch(controls, 1000); // last
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 63);
    showDetailOfMatch(controls, app->pref_CurrentDetailMatchIndex + 1); // next on the final
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 63);
    EXPECT_EQ(menu.caption(), QStringLiteral("64"));
}

// Building fills all four panels but puts no cells on show, and it does not apply the stored pane.
// A caller that only builds must go on to switchDetailPanel, as the page pictures do.
TEST_F(NavigationTest, BuildLeavesTheTableWithoutShownRows)
{
    buildDetailOfMatch(controls, 5);
    EXPECT_TRUE(table.shown().empty());
    EXPECT_EQ(table.subViewsByPanelDictionary.size(), 4u);
    EXPECT_EQ(table.currentPanelId, QStringLiteral("formations"));
    // No pane was chosen: the buttons keep their values.
    EXPECT_EQ(paneValues(), std::vector<bool>({ false, false, false, false }));
}

TEST_F(NavigationTest, PaneChoiceShowsItsCellsAndSurvivesAChangeOfMatch)
{
    // Both matches get the full record, so the second one has data behind its statistics too.
    loadResults({ { 0, finishedOpeningMatch() }, { 1, finishedOpeningMatch() } });
    showDetailOfMatch(controls, 0);
    switchDetailPanel(controls, QStringLiteral("statistics"));
    EXPECT_EQ(paneValues(), std::vector<bool>({ false, false, true, false }));
    EXPECT_EQ(app->pref_CurrentDetailPanelId, QStringLiteral("statistics"));
    EXPECT_EQ(table.shown(), table.panel(QStringLiteral("statistics")));
    // The count keeps the comparison above from passing on two empty lists.
    EXPECT_EQ(table.shown().size(), 15u);

    showDetailOfMatch(controls, app->pref_CurrentDetailMatchIndex + 1);
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 1);
    EXPECT_EQ(paneValues(), std::vector<bool>({ false, false, true, false }));
    // The cells are read again on both sides, because the change of match has built the panels
    // anew.
    EXPECT_EQ(table.shown(), table.panel(QStringLiteral("statistics")));

    // Each button's pane in turn: exactly its button on.
    for (std::size_t k = 0; k < kPaneIds.size(); ++k) {
        switchDetailPanel(controls, kPaneIds[k]);
        // Starting from all off also proves that the button of the pane before was turned off.
        std::vector<bool> expected(4, false);
        expected[k] = true;
        EXPECT_EQ(paneValues(), expected) << kPaneIds[k].toStdString();
        EXPECT_EQ(table.shown(), table.panel(kPaneIds[k]));
    }
}

TEST_F(NavigationTest, UnknownPaneIdShowsTheScorersAndStoresThem)
{
    showDetailOfMatch(controls, 3);
    // Another pane is shown first, so the fallback has to turn that button off as well as turn the
    // scorers on.
    switchDetailPanel(controls, QStringLiteral("events"));
    app->pref_CurrentDetailPanelId = QStringLiteral("lineup");
    showDetailOfMatch(controls, 4);
    EXPECT_EQ(paneValues(), std::vector<bool>({ true, false, false, false }));
    EXPECT_EQ(app->pref_CurrentDetailPanelId, QStringLiteral("scorers"));
    EXPECT_EQ(table.shown(), table.panel(QStringLiteral("scorers")));
    // Match index 4 has an empty record, yet the scorers pane still holds one cell.
    EXPECT_EQ(table.shown().size(), 1u);
}

// The table's panels are looked up by exact id, so the spelling "Events" has to be turned into
// "events" before it is stored or used as a key.
TEST_F(NavigationTest, PaneIdInOtherCaseShowsThatPaneAndIsStoredInItsOwnSpelling)
{
    showDetailOfMatch(controls, 0);
    switchDetailPanel(controls, QStringLiteral("Events"));
    EXPECT_EQ(paneValues(), std::vector<bool>({ false, true, false, false }));
    EXPECT_EQ(app->pref_CurrentDetailPanelId, QStringLiteral("events"));
    EXPECT_EQ(table.shown(), table.panel(QStringLiteral("events")));
    EXPECT_FALSE(table.shown().empty());
}

// The first call finds the page button off, so it asks for the page, and the callback turns the
// button on. The next two calls find it on and add nothing, which leaves one entry in the list.
TEST_F(NavigationTest, PageSwitchRunsOnlyFromAnotherPage)
{
    app->pref_CurrentDetailPanelId = QStringLiteral("formations");
    showDetailOfMatch(controls, 10); // from the calendar: the page button is off
    EXPECT_EQ(pageSwitches, QStringList({ QStringLiteral("matchdetail") }));
    EXPECT_TRUE(formations.value());
    EXPECT_EQ(table.shown(), table.panel(QStringLiteral("formations")));

    showDetailOfMatch(controls, 11); // on the page already
    showDetailOfMatch(controls, 11); // the match already shown, chosen again
    EXPECT_EQ(pageSwitches.size(), 1);
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 11);
    EXPECT_TRUE(formations.value());
}

TEST_F(NavigationTest, MatchMenuListsEveryMatchByCodes)
{
    buildMatchesMenu(menu, app->tournament());
    // Holding the first menu keeps it alive through the second build. Otherwise the new menu could
    // be given the same address, and the check that the two differ could fail.
    const std::shared_ptr<platform::MenuItem> root = menu.popupMenu;
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children().size(), 64u);
    for (int i = 0; i < 64; ++i) {
        const auto& item = root->children()[std::size_t(i)];
        // The tag is the index from 0, while the text counts from 1: the item at 48 carries tag 48
        // and begins with "49: ".
        EXPECT_EQ(item->tag.toInt(), i);
        EXPECT_TRUE(item->text.startsWith(QString::number(i + 1) + QStringLiteral(": "))) << item->text.toStdString();
        EXPECT_FALSE(item->isSeparator());
        EXPECT_FALSE(item->checked);
        EXPECT_TRUE(item->children().empty());
    }
    EXPECT_EQ(root->children()[0]->text, QStringLiteral("1: BRA - CRO"));
    // With no results loaded, both sides of this match are open, so their slot names stand in
    // place of team codes.
    EXPECT_EQ(root->children()[48]->text, QStringLiteral("49: 1A - 2B"));
    EXPECT_EQ(root->children()[63]->text, QStringLiteral("64: W61 - W62"));

    // After results have filled the slots, the next build shows the codes.
    loadResults({}, { { "1A", "BRA" }, { "2B", "CHI" } });
    // The menu is a snapshot: loading results does not change the one already built, so it has to
    // be built again to show the filled slots.
    buildMatchesMenu(menu, app->tournament());
    EXPECT_NE(menu.popupMenu, root);
    EXPECT_EQ(menu.popupMenu->children()[48]->text, QStringLiteral("49: BRA - CHI"));
}

// Only the data and the two preference addresses are set here. Clamping and storing must still
// work: 70 becomes 63, and the pane id is saved though there is no table to show it.
TEST_F(NavigationTest, WorksWithoutTheControlsLeftOut)
{
    MatchDetailControls none = bareControls();
    showDetailOfMatch(none, 70);
    EXPECT_EQ(app->pref_CurrentDetailMatchIndex, 63);
    switchDetailPanel(none, QStringLiteral("events"));
    EXPECT_EQ(app->pref_CurrentDetailPanelId, QStringLiteral("events"));
}

} // namespace
} // namespace matchdetailtest
