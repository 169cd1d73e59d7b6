#pragma once

namespace platform {

// Two things Qt keeps for good each time a window is made or named, which a
// long session would pile up (watched from the first call on, for the
// application's whole life):
//
// - On X, Qt names a window through Xlib as well as through XCB (WM_NAME, in
//   the locale's encoding, when it makes the window and at each new title).
//   Xlib keeps a note of every request it sends until it sees that the
//   server has handled it, and as Qt reads the connection through XCB, only
//   a reply to a request of Xlib's own shows it that: every title changed
//   (at each page switch) and every menu or dialog shown would leave a note.
//   At those moments, when the span of requests Xlib has not seen handled
//   has grown long, a round trip through Xlib lets it drop its notes.
//
// - Qt links the focus window to the application's tracking of the focused
//   object when the window gets the focus, and unlinks it when another
//   window gets it; a window whose surface goes while it has the focus (a
//   menu, closed) loses it without being unlinked, and a menu kept for its
//   next showing gains one more link at each. A window's link goes with its
//   surface.
void watchWindowSystemLeftovers();

} // namespace platform
