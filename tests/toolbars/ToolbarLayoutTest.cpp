// The toolbar's items at open, its layout of flexible items when its width
// changes, its hand-over of button presses, and its diagnostics.
#include "ToolbarTestSupport.h"
#include "TestSupport.h"

#include "CapturedLog.h"
#include "platform/windows/StandardControls.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <type_traits>

using toolbartest::Item;

namespace {

// The worked toolbar: 300 wide at left 0, items A fixed 0/50, B flexible
// 50/10, C flexible 60/100, D fixed 160/40, E flexible 200/100, placed in
// another order than their positions.
struct WorkedToolbar {
    // Declared first so that it is destroyed last, after the toolbar and the items that were added
    // to it.
    TAK_UI_RSWindow window;
    TAK_UI_BaseToolbar toolbar { QStringLiteral("Toolbar") };
    Item a { QStringLiteral("A"), 0, 50, false };
    Item b { QStringLiteral("B"), 50, 10, true };
    Item c { QStringLiteral("C"), 60, 100, true };
    Item d { QStringLiteral("D"), 160, 40, false };
    Item e { QStringLiteral("E"), 200, 100, true };

    WorkedToolbar()
    {
        window.setBounds(0, 0, 300, 100);
        toolbar.setBounds(0, 0, 300, 48);
        toolbar.edgeLockRight = true; // stretches with the window
        window.addControl(&toolbar);
        // The items go in as E, A, D, C, B, so a toolbar that merely kept the order of adding
        // would fail.
        for (Item* item : {&e, &a, &d, &c, &b})
            window.addControl(item, &toolbar);
    }
    // Kept apart from the constructor because the items are recorded at open: extra controls and
    // size limits have to be set before it.
    void open() { window.open(); }
    // A new toolbar width, then the toolbar's paint, which lays it out.
    void widthTo(int width, int height = 48)
    {
        toolbar.setWidth(width);
        toolbar.setHeight(height);
        platform::RecordingGraphics g(width, height);
        toolbar.Event_Paint(g);
    }
    // Listed from A to E, which is also their order from left to right.
    std::vector<int> lefts() const { return {a.left(), b.left(), c.left(), d.left(), e.left()}; }
    std::vector<int> widths() const { return {a.width(), b.width(), c.width(), d.width(), e.width()}; }
};

} // namespace

TEST(ToolbarLayout, ItemsAreRecordedInLeftToRightOrderAtOpen)
{
    WorkedToolbar t;
    platform::Label label("label");
    // A label inside the toolbar is not a toolbar item, so the count below stays at five.
    t.window.addControl(&label, &t.toolbar);
    t.open();
    ASSERT_EQ(t.toolbar.itemCount(), 5u);
    const std::vector<platform::Control*> expected {&t.a, &t.b, &t.c, &t.d, &t.e};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.toolbar.item(i)->control(), expected[i]);
        // The horizontal direction belongs to the toolbar's own layout, so the items' managed
        // resizing is left on only vertically; otherwise both would move them.
        EXPECT_FALSE(t.toolbar.item(i)->isHorizontalManagedResizeEnabled());
        EXPECT_TRUE(t.toolbar.item(i)->isVerticalManagedResizeEnabled());
        EXPECT_FALSE(static_cast<TAK_UI_SizeManagedCanvas*>(t.toolbar.item(i))->lockLeft());
    }
}

