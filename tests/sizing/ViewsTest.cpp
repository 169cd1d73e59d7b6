// Views, nine-slice and multi-state image views, deactivable backgrounds.
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/Screens.h"
#include "platform/windows/Window.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"
#include "toolkit/sizing/TAK_UI_ImageView.h"
#include "toolkit/sizing/TAK_UI_MultiStateImageView.h"
#include "toolkit/sizing/TAK_UI_View.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <algorithm>

using platform::Picture;
using platform::RecordingGraphics;

namespace {

// Keeps the address of the rectangle it was given, which lets a test tell the very object from a
// copy with equal numbers.
class RecordingView : public TAK_UI_View {
public:
    std::vector<std::string>* order = nullptr;
    TAK_UI_Rect* seen = nullptr;

protected:
    void drawView(platform::Graphics&, TAK_UI_Rect& rect) override
    {
        order->push_back("drawView");
        seen = &rect;
    }
};

// Exposes the drawing steps of the image views to the tests.
class TestImageView : public TAK_UI_ImageView {
public:
    using TAK_UI_ImageView::drawBackground;
};

class TestMultiState : public TAK_UI_MultiStateImageView {
public:
    using TAK_UI_MultiStateImageView::getImageForState;
    using TAK_UI_MultiStateImageView::setCurrentState;
    using TAK_UI_MultiStateImageView::setNumberOfStates;
};

// Draws on a fresh recorder and returns its calls in order. A call reads as the picture's size,
// then target x, y, width, height, then source x, y, width, height.
QStringList nineSlice(TestImageView& view, const Picture& picture, const TAK_UI_Rect& rect, int top, int left,
                      int right, int bottom)
{
    RecordingGraphics g(200, 100);
    view.drawBackground(g, rect, &picture, top, left, right, bottom);
    return g.calls;
}

} // namespace

TEST(View, PipelineOrderAndRectangles)
{
    RecordingView view;
    std::vector<std::string> order;
    view.order = &order;
    view.willDrawView = [&](platform::Graphics&, TAK_UI_Rect& r) {
        order.push_back("willDrawView");
        r.x = 20;
    };
    view.didDrawView = [&](platform::Graphics&, TAK_UI_Rect&) { order.push_back("didDrawView"); };
    view.paint = [&](platform::Graphics&) { order.push_back("paint"); };
    RecordingGraphics g(200, 30);
    view.drawIntoGraphics(&g);
    EXPECT_EQ(order, (std::vector<std::string>{"willDrawView", "drawView", "didDrawView", "paint"}));

    // With boundsRect set, the view draws in that object itself, not in a copy, so the handler's
    // change of x lands in it.
    view.boundsRect = TAK_UI_Rect::make(10, 5, 50, 20);
    view.drawIntoGraphics(&g);
    EXPECT_EQ(view.seen, view.boundsRect.get());
    EXPECT_EQ(view.boundsRect->x, 20); // the handler's change stays in the view

    auto given = TAK_UI_Rect::make(1, 2, 3, 4);
    view.drawIntoGraphicsRect(&g, given);
    EXPECT_EQ(view.seen, given.get());

    order.clear();
    // Without graphics the whole chain is skipped, the handlers included.
    view.drawIntoGraphics(nullptr);
    EXPECT_TRUE(order.empty());

    view.setBounds(12, 34, 200, 30);
    auto r = view.getViewRect();
    EXPECT_EQ(r->x, 12);
    EXPECT_EQ(r->y, 34);
    EXPECT_EQ(r->w, 200);
    EXPECT_EQ(r->h, 30);
    view.willDrawView = nullptr;
    view.boundsRect.reset();
    auto picture = view.getAsPicture(100, 40, 32);
    EXPECT_EQ(picture->width(), 100);
    EXPECT_EQ(picture->height(), 40);
}

