/*
 * Checks that handlers and size rules hold when the same control is reached through different base
 * types. Compile-time checks pin down which type offers a handler slot; the tests then assign
 * handlers through one layer, raise events or set sizes through another, and compare the recorded
 * order or the resulting bounds. Where a child stretches with its parent, its edge lock is set
 * before initialize, which takes the locks over.
 */
#include "TestSupport.h"
// Each toolkit layer handles its events before the window hears them, and a
// managed control keeps its size rules, whichever base type the code holds.
#include "platform/graphics/Graphics.h"
#include "toolkit/drawing/TAK_UI_WindowsNoFlickerCanvas.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"
#include "toolkit/sizing/TAK_UI_View.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// One slot per raised event for the whole chain: no layer declares its own
// "open" or "paint" over the canvas base's.
static_assert(std::is_same_v<decltype(&TAK_UI_View::paint), decltype(&TAK_UI_WindowsNoFlickerCanvas::paint)>);
static_assert(std::is_same_v<decltype(&TAK_UI_View::open), decltype(&TAK_UI_WindowsNoFlickerCanvas::open)>);

// The background answers the image view's state question itself.
template <class T>
concept ExposesGetState = requires(T& t) { t.getState = nullptr; };
static_assert(ExposesGetState<TAK_UI_MultiStateImageView>);
// The slot can still be reached through a TAK_UI_MultiStateImageView reference, which is how the
// background test below assigns it.
static_assert(!ExposesGetState<TAK_UI_DeactivableBackground>);

class RecordingView : public TAK_UI_View {
public:
    std::vector<std::string>* order = nullptr;

protected:
    void drawView(platform::Graphics&, TAK_UI_Rect&) override { order->push_back("drawView"); }
};

} // namespace

TEST(LayerChain, HandlersAssignedThroughABaseRunInTheirPlace)
{
    TAK_UI_RSWindow window;
    window.setBounds(0, 0, 400, 300);
    RecordingView view;
    view.setBounds(0, 0, 200, 30);
    window.addControl(&view);
    std::vector<std::string> order;
    view.order = &order;
    TAK_UI_WindowsNoFlickerCanvas& canvas = view;
    TAK_UI_SizeManagedCanvas& managed = view;
    canvas.open = [&] { order.push_back("open"); };
    canvas.paint = [&](platform::Graphics&) { order.push_back("paint"); };
    managed.resized = [&] { order.push_back("resized"); };

    platform::Canvas& platformCanvas = view;
    platformCanvas.Event_Open();
    // The view is initialized by now, so a second open must not run the handler again.
    platformCanvas.Event_Open();
    EXPECT_TRUE(view.isInitialized());
    platform::RecordingGraphics g(200, 30);
    platformCanvas.Event_Paint(g);
    view.setWidth(220);
    platformCanvas.Event_Paint(g);
    // The change from 200 to 220 is not reported when it is made but by the next paint, after that
    // paint's own handler.
    EXPECT_EQ(order, (std::vector<std::string>{"open", "drawView", "paint", "drawView", "paint", "resized"}));
}

TEST(LayerChain, TheBackgroundKeepsItsOwnStateWhateverTheImageViewIsAsked)
{
    TAK_UI_DeactivableBackground background; // in no window: inactive
    background.initialize();
    TAK_UI_MultiStateImageView& imageView = background;
    imageView.getState = [] { return 1; };
    platform::RecordingGraphics g(10, 10);
    background.drawIntoGraphics(&g);
    // The handler's 1 is not taken over: a background in no window draws in state 2.
    EXPECT_EQ(background.currentState(), 2);
}

TEST(LayerChain, AManagedControlResizedAsAPlainControlKeepsItsBoundsAndChildren)
{
    TAK_UI_RSWindow window;
    window.setBounds(0, 0, 800, 600);
    TAK_UI_SizeManagedCanvas parent;
    TAK_UI_SizeManagedCanvas child;
    parent.setBounds(0, 0, 400, 50);
    child.setBounds(10, 10, 380, 20);
    child.edgeLockRight = true; // stretches with its parent
    window.addControl(&parent);
    window.addControl(&child, &parent);
    parent.initialize();
    child.initialize();
    parent.setKeepSizeInsideBounds(true);
    parent.setMaxWidth(600);

    platform::Control& control = parent;
    control.setWidth(500);
    EXPECT_EQ(parent.unmanagedWidth, 500);
    EXPECT_EQ(child.width(), 480);
    control.setWidth(900);
    // The request for 900 is held at 600, so the child grows by the real change: 480 + (600 - 500)
    // = 580, not 880.
    EXPECT_EQ(parent.width(), 600);
    EXPECT_EQ(child.width(), 580);
    control.setHeight(80);
    EXPECT_EQ(parent.unmanagedHeight, 80);
}
