#pragma once

// GIF files through giflib, for the pictures that the resources folder keeps
// as GIF (the team flags). Qt reads GIF but does not write it.

#include <QImage>
#include <QString>

namespace artgen {

// Writes the image as a single-frame GIF89a. Pixels with alpha below 128
// become the transparent palette entry; a picture of at most 255 opaque
// colours keeps them exactly, a richer one is reduced to a fixed palette with
// error diffusion. Returns false and sets error on failure.
bool writeGif(const QImage& image, const QString& path, QString& error);

// Reads the first frame of a GIF file into an ARGB32 image (transparent
// pixels have alpha 0). Returns a null image and sets error on failure.
QImage readGif(const QString& path, QString& error);

} // namespace artgen
