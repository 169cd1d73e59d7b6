#pragma once

// A window manager whose every step the test takes, on an X server that has
// no other (tests/support/x11-session with X11_SESSION_WM=none). It maps the
// windows the application shows and tells the frame it would draw around
// them (told as the standard has it, not drawn: the windows stay children
// of the root), and it moves, sizes and changes the state of a window only
// when the test tells it to, in the order the test gives: the size of a
// maximise before its state (icewm, xfwm4), the state first (openbox,
// metacity, mutter), or steps (fluxbox), with the gap between two steps held
// open as long as the test likes. A request of the application's to move or
// size its window is kept for the test to read, with the state the window
// manager held the window in then, and carried out only while that is the
// normal state, as a window manager does. Its events are handled on the
// application's event loop, as the application's own are.

#include <QMargins>
#include <QRect>

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace testsupport::x11 {

class ScriptedWindowManager {
public:
    // Takes the window manager's place on the X server the application is
    // connected to, with the desktop's free area and the frame given.
    ScriptedWindowManager(const QRect& freeArea, const QMargins& frame);
    ~ScriptedWindowManager();
    ScriptedWindowManager(const ScriptedWindowManager&) = delete;
    ScriptedWindowManager& operator=(const ScriptedWindowManager&) = delete;

    // Whether it took the place (no other window manager runs).
    bool running() const { return m_running; }

    // A request of the application's to move or size a window: the area it
    // asked for (what it did not ask for keeps the window's), and the states
    // the window manager held the window in then (none: the normal state).
    struct Request {
        QRect asked;
        std::vector<std::string> states;
    };
    // Those that came since the last forgetRequests().
    const std::vector<Request>& requests();
    void forgetRequests() { m_requests.clear(); }

    // The test's steps, each on the server when it returns: the window's
    // own area (without the frame) in root coordinates; its states by their
    // names in _NET_WM_STATE (none: the normal state).
    void moveAndSize(xcb_window_t window, const QRect& area);
    void setStates(xcb_window_t window, const std::vector<std::string>& states);
    // The window's area on the server now.
    QRect areaOf(xcb_window_t window);

private:
    void handleEvents();
    void handle(const xcb_generic_event_t* event);
    QRect areaOnServer(xcb_window_t window);
    xcb_atom_t atom(const char* name);
    // Waits until the server has handled every request sent so far.
    void sync();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_check = XCB_WINDOW_NONE;
    QMargins m_frame;
    bool m_running = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Request> m_requests;
    // The states the window manager holds each window in.
    std::map<xcb_window_t, std::vector<std::string>> m_states;
};

} // namespace testsupport::x11