TEST(ImageView, NineSliceCallsPerMode)
{
    TestImageView view;
    auto picture = Picture::create(30, 20, true);
    view.resizeMode = 3;
    // The caps leave a source centre of 10 x 10 and a target centre of 100 - 20 = 80 by 40 - 10 =
    // 30. Corners keep their size, edges stretch one way and the centre both ways, row by row from
    // the top left.
    EXPECT_EQ(nineSlice(view, *picture, TAK_UI_Rect(4, 2, 100, 40), 5, 10, 10, 5),
              QStringList({
                  "picture(30x20,4,2,10,5,0,0,10,5)", "picture(30x20,14,2,80,5,10,0,10,5)",
                  "picture(30x20,94,2,10,5,20,0,10,5)", "picture(30x20,4,7,10,30,0,5,10,10)",
                  "picture(30x20,14,7,80,30,10,5,10,10)", "picture(30x20,94,7,10,30,20,5,10,10)",
                  "picture(30x20,4,37,10,5,0,15,10,5)", "picture(30x20,14,37,80,5,10,15,10,5)",
                  "picture(30x20,94,37,10,5,20,15,10,5)",
              }));

    // The picture keeps its 30 x 20 and is centred, at 4 + (100 - 30) / 2 = 39 and 2 + (40 - 20) /
    // 2 = 12.
    view.resizeMode = 0;
    const QStringList mode0 = nineSlice(view, *picture, TAK_UI_Rect(4, 2, 100, 40), 5, 10, 10, 5);
    EXPECT_EQ(mode0.first(), "picture(30x20,39,12,10,5,0,0,10,5)");
    EXPECT_EQ(mode0.size(), 9);

    view.resizeMode = 6; // fit: as mode 5
    // The centre takes the smaller factor, 30 / 10 = 3 against 80 / 10 = 8, and becomes 30 x 30.
    // With its caps the whole is 50 wide, so it starts at 25 and the centre at 35.
    EXPECT_EQ(nineSlice(view, *picture, TAK_UI_Rect(0, 0, 100, 40), 5, 10, 10, 5)[4],
              "picture(30x20,35,5,30,30,10,5,10,10)");
    view.resizeMode = 7; // fill: as mode 4, reaching beyond the rectangle
    // The larger factor, 8, makes the centre 80 high and the whole 90, so it starts at (40 - 90) /
    // 2 = -25.
    EXPECT_EQ(nineSlice(view, *picture, TAK_UI_Rect(0, 0, 100, 40), 5, 10, 10, 5)[0],
              "picture(30x20,0,-25,10,5,0,0,10,5)");

    view.resizeMode = 3; // a negative cap crops
    // The top cap of -3 skips three source rows and draws no top row, which leaves six calls. The
    // middle reads 20 - 3 - 5 = 12 rows and fills 40 - 5 = 35.
    EXPECT_EQ(nineSlice(view, *picture, TAK_UI_Rect(0, 0, 100, 40), -3, 10, 10, 5),
              QStringList({
                  "picture(30x20,0,0,10,35,0,3,10,12)", "picture(30x20,10,0,80,35,10,3,10,12)",
                  "picture(30x20,90,0,10,35,20,3,10,12)", "picture(30x20,0,35,10,5,0,15,10,5)",
                  "picture(30x20,10,35,80,5,10,15,10,5)", "picture(30x20,90,35,10,5,20,15,10,5)",
              }));

    view.resizeMode = 9; // as 3
    view.imageAlignH = 5;
    // Two caps of 10 do not fit into 12, so they overlap: the right one starts at 12 - 10 = 2 and
    // is drawn last. No room is left for a centre.
    EXPECT_EQ(nineSlice(view, *picture, TAK_UI_Rect(0, 0, 12, 20), 0, 10, 10, 0),
              QStringList({"picture(30x20,0,0,10,20,0,0,10,20)", "picture(30x20,2,0,10,20,20,0,10,20)"}));
}

