#pragma once

namespace platform {

// On X, Qt gives a window its title through Xlib as well as through XCB
// (the WM_NAME property, in the locale's encoding). Xlib keeps a note of
// every request it sends until it sees that the server has handled it, and
// as Qt reads the connection through XCB, only a reply to a request of
// Xlib's own shows it that: a title changed again and again (at every page
// switch) would keep a note each time, for the whole run. Called after each
// such request: every so many, a round trip through Xlib lets it drop its
// notes. Elsewhere than on X it does nothing.
void xlibRequestSent();

} // namespace platform
