#pragma once

#include "Description.h"

#include <QImage>
#include <QString>

namespace artgen {

// Every picture file is written at 72 dots per inch, also the twins: the
// program marks a twin as a double-resolution picture when it uses it.
inline constexpr int kDotsPerMeter72Dpi = 2835;

// Draws the picture at the given scale (1 for the normal file, 2 for its
// twin). Returns a null image when the recipe is unknown.
QImage renderPicture(const PictureDescription& picture, int scale);

// Writes a PNG, or a JPEG for ".jpg" names, at 72 dpi; a GIF for ".gif"
// names, its colours first brought down to a palette of its own.
bool writePicture(const QImage& image, const QString& path, QString& error);

// The image with at most maxColours opaque colours: unchanged when it has no
// more, else with every channel rounded to the finest step that fits.
QImage reduceColours(const QImage& image, int maxColours);

// Draws and writes the picture and its twin into the folder.
bool generatePicture(const PictureDescription& picture, const QString& folder, QString& error);

} // namespace artgen
