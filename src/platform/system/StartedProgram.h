#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Keeps the environment as it is now as the one the program was started
// with, for the programs it starts, the signals it ignores and blocks, and
// its limits (ulimit): only the first call in a process counts, made as the
// application object is made, before a library changes them inside the
// process (the web engine sets variables of its graphics driver, takes its
// switches from there, ignores SIGPIPE and raises the open-file limit; the
// program raises the soft limits the web engine needs). Kept without what the launcher handed to this start
// alone, which the toolkit takes out of the process as it starts or which
// serves this start once (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN,
// WAYLAND_SOCKET).
void keepStartEnvironment();

// Starts a program (an absolute path) with the arguments and lets it run on
// its own, after this one ends too, as if started from where the program was
// started: with the environment, the signals and the soft limits kept by
// keepStartEnvironment (the current ones when none were kept; a limit
// lowered on the running program since, the lower one; the hard limits as
// they are now), with standard input, output and error and no other
// file of the program open (the web engine's files, its shared memory and
// its connections to its processes, which would keep the engine's processes
// alive while the started program runs), and in a session of its own, out of
// reach of a terminal's signals to the program. Empty when it started, else
// why not in the system's words (the program missing, or one the system would
// not run).
QString startProgram(const QString& program, const QStringList& arguments);

} // namespace platform
