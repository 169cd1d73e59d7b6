/*
 * Drives single size-managed controls through size requests, opening, painting and resizes of
 * their window, and checks what comes out. A requested size passes through the bounds when they
 * are switched on. A change of the parent's width is added to the unmanaged width first and
 * bounded after, so a held control still knows how wide it would have been. Tests that resize the
 * window place the control, set its locks, add it and initialize it before the window changes.
 */
#include "TestSupport.h"
// Size bounds, initialisation and managed resizing of single controls.
#include "platform/graphics/Graphics.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"

#include <gtest/gtest.h>

namespace {

// A window 800 x 600 holding the controls the tests place.
struct Fixture {
    // Tests declare the fixture before their controls, so the window is destroyed after them.
    TAK_UI_RSWindow window;
    Fixture() { window.setBounds(0, 0, 800, 600); }
};

} // namespace

TEST(SizeManagedCanvas, BoundsWithAndWithoutKeepInside)
{
    TAK_UI_SizeManagedCanvas c;
    c.setMinWidth(100);
    c.setWidth(50);
    // The minimum of 100 has no effect until keeping inside the bounds is switched on below.
    EXPECT_EQ(c.width(), 50);
    EXPECT_EQ(c.unmanagedWidth, 50);

    c.setKeepSizeInsideBounds(true);
    c.setWidth(50);
    EXPECT_EQ(c.width(), 100);
    EXPECT_EQ(c.unmanagedWidth, 100);
    c.setWidth(5000);
    EXPECT_EQ(c.width(), 5000);

    c.setMaxWidth(80); // inconsistent bounds: the minimum is tested first
    // With a minimum of 100 and a maximum of 80, 50 is under the minimum and gives 100; 90 and 100
    // are not, so the maximum cuts them to 80.
    for (auto [request, expected] : {std::pair{50, 100}, {90, 80}, {100, 80}}) {
        c.setWidth(request);
        EXPECT_EQ(c.width(), expected) << request;
    }
    // The first flag is for the width, the second for the height. A direction switched off takes a
    // request as it is.
    c.setManagedResizeDirections(false, true);
    c.setWidth(50);
    EXPECT_EQ(c.width(), 50);
    c.setMinHeight(100);
    c.setHeight(20);
    EXPECT_EQ(c.height(), 100);
    c.setManagedResizeDirections(true, false);
    c.setHeight(20);
    EXPECT_EQ(c.height(), 20);
}

TEST(SizeManagedCanvas, DefaultOfNoneDoesNothing)
{
    TAK_UI_SizeManagedCanvas c;
    c.setBounds(0, 0, 120, 30);
    c.resizeToDefaults();
    EXPECT_EQ(c.width(), 120);
    EXPECT_EQ(c.height(), 30);
    c.defaultWidth = 90;
    c.resizeToDefaultWidth();
    EXPECT_EQ(c.width(), 90);
}

TEST(SizeManagedCanvas, InitializeOnceTakesOverTheEdgeLocks)
{
    Fixture f;
    TAK_UI_SizeManagedCanvas c;
    c.setBounds(10, 10, 200, 50);
    c.edgeLockRight = true;
    f.window.addControl(&c);
    int opened = 0;
    c.open = [&] { ++opened; };
    c.initialize();
    c.Event_open();
    c.manageSize();
    // initialize has opened the control, so neither the event nor manageSize opens it again.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(c.lockLeft());
    EXPECT_TRUE(c.lockRight());
    EXPECT_FALSE(c.edgeLockLeft);
    EXPECT_FALSE(c.edgeLockRight);
}

TEST(SizeManagedCanvas, ResizedOnlyAtThePaintAfterAChange)
{
    Fixture f;
    TAK_UI_SizeManagedCanvas c;
    c.setBounds(0, 0, 100, 40);
    f.window.addControl(&c);
    c.initialize();
    std::vector<std::string> events;
    c.paint = [&](platform::Graphics&) { events.push_back("paint"); };
    c.resized = [&] { events.push_back("resized"); };
    platform::RecordingGraphics g(100, 40);
    c.Event_paint(g);
    c.setWidth(120);
    c.setWidth(130);
    c.Event_paint(g);
    c.setWidth(140);
    c.setWidth(130);
    c.Event_paint(g);
    // Two changes between paints give one resized, after the paint. Going from 130 to 140 and back
    // gives none, because the size equals that at the paint before.
    EXPECT_EQ(events, (std::vector<std::string>{"paint", "paint", "resized", "paint"}));
}

TEST(SizeManagedCanvas, StretchingControlFollowsItsParentsWidth)
{
    // 600 wide in a parent going 800 -> 900 -> 850.
    Fixture f;
    TAK_UI_SizeManagedCanvas c;
    c.setBounds(100, 0, 600, 50);
    c.edgeLockRight = true;
    f.window.addControl(&c);
    c.initialize();
    f.window.setWidth(900);
    EXPECT_EQ(c.width(), 700);
    f.window.setWidth(850);
    EXPECT_EQ(c.width(), 650);
    EXPECT_EQ(c.unmanagedWidth, 650);
}

TEST(SizeManagedCanvas, UpperBoundHoldsUntilTheUnmanagedWidthIsBackInside)
{
    Fixture f;
    TAK_UI_SizeManagedCanvas c;
    c.setBounds(0, 0, 650, 50);
    c.edgeLockRight = true;
    c.setKeepSizeInsideBounds(true);
    c.setMaxWidth(650);
    f.window.addControl(&c);
    c.initialize();
    f.window.setWidth(900); // grow 100
    EXPECT_EQ(c.width(), 650);
    f.window.setWidth(850); // shrink 50
    // Without the maximum the width would go 650, 750, 700, 600. At 700 it is still held; counting
    // down from the held 650 would shrink it to 600 too early.
    EXPECT_EQ(c.width(), 650);
    f.window.setWidth(750); // shrink 100
    EXPECT_EQ(c.width(), 600);
}

TEST(SizeManagedCanvas, RightLockedMovesAndLeftLockedStays)
{
    Fixture f;
    TAK_UI_SizeManagedCanvas moving, staying;
    moving.setBounds(700, 0, 50, 20);
    moving.edgeLockLeft = false;
    moving.edgeLockRight = true;
    staying.setBounds(10, 30, 50, 20);
    f.window.addControl(&moving);
    f.window.addControl(&staying);
    moving.initialize();
    staying.initialize();
    f.window.setWidth(837);
    EXPECT_EQ(moving.left(), 737);
    EXPECT_EQ(moving.width(), 50);
    EXPECT_EQ(staying.left(), 10);
    EXPECT_EQ(staying.width(), 50);
}

TEST(SizeManagedCanvas, ContentSizingAndUnmanagedWidth)
{
    Fixture f;
    TAK_UI_SizeManagedCanvas c;
    c.setBounds(0, 0, 200, 20);
    c.edgeLockRight = true;
    f.window.addControl(&c);
    c.initialize();
    // The content width equals the control's present width here, so fitting to it changes nothing.
    c.resizeToContentWidth(false);
    EXPECT_EQ(c.width(), 200);
    c.resizeToContentWidth(true);
    EXPECT_EQ(c.width(), 200);
    EXPECT_EQ(c.getWidthByContent(), 200);
    EXPECT_EQ(c.getHeightByContent(), 20);
}
