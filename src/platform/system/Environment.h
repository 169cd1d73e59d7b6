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

// The same from a thread other than the one that may be writing to standard
// error: written by no stream and no lock, at once where standard error
// takes it within a moment, else not at all (a terminal that is stopped, a
// full pipe).
void printDiagnosticAtOnce(const QString& line);

// Ends the process at once with the status, after the line (when not empty;
// its line break is added) on standard error: from any thread, without Qt,
// and without the exit's clean-up, which would run the destructors of
// static objects while other threads still use them (a start that cannot go
// on, a display lost, a stop that cannot finish). The line is written as it
// is, by no stream and no lock that another thread may hold; the end comes
// within a second however standard error takes it (see boundTheEnd).
[[noreturn]] void endProcessSaying(const QByteArray& line, int exitStatus);
// From now on the process ends within a second with the status, whatever a
// step of its end waits for (a write to a terminal that is stopped or to a
// full pipe): for an end that has steps of its own before endProcessSaying.
// A bound once started is never put later: the first one holds.
void boundTheEnd(int exitStatus);
// The two halves of boundTheEnd, for an end that a signal's handler starts:
// what the bound ends the process with, set beforehand on an ordinary
// thread, and the start of the bound, which is async-signal-safe.
void prepareBoundedEnd(int exitStatus);
void startEndBound();

// A display's environment variable as a line names it: "DISPLAY=:1" (the
// value as a shell reads it back, shellWord: "DISPLAY='x y'"), or "DISPLAY
// is not set".
QString displayVariableText(const char* name);

} // namespace platform
