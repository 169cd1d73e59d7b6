#pragma once

#include <QString>

namespace artgen {

// Draws a still of the main window's pages (calendar, match detail, options)
// from the generated pictures, cut and stretched the way the toolkit cuts
// them, so that the artwork can be judged together as the user will see it.
// Uses made-up texts and plain coloured flags. When outPath holds "%1",
// each page goes to its own file with %1 replaced by its number, enlarged
// magnify times for a close look. Needs a QGuiApplication.
bool writeMockup(const QString& resourcesDir, const QString& outPath, int magnify, QString& error);

} // namespace artgen
