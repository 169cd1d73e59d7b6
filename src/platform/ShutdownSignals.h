#pragma once

#include <functional>

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call of the handler on the main
// event loop (through a self-pipe), so the program can shut down normally:
// also from within a dialog's event loop, which the signal ends first (see
// abandonDialogs). SIGINT and SIGHUP stay ignored where the process was
// started with them ignored (nohup, a shell's background job).
void installShutdownSignalHandler(std::function<void()> handler);

// Qt's X11 platform ends the process with exit(1) as soon as its connection
// to the X server breaks (the server ended, the session logged out), and its
// Wayland platform with _exit(1) as soon as its connection to the compositor
// does (the compositor crashed, restarted or was ended): no window closes
// and the event loop never returns. The handler runs then, once, on the main
// thread, when Qt says that the connection broke (just before its exit,
// every object of the program alive; where Qt says it on a thread of its
// own, that thread waits for the main one to run it), or else from the exit
// itself; no event is delivered any more, and dialogs answer by themselves
// from then on (see setUserUnreachable). It may run at any exit() while it
// is installed, so it checks that its program is still running. An empty
// handler takes it back.
void installDisplayLossHandler(std::function<void()> handler);

} // namespace platform
