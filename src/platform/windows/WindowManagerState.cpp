#include "platform/windows/WindowManagerState.h"

#include "platform/system/UnhandledExceptions.h"
#include "platform/windows/WaylandCompositor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <poll.h>
#include <xcb/xcbext.h>

namespace platform {

namespace {

// The X atoms of the window manager's properties of a window that Qt does
// not pass on in full.
struct WindowManagerAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t maximisedVertically = XCB_ATOM_NONE;
    xcb_atom_t maximisedHorizontally = XCB_ATOM_NONE;
    xcb_atom_t fullScreen = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
};

const WindowManagerAtoms& windowManagerAtoms(xcb_connection_t* connection)
{
    static const WindowManagerAtoms atoms = [connection] {
        const std::array<const char*, 5> names = {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                                                  "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN",
                                                  "_NET_FRAME_EXTENTS"};
        std::array<xcb_intern_atom_cookie_t, 5> cookies {};
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
        std::array<xcb_atom_t, 5> found {};
        for (std::size_t i = 0; i < names.size(); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
        }
        return WindowManagerAtoms {found[0], found[1], found[2], found[3], found[4]};
    }();
    return atoms;
}

// More states than a window has: the standard names a dozen.
constexpr uint32_t kMostStates = 64;

xcb_get_property_cookie_t askStates(xcb_connection_t* connection, xcb_window_t window)
{
    return xcb_get_property(connection, 0, window, windowManagerAtoms(connection).state, XCB_ATOM_ATOM, 0,
                            kMostStates);
}

// The states the reply names; none when the server did not answer (the
// window gone).
std::optional<WindowManagerStates> statesOf(xcb_connection_t* connection, xcb_get_property_reply_t* reply)
{
    if (!reply)
        return std::nullopt;
    const WindowManagerAtoms& atoms = windowManagerAtoms(connection);
    WindowManagerStates found;
    if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            found.maximisedVertically = found.maximisedVertically || states[i] == atoms.maximisedVertically;
            found.maximisedHorizontally = found.maximisedHorizontally || states[i] == atoms.maximisedHorizontally;
            found.fullScreen = found.fullScreen || states[i] == atoms.fullScreen;
        }
    }
    std::free(reply);
    return found;
}

// Waits for the reply to the request until the deadline (the server's
// answer is read by whichever thread reads the connection then); null when
// none came by then, or the server answered with an error.
template <typename Reply>
Reply* replyBy(xcb_connection_t* connection, unsigned int sequence, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection, sequence, &reply, &error)) {
            std::free(error);
            return static_cast<Reply*>(reply);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection)) {
            xcb_discard_reply(connection, sequence);
            return nullptr;
        }
        // Another thread may take the answer off the connection first: the
        // wait is short, and the reply is looked for again.
        pollfd readable {xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, int(std::min<std::int64_t>(left.count(), 1)));
    }
}

// The root window the window stands on: the screen's, where the display has
// one screen, as nearly all have; else asked of the server.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window, std::chrono::steady_clock::time_point deadline)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup && xcb_setup_roots_length(setup) == 1)
        return xcb_setup_roots_iterator(setup).data->root;
    auto* reply =
        replyBy<xcb_get_geometry_reply_t>(connection, xcb_get_geometry(connection, window).sequence, deadline);
    const xcb_window_t root = reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return root;
}

// The window's X id, where it is made on an X server.
std::optional<xcb_window_t> x11WindowOf(const QWindow* window)
{
    if (!x11Connection() || !window || !window->handle())
        return std::nullopt;
    return static_cast<xcb_window_t>(window->winId());
}

} // namespace

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

namespace {

// The questions of one reading of the window: its states, its size and its
// place on the root window.
struct ReadingAsked {
    xcb_get_property_cookie_t states;
    xcb_get_geometry_cookie_t size;
    xcb_translate_coordinates_cookie_t place;
};

ReadingAsked askReading(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root)
{
    return {askStates(connection, window), xcb_get_geometry(connection, window),
            xcb_translate_coordinates(connection, window, root, 0, 0)};
}

// The states and the geometry (in the server's pixels) the answers tell;
// none where one of them did not come by the deadline.
struct Reading {
    WindowManagerStates states;
    QRect geometry;

