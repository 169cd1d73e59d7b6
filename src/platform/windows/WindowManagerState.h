#pragma once

#include "platform/windows/NormalGeometry.h"

#include <QRect>

#include <functional>
#include <optional>

#include <xcb/xcb.h>

class QTimer;
class QWidget;
class QWindow;

namespace platform {

// What the X window manager holds a top-level window in, as the X server
// has it: the states of _NET_WM_STATE that size the window, and where the
// window stands. The program handles the window manager's events late when
// it is short of the processor, and Qt takes a window's size from the event
// that changed it but its place from the server as it handles that event:
// what the program has seen may be a place of one moment with a size of
// another. The server, asked, tells one moment.

// The connection to the X server; null on another windowing system.
xcb_connection_t* x11Connection();

// The states of the window manager's that size the window, as the window's
// _NET_WM_STATE names them. The window manager sets it on the program's own
// window, not on the frame it puts around it; a window manager that sets
// none (xfwm4's tiling, any window manager before it manages the window)
// holds the window in its normal state.
struct WindowManagerStates {
    bool maximisedVertically = false;
    bool maximisedHorizontally = false;
    bool fullScreen = false;

    // The axes across which the state makes the window as large as the area.
    bool fillsWidth() const { return maximisedHorizontally || fullScreen; }
    bool fillsHeight() const { return maximisedVertically || fullScreen; }
    bool any() const { return fillsWidth() || fillsHeight(); }
    bool operator==(const WindowManagerStates&) const = default;
};

// One moment of the X server's state of the window: its states and where
// it stands then (its place on the screen and its size, without the frame,
// in Qt's coordinates: the server's pixels scaled as Qt scales them).
struct WindowOnServer {
    WindowManagerStates states;
    QRect geometry;
};

// Asks the server for the window's states and geometry, all of one moment:
// read twice in one go until both readings agree, so that no change of the
// window manager's came between the questions (the server is not grabbed for
// it). None elsewhere than on X11, for a window not made yet, and
// when the server does not answer (the window gone), or not within
// kServerAnswerMs (a server stopped or hung: a quit does not wait for it).
std::optional<WindowOnServer> windowOnServer(const QWindow* window);
// Far longer than a server takes to answer, even over a network.
inline constexpr int kServerAnswerMs = 1000;

// The window's states alone, as the server holds them now; none as above.
std::optional<WindowManagerStates> windowManagerStatesOnServer(const QWindow* window);

// Which of the window manager's properties of the window an X event tells a
// change of: its states, the frame it draws around the window (which Qt
// reads anew when next asked, once it has handled the event), or neither.
enum class WindowManagerProperty { None, States, FrameExtents };
WindowManagerProperty changedWindowManagerProperty(const xcb_generic_event_t* event, const QWindow* window);

// Follows what the window manager holds one top-level window in: the state
// (as Qt tells it, and maximised on one axis, which Qt does not tell), the
// window's normal geometry, and whether the window manager is through with
// a change of it. The window moves or sizes itself of its own accord only
// once it is, in a look-again: after a restore, once the frame is told while
// a place awaits it, on a new screen.
class WindowManagerState {
public:
    // What the window does as it looks again at itself.
    struct Looks {
        // Whether the windowing system shows the window.
        std::function<bool()> shownOnScreen;
        // The window manager holds a state of its own (maximised, full
        // screen, tiled, minimised): the window stays as it has it.
        std::function<void()> inAState;
        // The window manager holds the normal state and is through with its
        // change; whether the window came back from a state of its own.
        std::function<void(bool restored)> through;
    };
    // The peer is the window's top-level widget (it parents the timers).
    WindowManagerState(QWidget* peer, Looks looks);
    WindowManagerState(const WindowManagerState&) = delete;
    WindowManagerState& operator=(const WindowManagerState&) = delete;

    // Neither maximised (on both axes or on one), full screen, tiled by a
    // Wayland compositor nor minimised.
    bool inNormalState() const;
    // What the window manager holds the window in, as far as the program
    // can tell now: its normal state, with no change of its own under way
    // (on X11 the server holds the normal state, the program has handled
    // every change of the window's place and size the server has, and the
    // size seen last is no step of a change whose state is still to come:
    // see NormalGeometry); a state of its own (maximised, full screen,
    // tiled, minimised); or a change still under way. The program moves or
    // sizes the window of its own accord only in the first.
    enum class Hold { NormalState, AnotherState, ChangeUnderWay };
    Hold hold();

    // The window system moved or sized the window or changed its state.
    void geometryOrStateChanged();
    // An X event about one of the window manager's properties of the
    // window; whether the window must look again at its frame is the
    // window's to say (FrameExtents).
    void propertyChanged(WindowManagerProperty property);
    // A place and size the program gave the window (the whole window).
    void setByProgram(const QRect& geometry, bool onScreen);
    // The normal geometry the window will have, placed while the window
    // manager holds another state.
    void setNormal(const QRect& geometry) { m_normalGeometry.setNormal(geometry); }
    // The window is about to be taken off the screen (hidden, closed).
    void leavingTheScreen();
    // The whole window's normal geometry (see NormalGeometry): as the
    // server holds it, or as far as the program has seen.
    QRect normalGeometry() { return m_normalGeometry.value(); }
    QRect normalGeometryAsSeen() const { return m_normalGeometry.valueAsSeen(); }

    // Looks at the window again once the window manager is through with
    // its change, after Qt has handled the events at hand: at once where it
    // is; otherwise when the size seen has stood or the window system's
    // next event about the window comes.
    void lookAgainSoon();

private:
    void lookAgain();
    // Asks the server again about the normal geometry's candidate when its
    // time is up (see NormalGeometry::msUntilNextLook), and looks again then.
    void scheduleServerLook();

    QWidget* m_peer;
    Looks m_looks;
    NormalGeometry m_normalGeometry;
    // The X window manager has the window maximised on an axis.
    bool m_maximisedOnAnAxis = false;
    // The window is in a state of the window manager's (maximised, full
    // screen, tiled).
    bool m_inWindowManagersState = false;
    // A look-again is awaited (once the window manager's change is
    // through), after the window came back from such a state; one is
    // queued.
    bool m_lookAgain = false;
    bool m_backFromAState = false;
    bool m_lookAgainQueued = false;
    QTimer* m_serverLook = nullptr;
};

} // namespace platform