TEST(ToolbarLayout, WorkedWidths)
{
    struct Case {
        int width;
        std::vector<int> lefts, widths;
    };
    // The change is counted from the 300 at open and split over the three flexible items, rounded
    // down, with the last taking the rest. At 320 that is 6, 6 and 8. At 260 the share is -14: B
    // has only 10 to give, its missing 4 is split as 2 and 2, so C loses 16 and E the remaining
    // 14. Fixed items only shift.
    const Case cases[] = {
        {320, {0, 50, 66, 172, 212}, {50, 16, 106, 40, 108}},
        {270, {0, 50, 50, 140, 180}, {50, 0, 90, 40, 90}},
        {260, {0, 50, 50, 134, 174}, {50, 0, 84, 40, 86}},
        {300, {0, 50, 60, 160, 200}, {50, 10, 100, 40, 100}},
    };
    WorkedToolbar t;
    t.open();
    // All widths run on one toolbar, so each result must come from the sizes recorded at open and
    // not from the step before; the last case returns to the starting layout exactly.
    for (const Case& c : cases) {
        t.widthTo(c.width);
        EXPECT_EQ(t.lefts(), c.lefts) << c.width;
        EXPECT_EQ(t.widths(), c.widths) << c.width;
        EXPECT_EQ(t.e.left() + t.e.width(), c.width) << c.width; // the row stays closed
    }
}

TEST(ToolbarLayout, BoundsOfAnItemPassTheDifferenceOn)
{
    WorkedToolbar t;
    t.c.setKeepSizeInsideBounds(true);
    t.c.setMaxWidth(110);
    t.open();
    t.widthTo(340);
    // The share of 40 is 13, 13 and 14. C may grow only by 10 to its maximum of 110, and the 3
    // left over go to E: 100 + 14 + 3 = 117.
    EXPECT_EQ(t.widths(), (std::vector<int>{50, 23, 110, 40, 117}));
    EXPECT_EQ(t.lefts(), (std::vector<int>{0, 50, 73, 183, 223}));

    // A minimum works the same way, the other way round.
    t.c.setMaxWidth(-1);
    t.c.setMinWidth(95);
    t.widthTo(270);
    // Each item should lose 10, but C stops at 95 and E gives the other 5 as well: 100 - 10 - 5 =
    // 85.
    EXPECT_EQ(t.widths(), (std::vector<int>{50, 0, 95, 40, 85}));
    EXPECT_EQ(t.e.left() + t.e.width(), 270);
}

