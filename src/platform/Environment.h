#pragma once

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

// A display's environment variable as a line names it: "DISPLAY=:1" (the
// value escaped as untrusted text is), or "DISPLAY is not set".
QString displayVariableText(const char* name);

} // namespace platform
