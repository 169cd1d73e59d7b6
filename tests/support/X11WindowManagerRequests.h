#pragma once

// Requests to the window manager of the X server the tests' application
// shows its windows on (or of another, on a connection of the test's), as a
// taskbar, a pager or wmctrl sends them (client messages to the root
// window): the window manager carries them out as it does its own buttons'
// and keys'.

#include "TestSupport.h"

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace testsupport::x11 {

// The application's connection to the X server (null on another platform).
inline xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The X server's atom of that name (XCB_ATOM_NONE when it cannot tell).
inline xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

inline xcb_atom_t atomNamed(const char* name)
{
    return atomNamed(connection(), name);
}

// Sends the window manager the request of that type about the window, on
// the connection given (a program's on another X server too).
inline void askWindowManager(xcb_connection_t* c, xcb_window_t window, const char* type,
                             const std::array<uint32_t, 5>& data)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atomNamed(c, type);
    for (std::size_t i = 0; i < data.size(); ++i)
        message.data.data32[i] = data[i];
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

inline void askWindowManager(const QWidget& window, const char* type, const std::array<uint32_t, 5>& data)
{
    askWindowManager(connection(), static_cast<xcb_window_t>(window.winId()), type, data);
}

// Which way a maximise fills the screen: both, or one axis alone, as tiling
// a window to half the screen does.
enum class Axes { Both, Vertically, Horizontally };

// Maximises the window, or brings it back from maximised.
inline void askToMaximise(xcb_connection_t* c, xcb_window_t window, bool on, Axes axes = Axes::Both)
{
    constexpr uint32_t kAskedForTheUser = 2; // by a pager or a tool
    const xcb_atom_t vertically = atomNamed(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontally = atomNamed(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    askWindowManager(c, window, "_NET_WM_STATE",
                     {on ? 1u : 0u, axes == Axes::Horizontally ? horizontally : vertically,
                      axes == Axes::Both ? horizontally : xcb_atom_t(XCB_ATOM_NONE), kAskedForTheUser, 0});
}

inline void askToMaximise(const QWidget& window, bool on, Axes axes = Axes::Both)
{
    askToMaximise(connection(), static_cast<xcb_window_t>(window.winId()), on, axes);
}

// Moves and sizes the window (its area without the frame, in root
// coordinates), as a drag of its frame does.
inline void askToMoveAndResize(const QWidget& window, const QRect& area)
{
    constexpr uint32_t kStaticGravity = 10; // the place is the window's own, not its frame's
    constexpr uint32_t kPlaceAndSizeGiven = 0xf << 8;
    constexpr uint32_t kAskedForTheUser = 2u << 12;
    askWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                     {kStaticGravity | kPlaceAndSizeGiven | kAskedForTheUser, uint32_t(area.x()), uint32_t(area.y()),
                      uint32_t(area.width()), uint32_t(area.height())});
}

// Makes the window the active one, as a click on it in a taskbar does.
inline void askToActivate(const QWidget& window)
{
    constexpr uint32_t kAskedForTheUser = 2;
    askWindowManager(window, "_NET_ACTIVE_WINDOW", {kAskedForTheUser, XCB_CURRENT_TIME, 0, 0, 0});
}

// Closes the window, as its close button does.
inline void askToClose(const QWidget& window)
{
    constexpr uint32_t kAskedForTheUser = 2;
    askWindowManager(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, kAskedForTheUser, 0, 0, 0});
}

// Waits until the window manager has told the frame it would draw around a
// window of the test's own, never shown (as the window-manager standard has
// it: _NET_REQUEST_FRAME_EXTENTS, answered with _NET_FRAME_EXTENTS): ready
// as on a desktop in use, it answers such a request at once (the first
// time after it started, while it loads its theme, it may take half a
// second). False when it did not within the time.
inline bool windowManagerTellsFrames(int timeoutMs = 10000)
{
    xcb_connection_t* c = connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    askWindowManager(c, window, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
    const xcb_atom_t extents = atomNamed(c, "_NET_FRAME_EXTENTS");
    const bool told = waitUntil(
        [&] {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            const bool set = reply && reply->type == XCB_ATOM_CARDINAL;
            std::free(reply);
            return set;
        },
        timeoutMs);
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return told;
}

// Where a window of the application stands with its frame as the X server
// holds it now, as the user sees it: its own area on the screen and the
// borders the window manager says it draws around it (none while it has
// said none). Qt's own view of the frame may lag behind the server's: it
// keeps the borders it found before the window manager took the window.
// Invalid when the server cannot tell (the window is gone).
inline QRect frameOnTheServer(const QWidget& window)
{
    xcb_connection_t* c = connection();
    if (!c || !window.windowHandle())
        return {};
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    xcb_translate_coordinates_reply_t* place =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    xcb_get_property_reply_t* extents = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atomNamed(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QRect frame;
    if (size && place) {
        frame = QRect(place->dst_x, place->dst_y, size->width, size->height);
        if (extents && extents->type == XCB_ATOM_CARDINAL && extents->format == 32 &&
            xcb_get_property_value_length(extents) == 16) {
            const auto* borders = static_cast<const uint32_t*>(xcb_get_property_value(extents));
            // Left, right, top, bottom.
            frame.adjust(-int(borders[0]), -int(borders[2]), int(borders[1]), int(borders[3]));
        }
    }
    std::free(size);
    std::free(place);
    std::free(extents);
    return frame;
}

} // namespace testsupport::x11