TEST(ToolbarLayout, SharesAndShortfalls)
{
    struct Case {
        std::vector<int> widths; // all flexible, side by side from 0
        int change;
        std::vector<int> expected;
    };
    // Shares are rounded down, also below zero: -7 over two items is -4 and then -3, while 7 is 3
    // and then 4.
    const Case cases[] = {
        {{10, 10}, -7, {6, 7}},
        {{10, 10}, 7, {13, 14}},
        // The first item cannot give its share: its shortfall of 1 is taken
        // from the 12 after it, the last one absorbing the rounding.
        {{0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, -13, {0, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 19}},
        // The last item's own shortfall is dropped.
        {{5, 5}, -20, {0, 0}},
    };
    for (const Case& c : cases) {
        TAK_UI_RSWindow window;
        TAK_UI_BaseToolbar toolbar;
        int total = 0;
        for (int w : c.widths)
            total += w;
        // The toolbar is 10 wider than its items, which shows that the change in its width is
        // shared out, not the free space.
        toolbar.setBounds(0, 0, total + 10, 40);
        window.addControl(&toolbar);
        // The window holds pointers to the items, so they are allocated singly; growing the vector
        // must not move them.
        std::vector<std::unique_ptr<Item>> items;
        int x = 0;
        for (int w : c.widths) {
            items.push_back(std::make_unique<Item>(QString(), x, w, true));
            window.addControl(items.back().get(), &toolbar);
            x += w;
        }
        window.open();
        toolbar.setWidth(total + 10 + c.change);
        platform::RecordingGraphics g(10, 10);
        toolbar.Event_Paint(g);
        std::vector<int> widths;
        for (const auto& item : items)
            widths.push_back(item->width());
        EXPECT_EQ(widths, c.expected) << c.change;
    }
}

TEST(ToolbarLayout, OnlyAWidthChangeLaysOutAndRestoresMovedItems)
{
    WorkedToolbar t;
    platform::Label label("label");
    label.setBounds(250, 5, 30, 20);
    t.window.addControl(&label, &t.toolbar);
    t.open();
    // Displaced by hand, so that a layout run would be noticed by putting them back.
    t.b.setLeft(5);
    t.d.setWidth(7);
    t.widthTo(300, 60); // height alone: nothing
    EXPECT_EQ(t.b.left(), 5);
    EXPECT_EQ(t.d.width(), 7);
    // The detour over 310 is needed because the toolbar is already 300 wide. Coming back then
    // rebuilds the row from the recorded positions and widths, which undoes both changes.
    t.widthTo(310, 60);
    t.widthTo(300, 60);
    EXPECT_EQ(t.lefts(), (std::vector<int>{0, 50, 60, 160, 200}));
    EXPECT_EQ(t.widths(), (std::vector<int>{50, 10, 100, 40, 100}));
    EXPECT_EQ(label.left(), 250); // not an item: never moved
    EXPECT_EQ(label.width(), 30);
}

TEST(ToolbarLayout, AutoPositionedItems)
{
    TAK_UI_RSWindow window;
    TAK_UI_BaseToolbar toolbar;
    toolbar.setBounds(10, 0, 200, 40);
    toolbar.autoPositionEnclosedItems = true;
    toolbar.defaultControlsSpacing = 4;
    Item a(QStringLiteral("a"), 100, 20, false), b(QStringLiteral("b"), 120, 30, false), c(QStringLiteral("c"), 150, 40, true);
    window.addControl(&toolbar);
    for (Item* item : {&a, &b, &c})
        window.addControl(item, &toolbar);
    window.open();
    // The given positions only supply the order. The row starts at the toolbar's left plus the
    // spacing, 10 + 4 = 14, and continues with 14 + 20 + 4 = 38 and 38 + 30 + 4 = 72.
    EXPECT_EQ((std::vector<int>{a.left(), b.left(), c.left()}), (std::vector<int>{14, 38, 72}));
    toolbar.setWidth(210);
    platform::RecordingGraphics g(10, 10);
    toolbar.Event_Paint(g);
    // c is the only flexible item and takes all 10; its left stays because nothing before it
    // changed.
    EXPECT_EQ(c.width(), 50);
    EXPECT_EQ(c.left(), 72);
}

// The toolbar lays out its items in its handler of the canvas's "resized",
// which it raises itself afterwards: there is no second slot of that name.
static_assert(std::is_same_v<decltype(&TAK_UI_BaseToolbar::resized), decltype(&TAK_UI_SizeManagedCanvas::resized)>);

TEST(ToolbarLayout, AResizedHandlerSetThroughTheCanvasRunsAfterTheLayout)
{
    WorkedToolbar t;
    t.open();
    std::vector<int> seen;
    TAK_UI_SizeManagedCanvas& canvas = t.toolbar;
    // Set through the base class and after open; it must neither replace the layout nor run ahead
    // of it, so the positions it sees are the finished ones for 320.
    canvas.resized = [&] { seen = t.lefts(); };
    t.widthTo(320);
    EXPECT_EQ(seen, (std::vector<int>{0, 50, 66, 172, 212}));
}

TEST(ToolbarLayout, ItemsGoneFromTheWindowAreSkipped)
{
    platform::Window window;
    TAK_UI_BaseToolbar toolbar;
    toolbar.setBounds(0, 0, 100, 40);
    Item kept(QStringLiteral("kept"), 0, 50, true);
    auto gone = std::make_unique<Item>(QStringLiteral("gone"), 50, 50, true);
    window.addControl(&toolbar);
    window.addControl(&kept, &toolbar);
    window.addControl(gone.get(), &toolbar);
    window.open();
    // Destroyed while the toolbar still has it on record.
    gone.reset();
    toolbar.setWidth(120);
    platform::RecordingGraphics g(120, 40);
    toolbar.Event_Paint(g);
    // The lost item still counts in the split: kept gets 20 / 2 = 10 and not the whole 20.
    EXPECT_EQ(kept.width(), 60);
}

TEST(ToolbarLayout, DiagnosticsGoToTheOpenDebugWindowWithinABound)
{
    WorkedToolbar t;
    t.open();
    t.widthTo(310); // no debug window: the figures go nowhere
    testsupport::CapturedLog debug;
    // The x shows that the figures are appended to the text already there.
    debug.StaticText1().setText(QStringLiteral("x"));
    debug.StaticText2().setText(QString());
    t.widthTo(320);
    // The first text lists index and left as recorded at open, so the layout at 310 leaves no
    // trace in it. The second gives each new left with the growth added up so far: 6 after B, 12
    // after C, still 12 after the fixed D, 20 after E.
    EXPECT_EQ(debug.StaticText1().text(), QStringLiteral("x0|0|1|50|2|60|3|160|4|200|"));
    EXPECT_EQ(debug.StaticText2().text(), QStringLiteral("0|0<0>1|50<6>2|66<12>3|172<12>4|212<20>"));
    for (int i = 0; i < 300; ++i)
        t.widthTo(300 + i % 7);
    EXPECT_LE(debug.StaticText1().text().size(), TAK_UI_BaseToolbar::kDiagnosticTextLimit);
    // The last round sets 300 + 299 % 7 = 305, where E starts at 202 after a total growth of 5.
    // Finding it at the end shows that the newest figures survive the limit.
    EXPECT_TRUE(debug.StaticText2().text().endsWith(QStringLiteral("4|202<5>")));
}

TEST(ToolbarEvents, ButtonPressReachesTheToolbarFirst)
{
    TAK_UI_RSWindow window;
    TAK_UI_BaseToolbar toolbar(QStringLiteral("Toolbar"));
    TAK_UI_Button button(QStringLiteral("PageButton"));
    toolbar.setBounds(0, 0, 300, 48);
    button.setBounds(10, 5, 80, 30);
    button.autoDeactivate = false;
    button.worksWhileDeactivated = true;
    window.addControl(&toolbar);
    window.addControl(&button, &toolbar);
    window.open();
    std::vector<std::string> log;
    button.action = [&] { log.push_back("button action"); };

    ASSERT_TRUE(button.Event_MouseDown(5, 5)); // no handler on the toolbar: only the button's own
    button.Event_MouseUp(5, 5);
    toolbar.action = [&](const QString& name, TAK_UI_ToolbarEventSender* sender) {
        log.push_back("toolbar action " + name.toStdString());
        // The sender is the button itself, seen through its event sender base.
        EXPECT_EQ(sender, static_cast<TAK_UI_ToolbarEventSender*>(&button));
    };
    ASSERT_TRUE(button.Event_MouseDown(5, 5));
    button.Event_MouseUp(5, 5);
    ASSERT_TRUE(button.Event_MouseDown(5, 5));
    button.Event_MouseDrag(200, 5); // dragged away: neither hears
    button.Event_MouseUp(200, 5);
    // The first press logs only the button's action, the second the toolbar's and then the
    // button's, and the third, released outside the 80 pixel wide button, logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"button action", "toolbar action PageButton", "button action"}));
}

TEST(ToolbarLayout, HeadlessWindowResizedByCode)
{
    WorkedToolbar t;
    t.window.show();
    t.open();
    QApplication::processEvents();
    // No paint is called by hand here: the toolbar follows the window through its right edge lock,
    // and the layout has to come out of the event loop.
    t.window.setWidth(340);
    QApplication::processEvents();
    EXPECT_EQ(t.toolbar.width(), 340);
    // 40 is split as 13, 13 and 14.
    EXPECT_EQ(t.widths(), (std::vector<int>{50, 23, 113, 40, 114}));
    EXPECT_EQ(t.lefts(), (std::vector<int>{0, 50, 73, 186, 226}));
    t.window.setWidth(300);
    QApplication::processEvents();
    EXPECT_EQ(t.lefts(), (std::vector<int>{0, 50, 60, 160, 200}));
    EXPECT_EQ(t.widths(), (std::vector<int>{50, 10, 100, 40, 100}));
}