TEST(ImageView, ProportionalModesWithoutASourceCentreAndCapsLargerThanThePicture)
{
    TestImageView view;
    auto picture = Picture::create(20, 10, true);
    for (int mode : {4, 5, 6, 7}) {
        view.resizeMode = mode;
        // Caps eat the whole source width: no division by zero, no centre column.
        const QStringList calls = nineSlice(view, *picture, TAK_UI_Rect(0, 0, 100, 40), 0, 10, 10, 0);
        EXPECT_EQ(calls.size(), 2) << mode;
    }
    view.resizeMode = 3;
    // A cap wider than the picture reads only what the picture has.
    const QStringList calls = nineSlice(view, *picture, TAK_UI_Rect(0, 0, 100, 40), 0, 30, 0, 0);
    ASSERT_FALSE(calls.isEmpty());
    // The cap of 30 is cut to the picture's 20 in the target as well as in the source, so its
    // width is not stretched.
    EXPECT_EQ(calls.first(), "picture(20x10,0,0,20,40,0,0,20,10)");
}

TEST(ImageView, SourceImageIsStoredWithAnAlphaChannel)
{
    TestImageView view;
    auto alpha = Picture::create(4, 4, true);
    // A picture with alpha is stored as the very object passed in; an opaque one is replaced by
    // another picture that has alpha.
    view.setSourceImage(alpha);
    EXPECT_EQ(view.sourceImage(), alpha);
    auto opaque = Picture::create(4, 4, false);
    view.setSourceImage(opaque);
    EXPECT_NE(view.sourceImage(), opaque);
    EXPECT_TRUE(view.sourceImage()->hasAlphaChannel());
    RecordingGraphics g(10, 10);
    int painted = 0;
    view.paint = [&](platform::Graphics&) { ++painted; };
    // A view without a picture draws none, but its paint handler still runs.
    view.setSourceImage(nullptr);
    view.drawIntoGraphics(&g);
    EXPECT_TRUE(g.calls.isEmpty());
    EXPECT_EQ(painted, 1);
}

TEST(MultiStateImageView, SlicesAndStates)
{
    TestMultiState view;
    auto strip = Picture::create(10, 122, true);
    view.setSourceImage(strip);
    view.setNumberOfStates(14);
    auto slice = view.getImageForState(8);
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->height(), 8);
    // Row 60, not 61: the quotient first, the product after.
    auto marked = Picture::create(10, 122, true);
    // Marks the row where slice 8 must begin. The offset is seven times the uncut quotient 122 /
    // 14, about 8.71, and not 7 * 8 = 56. Rounding leaves the product just under 61, and cutting
    // it gives 60; the slice height is cut to 8.
    marked->setPixel(0, 60, platform::Color(255, 0, 0));
    view.setSourceImage(marked);
    EXPECT_EQ(view.getImageForState(8)->pixel(0, 0), platform::Color(255, 0, 0));

    view.setNumberOfStates(3);
    // Layout 1 divides the strip's width instead of its height: 90 / 3 = 30.
    view.setSourceImageLayout(1);
    auto wide = Picture::create(90, 10, true);
    view.setSourceImage(wide);
    EXPECT_EQ(view.getImageForState(2)->width(), 30);

    // A state past the last wraps to 1, while 0 and -5 both give the last one. A count below 1
    // becomes 1, and a current state beyond the new count falls back into range.
    view.setNumberOfStates(2);
    view.setCurrentState(3);
    EXPECT_EQ(view.currentState(), 1);
    view.setCurrentState(0);
    EXPECT_EQ(view.currentState(), 2);
    view.setCurrentState(-5);
    EXPECT_EQ(view.currentState(), 2);
    view.setNumberOfStates(-3);
    EXPECT_EQ(view.numberOfStates(), 1);
    EXPECT_EQ(view.currentState(), 1);
}

