#pragma once

#include <QString>

namespace platform {

// True when nobody can answer a dialog: the offscreen platform, or
// VEREVU_NONINTERACTIVE=1. Dialogs then print a line to standard error and
// answer by themselves.
bool isNonInteractive();

// Writes one line to standard error at once (headless dialogs, diagnostics).
void printDiagnostic(const QString& line);

} // namespace platform
