#pragma once

#include <QString>

#include <functional>

namespace platform {

// Qt's X11 platform ends the process with exit(1) as soon as its connection
// to the X server breaks (the server ended, the session logged out), and its
// Wayland platform with _exit(1) as soon as its connection to the compositor
// does (the compositor crashed, restarted or was ended): no window closes
// and the event loop never returns. Xlib, which Qt sends some requests
// through, ends it with exit(1) too, its own lines going to the log instead
// of standard error.
//
// From the Qt application's creation (watchDisplayFromStart, called by
// Application before it makes the Qt application) until the handler is
// installed, such a loss ends the start with "message: Unable to start: the
// connection to the display was lost (WAYLAND_DISPLAY=...)" on standard
// error and status 1.
void watchDisplayFromStart();

// Xlib's handler of a broken connection is one for the whole process, and
// Qt's X11 platform sets its own as it connects to the X server (one that
// says so in a warning, which the watch above hears, before it ends the
// process): the program's own takes its place once, when called first
// after the Qt application is made (by Application, else by the first of
// the calls here that finds the Qt application made). Xlib's own lines then
// go to the log, and the process ends as the watch says, never by an exit
// that runs the destructors of static objects on another thread than the
// main one.
void watchXlibConnection();

// While the program runs, the handler runs when the connection breaks, once,
// on the main thread, when Qt says that the connection broke (just before
// its exit, every object of the program alive; where Qt says it on a thread
// of its own, that thread waits for the main one to run it), or else from
// the exit itself; no event is delivered any more, and dialogs answer by
// themselves from then on (see setUserUnreachable). It may run at any exit()
// while it is installed, so it checks that its program is still running.
// The handler may end the process itself (endProcessAfterDisplayLoss).
void installDisplayLossHandler(std::function<void()> handler);

// The run is over, with this status: the handler is taken back, and a loss
// from now on (or one that a thread of Qt waited on while the main thread
// finished the run) ends the process at once with that status, after the
// line "verevu2014: <line>" when the line is not empty.
void endDisplayLossWatch(int exitStatus, const QString& line);

// Ends the process now, with standard error flushed: for a handler that has
// kept everything (a quit that the loss found under way, finished).
[[noreturn]] void endProcessAfterDisplayLoss(int exitStatus);

} // namespace platform
