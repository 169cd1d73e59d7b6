#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// True when nobody can answer a dialog: the offscreen platform,
// VEREVU_NONINTERACTIVE=1, or a display that has gone (see
// setUserUnreachable). Dialogs then print a line to standard error and
// answer by themselves.
bool isNonInteractive();
// From now on nobody can answer a dialog: the connection to the display is
// gone, so a dialog could neither show nor end, or the program is being
// ended by a termination signal.
void setUserUnreachable();

// Writes one line to standard error at once (headless dialogs, diagnostics).
void printDiagnostic(const QString& line);

// Ends the process at once with the status, after the line (when not empty;
// its line break is added) on standard error and every output stream
// flushed: from any thread, without Qt, and without the exit's clean-up,
// which would run the destructors of static objects while other threads
// still use them (a start that cannot go on, a display lost).
[[noreturn]] void endProcessSaying(const QByteArray& line, int exitStatus);

// A display's environment variable as a line names it: "DISPLAY=:1" (the
// value as a shell reads it back, shellWord: "DISPLAY='x y'"), or "DISPLAY
// is not set".
QString displayVariableText(const char* name);

} // namespace platform
