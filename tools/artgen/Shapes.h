#pragma once

// Palette and drawing helpers shared by every recipe, so that all pictures
// use the same colours, corner radii, highlights and shadows.

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace artgen {

namespace palette {
// Neutral greys of the light theme; the window background is grey 214.
inline const QColor window { 214, 214, 214 };
inline const QColor glyphTop { 0x5a, 0x61, 0x6b };
inline const QColor glyphBottom { 0x33, 0x38, 0x3f };
inline const QColor inkTop { 0x2e, 0x31, 0x36 };
inline const QColor inkBottom { 0x16, 0x18, 0x1b };
inline const QColor accentTop { 0x4a, 0x95, 0xff };
inline const QColor accentBottom { 0x1d, 0x62, 0xd8 };
inline const QColor accentBorder { 0x1a, 0x55, 0xb8 };
inline const QColor tintTop { 0xdc, 0xe9, 0xfb };
inline const QColor tintBottom { 0xbe, 0xd4, 0xf2 };
inline const QColor tintBorder { 0x7a, 0x98, 0xc6 };
inline const QColor greenTop { 0x45, 0xc4, 0x62 };
inline const QColor greenBottom { 0x1f, 0x93, 0x3d };
inline const QColor border { 0xa2, 0xa2, 0xa2 };
inline const QColor borderDark { 0x86, 0x86, 0x86 };
inline const QColor highlight { 255, 255, 255, 190 };
} // namespace palette

QColor withAlpha(QColor colour, int alpha);
QColor mix(const QColor& a, const QColor& b, qreal t);
QColor lighter(const QColor& colour, qreal amount); // towards white, 0..1
QColor darker(const QColor& colour, qreal amount);  // towards black, 0..1

QLinearGradient verticalGradient(qreal top, qreal bottom, const QColor& a, const QColor& b);

// Outline of a stroke as a fillable path.
QPainterPath strokeOutline(const QPainterPath& path, qreal width,
                           Qt::PenCapStyle cap = Qt::RoundCap, Qt::PenJoinStyle join = Qt::RoundJoin);

QPainterPath roundedRectPath(const QRectF& rect, qreal radius);
QPainterPath circlePath(const QPointF& centre, qreal radius);
QPainterPath polygonPath(std::initializer_list<QPointF> points);
// A regular polygon or star: points alternate between outer and inner radius
// when inner > 0; the first point looks up.
QPainterPath starPath(const QPointF& centre, int points, qreal outer, qreal inner, qreal rotationDeg = 0);
QPainterPath gearPath(const QPointF& centre, int teeth, qreal outer, qreal inner, qreal hole);

// How a glyph is coloured.
enum class Tone {
    Normal,   // graphite, for toolbars and bars
    Selected, // accent blue, the chosen page or a playing sound
    Ink,      // near black
    Green,    // done
    White,    // on coloured badges
};

// Fills a glyph with the tone's gradient over its bounds, with a 1-pixel
// light emboss below it so that it reads as engraved on a light bar.
void drawGlyph(QPainter& p, const QPainterPath& glyph, Tone tone, bool emboss = true);

// A soft round glow behind a glyph.
void drawGlow(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour);

} // namespace artgen