    bool operator==(const Reading&) const = default;
};

std::optional<Reading> readingOf(xcb_connection_t* connection, const ReadingAsked& asked,
                                 std::chrono::steady_clock::time_point deadline)
{
    const std::optional<WindowManagerStates> states =
        statesOf(connection, replyBy<xcb_get_property_reply_t>(connection, asked.states.sequence, deadline));
    auto* size = replyBy<xcb_get_geometry_reply_t>(connection, asked.size.sequence, deadline);
    auto* place = replyBy<xcb_translate_coordinates_reply_t>(connection, asked.place.sequence, deadline);
    std::optional<Reading> reading;
    if (states && size && place)
        reading = Reading {*states, QRect(place->dst_x, place->dst_y, size->width, size->height)};
    std::free(size);
    std::free(place);
    return reading;
}

} // namespace

std::optional<WindowOnServer> windowOnServer(const QWindow* window)
{
    const std::optional<xcb_window_t> id = x11WindowOf(window);
    if (!id)
        return std::nullopt;
    xcb_connection_t* connection = x11Connection();
    // A server that does not answer (stopped, or hung) leaves the question
    // open rather than the program waiting for ever, as a quit would.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerAnswerMs);
    const xcb_window_t root = rootOf(connection, *id, deadline);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    windowManagerAtoms(connection);
    // The window is read twice in one go: where both readings agree, the
    // states, the size and the place held together, and no change of the
    // window manager's came between the questions; where they differ, one
    // came, and the window is read again. The server is never grabbed for
    // it: a program stopped between a grab and its release (by a debugger,
    // or by SIGSTOP) would hold every other program of the desktop.
    for (;;) {
        const ReadingAsked first = askReading(connection, *id, root);
        const ReadingAsked second = askReading(connection, *id, root);
        xcb_flush(connection);
        const std::optional<Reading> before = readingOf(connection, first, deadline);
        const std::optional<Reading> after = readingOf(connection, second, deadline);
        if (!before || !after)
            return std::nullopt;
        if (*before == *after) {
            // Scaled as Qt scales the geometry the server tells it.
            return WindowOnServer {before->states, QHighDpi::fromNativeWindowGeometry(before->geometry, window)};
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
    }
}

std::optional<WindowManagerStates> windowManagerStatesOnServer(const QWindow* window)
{
    const std::optional<xcb_window_t> id = x11WindowOf(window);
    if (!id)
        return std::nullopt;
    xcb_connection_t* connection = x11Connection();
    return statesOf(connection, xcb_get_property_reply(connection, askStates(connection, *id), nullptr));
}

WindowManagerProperty changedWindowManagerProperty(const xcb_generic_event_t* event, const QWindow* window)
{
    constexpr uint8_t kSentByAClient = 0x80;
    if ((event->response_type & ~kSentByAClient) != XCB_PROPERTY_NOTIFY)
        return WindowManagerProperty::None;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window || change->window != window->winId())
        return WindowManagerProperty::None;
    const WindowManagerAtoms& atoms = windowManagerAtoms(connection);
    if (change->atom == atoms.state)
        return WindowManagerProperty::States;
    if (change->atom == atoms.frameExtents)
        return WindowManagerProperty::FrameExtents;
    return WindowManagerProperty::None;
}

WindowManagerState::WindowManagerState(QWidget* peer, Looks looks)
    : m_peer(peer)
    , m_looks(std::move(looks))
    , m_normalGeometry(NormalGeometry::steadyNow,
                       // Asked where the window system is an X server.
                       x11Connection() ? NormalGeometry::ServerStateReader(
                                             [peer]() -> std::optional<NormalGeometry::ServerState> {
                                                 const std::optional<WindowOnServer> moment =
                                                     windowOnServer(peer->windowHandle());
                                                 if (!moment)
                                                     return std::nullopt;
                                                 return NormalGeometry::ServerState {moment->states.fillsWidth(),
                                                                                     moment->states.fillsHeight(),
                                                                                     moment->geometry};
                                             })
                                       : NormalGeometry::ServerStateReader())
{
    m_serverLook = new QTimer(peer);
    m_serverLook->setSingleShot(true);
    QObject::connect(m_serverLook, &QTimer::timeout, peer, [this] {
        guarded([this] {
            m_normalGeometry.lookAtTheServer();
            scheduleServerLook();
            lookAgain();
        });
    });
}

