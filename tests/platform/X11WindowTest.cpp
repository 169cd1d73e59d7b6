// Windows on a real X server with a window manager (the tests run under
// tests/support/x11-session): what the server shows, not what the toolkit
// holds.
#include "TestSupport.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

using testsupport::waitUntil;

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t xWindowOf(const platform::Window& window)
{
    return static_cast<xcb_window_t>(window.peer()->winId());
}

// The window's map state as the server has it.
int mapState(const platform::Window& window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), xWindowOf(window)), nullptr);
    if (!reply)
        return -1;
    const int state = reply->map_state;
    std::free(reply);
    return state;
}

} // namespace

TEST(X11Window, BringToFrontMapsAgainAWindowThatTheServerHasUnmapped)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    platform::Window window;
    window.setBounds(120, 140, 320, 200);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE; }));

    // The window manager loses the window (as after a map, unmap and map in
    // quick succession): the server has it unmapped, the toolkit shown.
    xcb_unmap_window(connection(), xWindowOf(window));
    xcb_flush(connection());
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_UNMAPPED; }));
    testsupport::runEventsFor(200);
    ASSERT_TRUE(window.isVisible());

    // What a second start asks of the running program.
    window.bringToFront();
    EXPECT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE; }));
    EXPECT_TRUE(waitUntil([&] { return window.isActive(); }));

    // A window that is shown is left as it is.
    window.bringToFront();
    testsupport::runEventsFor(200);
    EXPECT_EQ(mapState(window), XCB_MAP_STATE_VIEWABLE);
}
