#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// Rows first to last (exclusive) of an image of the size, whose memory
// starts at bits, drawn from the source scaled bilinearly: each pixel's
// centre mapped onto the source as the painter maps it for a smooth
// drawImage over the whole image, the pixels at the edges repeated. The
// source is a 32-bit image, opaque (RGB32) or premultiplied; the rows get
// its format. Returns false, drawing nothing, where this scale does not
// apply (another format, a source narrower than two pixels or wider or
// taller than 32767, a build without SIMD), for the caller to draw them
// with a painter.
//
// Each source row needed is interpolated across once into a row of the
// target's width, and each target row is the blend of two such rows: an
// enlargement reads every source row once or twice, where the painter
// interpolates both ways for every target pixel.
bool scaleRowsBilinear(const QImage& source, uchar* bits, qsizetype bytesPerLine, QSize size, int first, int last);

} // namespace platform
