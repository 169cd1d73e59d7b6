#pragma once

#include <QString>

namespace platform {

// Makes room for the web engine under the limits on this process's
// resources that the engine needs room under: the stack, the open files,
// the data, the processes and threads of the user, the address space, the
// size of a file (ulimit -s, -n, -d, -u, -v, -f). Called before anything of
// the engine or its OpenGL driver loads: under too small a limit either ends
// the whole program from inside (a failed check of the engine, an exception
// no one catches, a crash in the graphics driver) or leaves the page empty,
// or gone, without a word of why. The processes the engine starts have this
// process's limits.
//
// A soft limit below what the engine needs is raised to the need where the
// hard limit allows it, as programs that need many files do as they start.
// Where a hard limit does not allow it: why the engine cannot show pages,
// in words that name each such limit and what the engine needs under it, in
// the unit ulimit takes ("web pages cannot be shown under a limit of 40 open
// files: the web engine needs ... (ulimit -n ...)"). Empty when every limit
// leaves the engine its room (raised or not).
QString makeRoomForWebEngine();

// Once the engine runs: makes room for another page under the open-file
// and file-size limits, which a user may have lowered on the running program
// since (each page opens files of its own in the program, and the engine
// ends the whole program where one is refused; each page has the program
// grow files of shared memory for it, and its page process ends where one
// cannot grow), as makeRoomForWebEngine does; empty when it has its room,
// else why not, in the same words.
QString makeRoomForAnotherPage();

} // namespace platform
