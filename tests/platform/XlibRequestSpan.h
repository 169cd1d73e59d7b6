#pragma once

// Xlib's view of its own connection, kept apart from the tests' code: its
// header's macros (Expose, KeyPress, None, ...) clash with Qt's names.
namespace testsupport {

// The requests from the last that Xlib knows the server has handled to the
// next it will send on the application's X connection: Xlib keeps a note of
// each request of its own in that span. 0 without an X connection.
unsigned long xlibRequestsNotSeenHandled();

} // namespace testsupport
