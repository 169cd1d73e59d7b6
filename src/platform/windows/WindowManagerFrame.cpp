#include "platform/windows/WindowManagerFrame.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

namespace platform {

namespace {

// More than a frame's side can be: a value above it is no frame.
constexpr uint32_t kWidestFrameSide = 4096;
// More atoms than a window manager lists as offered (a hundred or so).
constexpr uint32_t kMostOffered = 1024;
// A window manager that answers takes a millisecond or two.
constexpr std::chrono::milliseconds kLookAgainAfter {1};

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window manager running now, by the window it announces itself with
// (none when none does); and whether it answers the request.
struct WindowManager {
    xcb_window_t check = XCB_WINDOW_NONE;
    bool answersFrameRequest = false;
};

WindowManager runningWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    WindowManager found;
    const xcb_atom_t checkAtom = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t supportedAtom = atomNamed(connection, "_NET_SUPPORTED");
    const xcb_atom_t nameAtom = atomNamed(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atomNamed(connection, "UTF8_STRING");
    const Reply<xcb_get_property_reply_t> check(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, checkAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (check && check->type == XCB_ATOM_WINDOW && check->format == 32 && xcb_get_property_value_length(check.get()) == 4)
        found.check = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    // Its name, on the window it announces itself with.
    constexpr uint32_t kLongestName = 16;
    const Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, found.check, nameAtom, utf8, 0, kLongestName), nullptr));
    if (name && name->format == 8 &&
        QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                   xcb_get_property_value_length(name.get())) == "Fluxbox")
        return found;
    const Reply<xcb_get_property_reply_t> supported(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supportedAtom, XCB_ATOM_ATOM, 0, kMostOffered), nullptr));
    if (supported && supported->type == XCB_ATOM_ATOM && supported->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
        const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found.answersFrameRequest; ++i)
            found.answersFrameRequest = atoms[i] == request;
    }
    return found;
}

// The window managers that did not answer, by their announcing windows.
std::set<xcb_window_t>& silentWindowManagers()
{
    static std::set<xcb_window_t> silent;
    return silent;
}

std::optional<QMargins> frameOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    std::array<uint32_t, 4> sides {};
    std::memcpy(sides.data(), xcb_get_property_value(reply.get()), sizeof(sides));
    for (const uint32_t side : sides) {
        if (side > kWidestFrameSide)
            return std::nullopt;
    }
    // Left, right, top, bottom.
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

} // namespace

std::optional<QMargins> frameBeforeMapping(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
    if (!qt || !window || window->isVisible())
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(qt)).data->root;
    const xcb_atom_t request = atomNamed(qt, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atomNamed(qt, "_NET_FRAME_EXTENTS");
    const WindowManager manager = runningWindowManager(qt, root, request);
    if (!manager.answersFrameRequest || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        silentWindowManagers().count(manager.check))
        return std::nullopt;
    // The window is made on the server now, as it would be when shown.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(qt, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(qt);
    // The answer is the window's property, looked at until it is there: the
    // change's event goes to Qt's event loop, and a connection of the
    // program's own to wait on would take another open file as the program
    // starts.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Told in the server's pixels; the program places windows in Qt's,
        // larger where Qt scales (QT_SCALE_FACTOR, a screen's density).
        if (const std::optional<QMargins> frame = frameOf(qt, id, extents)) {
            const double ratio = window->devicePixelRatioF();
            const auto scaled = [ratio](int side) { return int(std::lround(side / ratio)); };
            return QMargins(scaled(frame->left()), scaled(frame->top()), scaled(frame->right()), scaled(frame->bottom()));
        }
        if (waited.elapsed() >= kFrameAnswerMs || xcb_connection_has_error(qt))
            break;
        std::this_thread::sleep_for(kLookAgainAfter);
    }
    silentWindowManagers().insert(manager.check);
    return std::nullopt;
}

} // namespace platform
