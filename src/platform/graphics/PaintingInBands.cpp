#include "platform/graphics/PaintingInBands.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The band in the painter's coordinates: 64 device rows (fewer than the 96
// from which the raster engine shares the work out), or 0 when the painter
// maps its rows other than by a whole scale.
constexpr int kBandDeviceRows = 64;
constexpr int kSharedFromDeviceRows = 96;

int bandRows(const QPainter& painter)
{
    const QTransform& transform = painter.deviceTransform();
    const qreal scale = transform.m22();
    if (transform.type() > QTransform::TxScale || scale < 1 || scale != std::floor(scale) ||
        transform.dy() != std::floor(transform.dy()))
        return 0;
    return std::max(1, int(kBandDeviceRows / scale));
}

} // namespace

void fillInBands(QPainter& painter, const QRect& area, const QColor& color)
{
    const int band = bandRows(painter);
    if (band == 0 || area.height() * painter.deviceTransform().m22() < kSharedFromDeviceRows) {
        painter.fillRect(area, color);
        return;
    }
    for (int y = area.top(); y <= area.bottom(); y += band)
        painter.fillRect(QRect(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y)), color);
}

void drawInBands(QPainter& painter, const QRectF& area, const std::function<void()>& draw)
{
    const int band = bandRows(painter);
    if (band == 0 || area.height() * painter.deviceTransform().m22() < kSharedFromDeviceRows ||
        area.top() != std::floor(area.top())) {
        draw();
        return;
    }
    const int top = int(area.top());
    const int bottom = int(std::ceil(area.bottom()));
    for (int y = top; y < bottom; y += band) {
        painter.save();
        painter.setClipRect(QRect(int(std::floor(area.left())), y, int(std::ceil(area.right())) - int(std::floor(area.left())),
                                  std::min(band, bottom - y)),
                            Qt::IntersectClip);
        draw();
        painter.restore();
    }
}

} // namespace platform