TEST(MultiStateImageView, CachedSliceFollowsStripCountAndLayout)
{
    TestMultiState view;
    auto red = Picture::create(10, 20, true);
    red->image().fill(QColor(255, 0, 0));
    auto blue = Picture::create(10, 20, true);
    blue->image().fill(QColor(0, 0, 255));
    view.setSourceImage(red);
    view.setNumberOfStates(2);
    auto first = view.getImageForState(2);
    EXPECT_EQ(view.getImageForState(2), first); // no second copy
    // Back from another state (the active look after a dialog's inactive
    // one), the very slice again, with what it kept of its stretches.
    auto other = view.getImageForState(1);
    EXPECT_NE(other, first);
    EXPECT_EQ(view.getImageForState(2), first);
    EXPECT_EQ(view.getImageForState(1), other);
    // A new strip must discard the kept slices, or state 2 would still come out red. A new count
    // must do so too: 20 / 4 = 5 rows instead of 10.
    view.setSourceImage(blue);
    EXPECT_EQ(view.getImageForState(2)->pixel(0, 0), platform::Color(0, 0, 255));
    view.setNumberOfStates(4);
    EXPECT_EQ(view.getImageForState(2)->height(), 5);
}

TEST(MultiStateImageView, GetStateAnswerOutsideTheRangeKeepsTheCurrentState)
{
    TestMultiState view;
    auto strip = Picture::create(4, 8, true);
    view.setSourceImage(strip);
    view.setNumberOfStates(2);
    view.setCurrentState(2);
    // Answers outside 1 to 2 are dropped, not wrapped as setCurrentState does. The answer 3 shows
    // the difference, since wrapping would turn it into 1.
    for (int answer : {0, -1, 3}) {
        view.getState = [answer] { return answer; };
        RecordingGraphics g(4, 4);
        view.drawIntoGraphics(&g);
        EXPECT_EQ(view.currentState(), 2) << answer;
    }
    view.getState = [] { return 1; };
    RecordingGraphics g(4, 4);
    view.drawIntoGraphics(&g);
    EXPECT_EQ(view.currentState(), 1);
}

// State 1 is the active look and 2 the inactive one. Two things decide: whether the window is
// active and whether the direct parent is enabled.
TEST(DeactivableBackground, StateFollowsWindowAndParents)
{
    platform::Window window, other;
    platform::Control grandparent("grandparent"), parent("parent");
    TAK_UI_DeactivableBackground background;
    window.addControl(&grandparent);
    window.addControl(&parent, &grandparent);
    window.addControl(&background, &parent);
    window.show();
    other.show();
    window.activate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isActive(); }));
    background.initialize();
    EXPECT_EQ(background.numberOfStates(), 2);
    EXPECT_EQ(background.Event_getState(), 1);
    grandparent.setEnabled(false); // only the direct parent counts
    EXPECT_EQ(background.Event_getState(), 1);
    parent.setEnabled(false);
    EXPECT_EQ(background.Event_getState(), 2);
    parent.setEnabled(true);

    other.activate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return other.isActive() && !window.isActive(); }));
    EXPECT_EQ(background.Event_getState(), 2);
    // With autoDeactivate off the answer is 1 even while another window is active.
    background.autoDeactivate = false;
    EXPECT_EQ(background.Event_getState(), 1);
}

// The pointer's path on the screen, pressed on the background and dragged
// through the window, as the windowing system delivers it: each point is
// given in the window's coordinates of the moment.
class Drag {
public:
    // The window must have been shown, so that its peer has a handle, and must outlive the drag.
    // The handle is set before the body because local already needs it for the press.
    Drag(platform::Window& window, const QPoint& start)
        : m_handle(window.peer()->windowHandle())
    {
        QTest::mousePress(m_handle, Qt::LeftButton, {}, local(start));
    }
    void moveTo(const QPoint& global)
    {
        QTest::mouseMove(m_handle, local(global));
        testsupport::waitUntilIdle();
    }
    void releaseAt(const QPoint& global) { QTest::mouseRelease(m_handle, Qt::LeftButton, {}, local(global)); }

private:
    QPoint local(const QPoint& global)
    {
        // The window may still be moving from the last step. Converting before it has settled
        // would use its old origin, and the point sent would be off by the distance moved.
        testsupport::waitUntilIdle();
        return global - m_handle->mapToGlobal(QPoint(0, 0));
    }
    QWindow* m_handle;
};

