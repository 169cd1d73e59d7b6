#pragma once

#include <QByteArray>

class QWindow;

namespace platform {

// What the program asks of a Wayland compositor itself, on the connection
// of Qt's Wayland platform, where Qt offers no way of its own. Everything
// here does nothing (and answers false) on another windowing system.

// Whether the program's windows are on a Wayland compositor (Qt's Wayland
// platform), not on an X server.
bool onWayland();

// Sends the requests Qt has queued for the compositor (a window hidden, a
// surface's last content) now, without waiting for the event loop: what
// follows may keep the event loop from running for a while.
void sendWaylandRequests();

// Asks the compositor to activate the window (bring it forward, give it the
// keyboard) with a token a launcher made for that (the xdg-activation
// protocol). False when it cannot be asked: no token, a compositor that
// does not offer the protocol, or a window that is not on the screen. The
// compositor may still refuse (a token it did not make, or too old).
bool activateWithToken(QWindow* window, const QByteArray& token);

// Whether the compositor has handled every activation asked so far (it has
// answered a round trip sent after each): from then on, what it chose to do
// with the window is done. True when none is pending, or the connection
// broke.
bool activationRequestsHandled();

// Whether the compositor has the window tiled, against an edge of the
// screen or of other windows (xdg-shell's tiled states, which sway gives
// every window it tiles): a size it imposes then, as it does a maximised
// one, where the window is neither maximised nor full screen for Qt. Qt
// keeps these states for its own title bars and passes them on to no
// program: they are read where it keeps them. False when they cannot be
// read (said once in the log).
bool tiledByCompositor(const QWindow* window);

} // namespace platform
