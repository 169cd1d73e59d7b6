#pragma once

#include "Description.h"

#include <QString>

namespace artgen {

// Lays out every picture of the list, read back from the resources folder,
// on one sheet: the normal file and its twin (or the normal file enlarged
// twice when it has none) on a light and on a dark checkerboard, with the
// states of a strip set apart. When only is not empty, just the pictures of
// that group or whose names begin with it; every panel enlarged magnify times (without smoothing) for a
// close look. Needs a QGuiApplication for the labels.
bool writeContactSheet(const DescriptionList& list, const QString& resourcesDir, const QString& outPath,
                       const QString& only, int magnify, QString& error);

} // namespace artgen