TEST(DeactivableBackground, DraggingKeepsTheGrabPointUnderThePointerAndTheTitleBarOnTheScreen)
{
    platform::Window window;
    window.setBounds(300, 200, 400, 300);
    TAK_UI_DeactivableBackground background;
    background.setBounds(0, 0, 400, 40);
    window.addControl(&background);
    background.moveWindowByBackground = true;
    window.show();
    window.activate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isActive(); }));
    const QPoint grab = background.screenBounds().topLeft() + QPoint(10, 5);
    const QPoint windowAtPress(window.left(), window.top());

    // Every step of the drag, the first one too, moves the window by as much
    // as the pointer moved.
    {
        Drag drag(window, grab);
        // Each pair is the whole way from the press, not from the step before, so an error that
        // builds up from one step to the next would show.
        for (const QPoint& by : {QPoint(70, 0), QPoint(71, 3), QPoint(-20, 40), QPoint(15, -3)}) {
            drag.moveTo(grab + by);
            EXPECT_EQ(QPoint(window.left(), window.top()), windowAtPress + by) << by.x() << "," << by.y();
            EXPECT_EQ(background.screenBounds().topLeft() + QPoint(10, 5), grab + by);
        }
        // Up past the screen's top: the title bar and the menu bar stay on
        // the screen, at least the margin's 22 pixels.
        drag.moveTo(QPoint(grab.x(), -500));
        const int screenTop = platform::mainScreenAvailableGeometry().top();
        // The top stays below the screen's available top by the larger of 22 and the frame's
        // height: 30 for a frame of 30, 22 without a frame.
        EXPECT_EQ(window.top(), screenTop + std::max(22, window.frameHeightAboveContent()));
        EXPECT_GE(window.peer()->frameGeometry().top(), screenTop);
        drag.releaseAt(QPoint(grab.x(), -500));
    }

    // Pressed and released in place: a click moves nothing.
    const QPoint before(window.left(), window.top());
    {
        Drag drag(window, background.screenBounds().topLeft() + QPoint(30, 5));
        // Gives a held press time to move the window, if it were to, before the release.
        testsupport::runEventsFor(120);
        drag.releaseAt(background.screenBounds().topLeft() + QPoint(30, 5));
    }
    EXPECT_EQ(QPoint(window.left(), window.top()), before);
}

TEST(DeactivableBackground, WithoutWindowMovingThePressGoesToTheHandlersOnly)
{
    platform::Window window;
    window.setBounds(300, 200, 400, 300);
    TAK_UI_DeactivableBackground background;
    background.setBounds(0, 0, 400, 40);
    window.addControl(&background);
    window.show();
    window.activate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isActive(); }));
    const QPoint grab = background.screenBounds().topLeft() + QPoint(10, 5);

    std::vector<std::string> events;
    // Returning true accepts the press, so the drag and the release that follow go to the handlers
    // below.
    background.mouseDown = [&](int, int) { return true; };
    background.mouseDrag = [&](int, int) { events.push_back("drag"); return true; };
    background.mouseUp = [&](int, int) { events.push_back("up"); return true; };
    {
        Drag drag(window, grab);
        drag.moveTo(grab + QPoint(10, 0));
        drag.releaseAt(grab + QPoint(10, 0));
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "up");
    EXPECT_EQ(std::count(events.begin(), events.end(), "up"), 1);
    EXPECT_EQ(window.left(), 300); // not moved
    EXPECT_EQ(window.top(), 200);

    // Without a handler the press is refused: nothing reaches the background.
    events.clear();
    // mouseDrag and mouseUp stay assigned, so an empty list shows that they depend on an accepted
    // press. grab still fits, as the window has not moved.
    background.mouseDown = nullptr;
    {
        Drag drag(window, grab);
        drag.moveTo(grab + QPoint(10, 0));
        drag.releaseAt(grab + QPoint(10, 0));
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(window.left(), 300);
}