bool WindowManagerState::inNormalState() const
{
    return !(m_peer->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
           !m_maximisedOnAnAxis && !tiledByCompositor(m_peer->windowHandle());
}

WindowManagerState::Hold WindowManagerState::hold()
{
    if (!inNormalState())
        return Hold::AnotherState;
    const QWindow* handle = m_peer->windowHandle();
    if (x11Connection() && handle && handle->handle()) {
        const std::optional<WindowOnServer> onServer = windowOnServer(handle);
        if (!onServer || onServer->states.any())
            return Hold::AnotherState;
        // Events about the window that the program has yet to handle: a
        // change under way, or one the program is behind with.
        if (onServer->geometry != m_peer->geometry())
            return Hold::ChangeUnderWay;
    }
    return m_normalGeometry.changeMayBeUnderWay() ? Hold::ChangeUnderWay : Hold::NormalState;
}

void WindowManagerState::geometryOrStateChanged()
{
    const QScreen* screen = m_peer->screen();
    const bool normal = inNormalState();
    m_normalGeometry.observe(m_peer->geometry(), m_peer->frameGeometry(), normal,
                             screen ? screen->availableGeometry() : QRect());
    scheduleServerLook();
    if (!normal) {
        m_inWindowManagersState = !(m_peer->windowState() & Qt::WindowMinimized);
    } else if (std::exchange(m_inWindowManagersState, false)) {
        // Given its normal state back, the window gets the geometry for it
        // from the window manager before the state or after it, at times in
        // steps (a move, then a size): it is looked at once the change is
        // through.
        m_backFromAState = true;
        m_lookAgain = true;
    }
    if (m_lookAgain)
        lookAgainSoon();
}

void WindowManagerState::propertyChanged(WindowManagerProperty property)
{
    if (property != WindowManagerProperty::States)
        return;
    const std::optional<WindowManagerStates> states = windowManagerStatesOnServer(m_peer->windowHandle());
    const bool maximised = states && (states->maximisedVertically || states->maximisedHorizontally);
    if (m_maximisedOnAnAxis == maximised)
        return;
    m_maximisedOnAnAxis = maximised;
    geometryOrStateChanged();
}

void WindowManagerState::setByProgram(const QRect& geometry, bool onScreen)
{
    m_normalGeometry.setByProgram(geometry, inNormalState(), onScreen);
    scheduleServerLook();
}

void WindowManagerState::leavingTheScreen()
{
    m_normalGeometry.leavingTheScreen();
    m_serverLook->stop();
}

void WindowManagerState::scheduleServerLook()
{
    const std::optional<std::int64_t> due = m_normalGeometry.msUntilNextLook();
    if (!due) {
        m_serverLook->stop();
        return;
    }
    m_serverLook->start(int(*due) + 1);
}

void WindowManagerState::lookAgainSoon()
{
    m_lookAgain = true;
    if (std::exchange(m_lookAgainQueued, true))
        return;
    // Once Qt has handled the whole batch of the window system's events.
    QMetaObject::invokeMethod(
        m_peer,
        [this] {
            m_lookAgainQueued = false;
            guarded([this] { lookAgain(); });
        },
        Qt::QueuedConnection);
}

// A look-again that finds the window in another state leaves it so (the
// window manager gives the normal state back later, and with it another
// look-again); one that finds a change under way waits until the size seen
// has stood, or for the window system's next event about the window. Back
// from a state of the window manager's, it waits until the geometry seen
// has stood, whatever its size: a restore comes in steps.
void WindowManagerState::lookAgain()
{
    if (!m_lookAgain || !m_looks.shownOnScreen())
        return;
    const auto over = [this] {
        m_lookAgain = false;
        return std::exchange(m_backFromAState, false);
    };
    Hold held = hold();
    if (held == Hold::NormalState && m_backFromAState && !m_normalGeometry.geometryHasStood())
        held = Hold::ChangeUnderWay;
    switch (held) {
    case Hold::AnotherState:
        over();
        m_looks.inAState();
        return;
    case Hold::ChangeUnderWay:
        return;
    case Hold::NormalState:
        break;
    }
    m_looks.through(over());
}

} // namespace platform
