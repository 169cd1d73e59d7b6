/*
 * Supplies the colour arithmetic, path shapes and painting helpers from which pictures are
 * composed. The path functions only build geometry, centred or placed in the caller's coordinates,
 * and leave filling to the caller. drawGlyph and drawGlow do paint, and they wrap their changes in
 * save and restore so that the caller's pen and brush survive.
 */
#include "Shapes.h"

#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>

namespace artgen {

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Blends all four channels, alpha included: t = 0 gives a, t = 1 gives b, and 100 towards 200 at
// 0.25 gives 125. Keep t within 0..1, since a channel pushed outside 0..255 makes the QColor
// invalid.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

QColor lighter(const QColor& colour, qreal amount)
{
    // The white end takes the colour's own alpha, so blending changes the brightness but not the
    // transparency.
    return mix(colour, QColor(255, 255, 255, colour.alpha()), amount);
}

QColor darker(const QColor& colour, qreal amount)
{
    return mix(colour, QColor(0, 0, 0, colour.alpha()), amount);
}

// top and bottom are positions in the painter's coordinates, not fractions of the shape. Beyond
// them the end colours simply continue.
QLinearGradient verticalGradient(qreal top, qreal bottom, const QColor& a, const QColor& b)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    return gradient;
}

QPainterPath strokeOutline(const QPainterPath& path, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    // Merges overlapping pieces of the stroke, so the result has no crossing edges when it is
    // filled or combined with other paths.
    return stroker.createStroke(path).simplified();
}

QPainterPath roundedRectPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath circlePath(const QPointF& centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath starPath(const QPointF& centre, int points, qreal outer, qreal inner, qreal rotationDeg)
{
    QPainterPath path;
    const int corners = inner > 0 ? points * 2 : points;
    for (int i = 0; i < corners; ++i) {
        const qreal radius = (inner > 0 && i % 2 == 1) ? inner : outer;
        // Angles grow clockwise because y points down, and -90 degrees puts the first corner on
        // top. Five points with an inner radius give 10 corners 36 degrees apart, the odd ones on
        // the inner radius; with inner = 0 there are 5 corners, 72 degrees apart.
        const qreal angle = (rotationDeg - 90.0 + 360.0 * i / corners) * M_PI / 180.0;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// With 8 teeth a step is 45 degrees: the foot of a tooth spans 27, its top 16.2, and 18 remain for
// the gap. Each tooth ends half a step past its middle, exactly where the next begins, so only the
// first needs a moveTo. A hole of 0 or less leaves the gear solid.
QPainterPath gearPath(const QPointF& centre, int teeth, qreal outer, qreal inner, qreal hole)
{
    // Each tooth is a trapezoid: flat top on the outer radius, wider foot on the inner.
    QPainterPath path;
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step - M_PI / 2;
        const qreal footHalf = step * 0.30;
        const qreal topHalf = step * 0.18;
        auto at = [&](qreal angle, qreal radius) {
            return QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        };
        if (i == 0)
            path.moveTo(at(a - step / 2, inner));
        path.lineTo(at(a - footHalf, inner));
        path.lineTo(at(a - topHalf, outer));
        path.lineTo(at(a + topHalf, outer));
        path.lineTo(at(a + footHalf, inner));
        path.lineTo(at(a + step / 2, inner));
    }
    path.closeSubpath();
    if (hole > 0)
        path = path.subtracted(circlePath(centre, hole));
    return path.simplified();
}

namespace {

// A new Tone needs its own case here, otherwise drawGlyph would go on with the invalid colours it
// default-constructed.
void toneColours(Tone tone, QColor& top, QColor& bottom)
{
    switch (tone) {
    case Tone::Normal:
        top = palette::glyphTop;
        bottom = palette::glyphBottom;
        return;
    case Tone::Selected:
        top = palette::accentTop;
        bottom = palette::accentBottom;
        return;
    case Tone::Ink:
        top = palette::inkTop;
        bottom = palette::inkBottom;
        return;
    case Tone::Green:
        top = palette::greenTop;
        bottom = palette::greenBottom;
        return;
    case Tone::White:
        top = QColor(255, 255, 255);
        bottom = QColor(236, 240, 245);
        return;
    }
}

} // namespace

void drawGlyph(QPainter& p, const QPainterPath& glyph, Tone tone, bool emboss)
{
    // The gradient runs over the glyph's own height, so small and large glyphs both show the full
    // range from top to bottom colour.
    const QRectF bounds = glyph.boundingRect();
    QColor top, bottom;
    toneColours(tone, top, bottom);
    p.save();
    p.setPen(Qt::NoPen);
    // The shifted copy must be painted first: the glyph then covers it except for the edge that
    // shows one unit lower.
    if (emboss) {
        if (tone == Tone::White) {
            // White glyphs sit on coloured badges: a faint dark shadow above them.
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawPath(glyph.translated(0, 1));
        } else {
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawPath(glyph.translated(0, 1));
        }
    }
    p.setBrush(verticalGradient(bounds.top(), bounds.bottom(), top, bottom));
    p.drawPath(glyph);
    p.restore();
}

void drawGlow(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, colour);
    // Falls to half the alpha just past the middle and to nothing at the rim: 200 becomes 100 at
    // 0.55, then 0.
    glow.setColorAt(0.55, withAlpha(colour, colour.alpha() / 2));
    glow.setColorAt(1, withAlpha(colour, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

} // namespace artgen
