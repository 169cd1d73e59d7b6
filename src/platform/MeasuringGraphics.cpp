#include "platform/MeasuringGraphics.h"

#include <QFontMetricsF>

#include <cmath>

namespace platform {

// The same measures as PainterGraphics, so that a layout measured here
// matches the paint.
int MeasuringGraphics::textHeight() const
{
    const QFontMetricsF metrics(currentFont());
    return static_cast<int>(std::ceil(metrics.height()));
}

int MeasuringGraphics::textAscent() const
{
    const QFontMetricsF metrics(currentFont());
    return static_cast<int>(std::ceil(metrics.ascent()));
}

double MeasuringGraphics::stringWidth(const QString& text) const
{
    const QFontMetricsF metrics(currentFont());
    return metrics.horizontalAdvance(text);
}

std::unique_ptr<Graphics> MeasuringGraphics::clip(int, int, int width, int height)
{
    auto child = std::make_unique<MeasuringGraphics>(width, height);
    copyStateTo(*child);
    return child;
}

} // namespace platform
