#pragma once

#include <functional>

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call of the handler on the main
// event loop (through a self-pipe), so the program can shut down normally:
// also from within a dialog's event loop, which the signal ends first (see
// setShutdownSignalFirstStep). SIGINT and SIGHUP stay ignored where the
// process was started with them ignored (nohup, a shell's background job).
//
// A stop cannot hang: the watch of StopWatch.h starts with the first
// handler.
void installShutdownSignalHandler(std::function<void()> handler);
// What a termination signal does first, before the handler: plugged in by the
// application object, which gives up the dialogs that are open then
// (abandonDialogs); nothing until then.
void setShutdownSignalFirstStep(std::function<void()> step);
// Whether the signal (SIGTERM, SIGINT or SIGHUP) ends this run: false for
// one that the process was started with ignored, and for every one before
// the first handler.
bool shutdownSignalActs(int signal);

} // namespace platform
