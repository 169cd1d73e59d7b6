#pragma once

#include <functional>

class QColor;
class QPainter;
class QRect;
class QRectF;

namespace platform {

// Qt's raster engine hands a translucent fill (or any fill clipped to more
// than a rectangle) or a scaled image that covers 96 device rows or more to
// its thread pool in pieces and waits for them: on
// a double-resolution screen most fills and pictures are that tall, and the
// handing over costs more CPU than the drawing. These draw such an area in
// bands of fewer rows, each on the calling thread, with the very same pixels
// (each row is drawn on its own); areas under a rotation or a fractional
// scale are drawn whole.
void fillInBands(QPainter& painter, const QRect& area, const QColor& color);
// Draws (a drawing confined to the area, in the painter's coordinates) once
// per band, clipped to it.
void drawInBands(QPainter& painter, const QRectF& area, const std::function<void()>& draw);

} // namespace platform
