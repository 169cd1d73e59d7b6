#pragma once

#include <functional>

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call of the handler on the main
// event loop (through a self-pipe), so the program can shut down normally.
void installShutdownSignalHandler(std::function<void()> handler);

} // namespace platform
