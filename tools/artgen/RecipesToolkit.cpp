// Recipes of the toolkit's own pictures: the eight-state button strips, the
// switch, the menu indicators, the search field, the toolbar separator, the
// resize grip and the scroll views' inner shadows.

#include "Recipes.h"
#include "Shapes.h"

#include <QPainterPath>

#include <cmath>

namespace artgen {
namespace {

// The eight rows of every button strip: 1 normal, 2 disabled, 3 mouse over,
// 4 pressed, and 5 to 8 the same four with the button's value on.
struct ButtonState {
    bool on { false };
    bool disabled { false };
    bool hover { false };
    bool pressed { false };
};

ButtonState buttonState(int state)
{
    const int look = (state - 1) % 4;
    return { state >= 5, look == 1, look == 2, look == 3 };
}

// Everything that tells one button body from another.
struct BodyLook {
    qreal radius { 5 };
    QColor fillTop { Qt::transparent };
    QColor fillBottom { Qt::transparent };
    QColor borderTop { Qt::transparent };
    QColor borderBottom { Qt::transparent };
    QColor innerHighlight { Qt::transparent }; // 1-px light line inside the top edge
    QColor dropHighlight { Qt::transparent };  // 1-px light line under the body
    QColor innerShadow { Qt::transparent };    // pressed or recessed: dark inside the top edge
    QColor gloss { Qt::transparent };          // plastic: light upper half
    qreal opacity { 1 };
    qreal bottomInset { 1 };                   // room kept for the drop highlight

    bool visible() const
    {
        return fillTop.alpha() > 0 || fillBottom.alpha() > 0 || borderTop.alpha() > 0 || borderBottom.alpha() > 0;
    }
};

QPainterPath crescent(const QPainterPath& inner, qreal depth)
{
    return inner.subtracted(inner.translated(0, depth));
}

void drawBody(QPainter& p, const QRectF& body, const BodyLook& look)
{
    if (!look.visible())
        return;
    p.save();
    p.setOpacity(look.opacity);
    p.setPen(Qt::NoPen);
    const qreal r = look.radius;
    const QPainterPath outer = roundedRectPath(body, r);
    const QPainterPath inner = roundedRectPath(body.adjusted(1, 1, -1, -1), qMax<qreal>(0, r - 1));

    if (look.dropHighlight.alpha() > 0) {
        p.setBrush(look.dropHighlight);
        p.drawPath(outer.translated(0, 1).subtracted(outer));
    }
    p.setBrush(verticalGradient(body.top(), body.bottom(), look.borderTop, look.borderBottom));
    p.drawPath(outer.subtracted(inner));
    p.setBrush(verticalGradient(body.top() + 1, body.bottom() - 1, look.fillTop, look.fillBottom));
    p.drawPath(inner);

    if (look.gloss.alpha() > 0) {
        const QRectF in = inner.boundingRect();
        QPainterPath upper;
        upper.addRoundedRect(QRectF(in.left() + 0.5, in.top() + 0.5, in.width() - 1, in.height() * 0.5),
                             qMax<qreal>(0, r - 1.5), qMax<qreal>(0, r - 1.5));
        p.setBrush(verticalGradient(in.top(), in.top() + in.height() * 0.5, look.gloss,
                                    withAlpha(look.gloss, look.gloss.alpha() / 4)));
        p.drawPath(upper.intersected(inner));
    }
    if (look.innerShadow.alpha() > 0) {
        const QRectF in = inner.boundingRect();
        p.setBrush(verticalGradient(in.top(), in.top() + 3, look.innerShadow, withAlpha(look.innerShadow, 0)));
        p.drawPath(crescent(inner, 3));
    }
    if (look.innerHighlight.alpha() > 0) {
        p.setBrush(look.innerHighlight);
        p.drawPath(crescent(inner, 1));
    }
    p.restore();
}

// Looks of a rounded push button: white when off, a soft blue tint when on.
BodyLook pushLook(const ButtonState& s, qreal radius)
{
    BodyLook look;
    look.radius = radius;
    look.dropHighlight = QColor(255, 255, 255, 130);
    if (!s.on) {
        look.fillTop = QColor(0xff, 0xff, 0xff);
        look.fillBottom = QColor(0xeb, 0xeb, 0xeb);
        look.borderTop = QColor(0xad, 0xad, 0xad);
        look.borderBottom = QColor(0x8e, 0x8e, 0x8e);
        look.innerHighlight = QColor(255, 255, 255, 210);
        if (s.hover) {
            look.fillBottom = QColor(0xf2, 0xf5, 0xfa);
            look.borderTop = QColor(0x92, 0xa8, 0xc8);
            look.borderBottom = QColor(0x74, 0x8d, 0xb2);
        }
        if (s.pressed) {
            look.fillTop = QColor(0xd3, 0xd3, 0xd3);
            look.fillBottom = QColor(0xe3, 0xe3, 0xe3);
            look.borderTop = QColor(0x8a, 0x8a, 0x8a);
            look.borderBottom = QColor(0x7a, 0x7a, 0x7a);
            look.innerHighlight = Qt::transparent;
            look.innerShadow = QColor(0, 0, 0, 50);
        }
    } else {
        look.fillTop = palette::tintTop;
        look.fillBottom = palette::tintBottom;
        look.borderTop = palette::tintBorder;
        look.borderBottom = darker(palette::tintBorder, 0.15);
        look.innerShadow = QColor(20, 50, 100, 40);
        if (s.hover) {
            look.fillTop = lighter(palette::tintTop, 0.35);
            look.fillBottom = lighter(palette::tintBottom, 0.3);
        }
        if (s.pressed) {
            look.fillTop = darker(palette::tintBottom, 0.08);
            look.fillBottom = palette::tintBottom;
            look.innerShadow = QColor(20, 50, 100, 75);
        }
    }
    if (s.disabled)
        look.opacity = 0.5;
    return look;
}

// Glossy capsule.
BodyLook plasticLook(const ButtonState& s, qreal radius)
{
    BodyLook look = pushLook(s, radius);
    look.innerHighlight = Qt::transparent;
    look.gloss = QColor(255, 255, 255, s.pressed ? 90 : 160);
    if (!s.on) {
        look.fillTop = s.pressed ? QColor(0xcf, 0xcf, 0xcf) : QColor(0xf6, 0xf6, 0xf6);
        look.fillBottom = s.pressed ? QColor(0xe0, 0xe0, 0xe0) : QColor(0xd9, 0xd9, 0xd9);
    } else {
        look.fillTop = s.pressed ? QColor(0x86, 0xb2, 0xee) : QColor(0xb5, 0xd3, 0xfa);
        look.fillBottom = s.pressed ? QColor(0x5d, 0x97, 0xe6) : QColor(0x6d, 0xa6, 0xf0);
        if (s.hover) {
            look.fillTop = lighter(look.fillTop, 0.25);
            look.fillBottom = lighter(look.fillBottom, 0.15);
        }
        look.borderTop = QColor(0x4e, 0x80, 0xc4);
        look.borderBottom = QColor(0x38, 0x66, 0xa6);
        look.innerShadow = Qt::transparent;
    }
    return look;
}

// Recessed label of a pane bar: almost bare when off, a raised white pill when on.
BodyLook labelLook(const ButtonState& s)
{
    BodyLook look;
    look.radius = 8;
    if (!s.on) {
        const int fill = s.pressed ? 42 : s.hover ? 22 : 10;
        look.fillTop = QColor(0, 0, 0, fill);
        look.fillBottom = QColor(0, 0, 0, fill);
        look.borderTop = QColor(0, 0, 0, s.pressed ? 60 : 22);
        look.borderBottom = QColor(0, 0, 0, s.pressed ? 50 : 18);
        look.dropHighlight = QColor(255, 255, 255, 110);
        if (s.pressed)
            look.innerShadow = QColor(0, 0, 0, 45);
    } else {
        look.fillTop = s.pressed ? QColor(0xe4, 0xe4, 0xe4) : QColor(0xff, 0xff, 0xff);
        look.fillBottom = s.pressed ? QColor(0xee, 0xee, 0xee) : s.hover ? QColor(0xfb, 0xfb, 0xfb) : QColor(0xf1, 0xf1, 0xf1);
        look.borderTop = QColor(0, 0, 0, 55);
        look.borderBottom = QColor(0, 0, 0, 85);
        look.dropHighlight = QColor(0, 0, 0, 22);
        if (s.pressed)
            look.innerShadow = QColor(0, 0, 0, 30);
    }
    if (s.disabled)
        look.opacity = 0.45;
    return look;
}

BodyLook embossedLook(const ButtonState& s)
{
    BodyLook look = pushLook(s, 4);
    if (!s.on && !s.pressed) {
        look.fillTop = QColor(0xff, 0xff, 0xff);
        look.fillBottom = QColor(0xf7, 0xf7, 0xf7);
    }
    look.borderTop = withAlpha(QColor(0, 0, 0), 60);
    look.borderBottom = withAlpha(QColor(0, 0, 0), 85);
    if (s.on) {
        look.borderTop = withAlpha(palette::accentBorder, 110);
        look.borderBottom = withAlpha(palette::accentBorder, 140);
    }
    look.dropHighlight = QColor(255, 255, 255, 230);
    return look;
}

// Toolbar buttons: bare when idle, a recessed well for the chosen page.
BodyLook toolbarLook(const ButtonState& s)
{
    BodyLook look;
    look.radius = 5;
    if (!s.on) {
        if (s.hover) {
            look.fillTop = QColor(255, 255, 255, 120);
            look.fillBottom = QColor(255, 255, 255, 60);
            look.borderTop = QColor(0, 0, 0, 28);
            look.borderBottom = QColor(0, 0, 0, 40);
            look.dropHighlight = QColor(255, 255, 255, 90);
        } else if (s.pressed) {
            look.fillTop = QColor(0, 0, 0, 42);
            look.fillBottom = QColor(0, 0, 0, 26);
            look.borderTop = QColor(0, 0, 0, 60);
            look.borderBottom = QColor(0, 0, 0, 40);
            look.innerShadow = QColor(0, 0, 0, 45);
            look.dropHighlight = QColor(255, 255, 255, 140);
        }
    } else {
        const int base = s.pressed ? 46 : s.hover ? 18 : 28;
        look.fillTop = QColor(0, 0, 0, base);
        look.fillBottom = QColor(0, 0, 0, base * 2 / 3);
        look.borderTop = QColor(0, 0, 0, 62);
        look.borderBottom = QColor(0, 0, 0, 34);
        look.innerShadow = QColor(0, 0, 0, 50);
        look.dropHighlight = QColor(255, 255, 255, 150);
    }
    if (s.disabled)
        look.opacity = 0.45;
    return look;
}

// The second toolbar theme: flat, square-ish, accent tint for the chosen item.
BodyLook gnomeLook(const ButtonState& s)
{
    BodyLook look;
    look.radius = 3;
    look.bottomInset = 0;
    if (!s.on) {
        if (s.hover) {
            look.fillTop = QColor(255, 255, 255, 165);
            look.fillBottom = QColor(255, 255, 255, 120);
            look.borderTop = look.borderBottom = QColor(0, 0, 0, 50);
        } else if (s.pressed) {
            look.fillTop = look.fillBottom = QColor(0, 0, 0, 40);
            look.borderTop = look.borderBottom = QColor(0, 0, 0, 75);
            look.innerShadow = QColor(0, 0, 0, 40);
        }
    } else {
        const int alpha = s.pressed ? 95 : s.hover ? 45 : 62;
        look.fillTop = withAlpha(palette::accentTop, alpha);
        look.fillBottom = withAlpha(palette::accentBottom, alpha);
        look.borderTop = look.borderBottom = withAlpha(palette::accentBorder, 150);
    }
    if (s.disabled)
        look.opacity = 0.45;
    return look;
}

BodyLook lookForShape(const QString& shape, const ButtonState& s, qreal height)
{
    if (shape == QStringLiteral("plastic"))
        return plasticLook(s, (height - 1) / 2);
    if (shape == QStringLiteral("label"))
        return labelLook(s);
    if (shape == QStringLiteral("squared"))
        return pushLook(s, 2.5);
    if (shape == QStringLiteral("actionbar")) {
        BodyLook look = pushLook(s, 0);
        look.innerHighlight = s.pressed ? QColor(Qt::transparent) : QColor(255, 255, 255, 230);
        return look;
    }
    if (shape == QStringLiteral("embossed"))
        return embossedLook(s);
    if (shape == QStringLiteral("toolbar"))
        return toolbarLook(s);
    if (shape == QStringLiteral("gnome"))
        return gnomeLook(s);
    return pushLook(s, 5); // "round" and "popup"
}

// A vertical divider between a button's menu part and the rest: a dark line
// with a light line beside it.
void drawDivider(QPainter& p, qreal x, qreal top, qreal bottom, const BodyLook& look, bool lightOnRight)
{
    if (!look.visible())
        return;
    p.save();
    p.setOpacity(look.opacity);
    QColor dark = look.borderTop.alpha() > 0 ? look.borderTop : QColor(0, 0, 0, 60);
    dark.setAlpha(qMin(255, dark.alpha() * 3 / 4));
    p.fillRect(QRectF(x, top, 1, bottom - top), dark);
    p.fillRect(QRectF(lightOnRight ? x + 1 : x - 1, top, 1, bottom - top), QColor(255, 255, 255, 120));
    p.restore();
}

// button-strip: columns left cap, centre, right cap, left menu cap, right menu cap.
void buttonStrip(QPainter& p, const DrawContext& c)
{
    const QString shape = c.recipe().text(QStringLiteral("shape"), QStringLiteral("round"));
    const ButtonState s = buttonState(c.state);
    const BodyLook look = lookForShape(shape, s, c.height());
    const qreal h = c.height();
    const qreal top = shape == QStringLiteral("toolbar") ? 1 : 0;
    const qreal bodyH = h - top - look.bottomInset;

    const qreal plainW = c.columnWidth(0) + c.columnWidth(1) + c.columnWidth(2);
    // Plain button: left cap, centre, right cap.
    p.save();
    p.setClipRect(QRectF(0, 0, plainW, h));
    drawBody(p, QRectF(0, top, plainW, bodyH), look);
    if (shape == QStringLiteral("popup")) {
        // The right cap holds the arrows of a pop-up button: a shaded end
        // behind them, set apart by a divider.
        const qreal x = c.columnStart(2);
        p.save();
        p.setClipRect(QRectF(x, 0, c.columnWidth(2), h));
        p.setOpacity(look.opacity);
        QPainterPath inner = roundedRectPath(QRectF(0, top, plainW, bodyH).adjusted(1, 1, -1, -1), look.radius - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(verticalGradient(top, top + bodyH, QColor(0, 0, 0, 6), QColor(0, 0, 0, 26)));
        p.drawPath(inner);
        p.restore();
        drawDivider(p, x, top + 1, top + bodyH - 1, look, true);
    }
    p.restore();

    // Left menu cap: the left end of a button whose menu part is on the left.
    const qreal lmW = c.columnWidth(3);
    if (lmW > 0) {
        const qreal x = c.columnStart(3);
        p.save();
        p.setClipRect(QRectF(x, 0, lmW, h));
        drawBody(p, QRectF(x, top, lmW + 2 * look.radius + 4, bodyH), look);
        drawDivider(p, x + lmW - 1, top + 1, top + bodyH - 1, look, false);
        p.restore();
    }
    // Right menu cap: the right end of a button whose menu part is on the right.
    const qreal rmW = c.columnWidth(4);
    if (rmW > 0) {
        const qreal x = c.columnStart(4);
        const qreal extra = 2 * look.radius + 4;
        p.save();
        p.setClipRect(QRectF(x, 0, rmW, h));
        drawBody(p, QRectF(x - extra, top, rmW + extra, bodyH), look);
        drawDivider(p, x, top + 1, top + bodyH - 1, look, true);
        p.restore();
    }
}

// switch-strip: an on/off switch whose knob sits in the left cap when off
// and in the right cap when on; the centre stretches with the control.
void switchStrip(QPainter& p, const DrawContext& c)
{
    const ButtonState s = buttonState(c.state);
    const qreal w = c.width();
    const qreal h = c.height();
    p.save();
    p.setOpacity(s.disabled ? 0.5 : 1.0);
    p.setPen(Qt::NoPen);

    const QRectF track(0.5, 0.5, w - 1, h - 2);
    const qreal r = track.height() / 2;
    const QPainterPath outer = roundedRectPath(track, r);
    const QPainterPath inner = roundedRectPath(track.adjusted(1, 1, -1, -1), r - 1);
    // light line under the track
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawPath(outer.translated(0, 1).subtracted(outer));
    if (!s.on) {
        p.setBrush(verticalGradient(track.top(), track.bottom(), QColor(0x98, 0x98, 0x98), QColor(0xa8, 0xa8, 0xa8)));
        p.drawPath(outer.subtracted(inner));
        p.setBrush(verticalGradient(track.top(), track.bottom(), QColor(0xcf, 0xcf, 0xcf), QColor(0xe6, 0xe6, 0xe6)));
        p.drawPath(inner);
    } else {
        p.setBrush(verticalGradient(track.top(), track.bottom(), palette::accentBorder, darker(palette::accentBorder, 0.1)));
        p.drawPath(outer.subtracted(inner));
        p.setBrush(verticalGradient(track.top(), track.bottom(), palette::accentBottom, palette::accentTop));
        p.drawPath(inner);
    }
    // inner shadow of the track
    p.setBrush(verticalGradient(track.top() + 1, track.top() + 4, QColor(0, 0, 0, 55), QColor(0, 0, 0, 0)));
    p.drawPath(crescent(inner, 3));

    // knob
    const qreal d = h - 4;
    const qreal knobX = s.on ? w - 2 - d : 2;
    const QRectF knob(knobX, 1.5, d, d);
    p.setBrush(QColor(0, 0, 0, 40)); // soft shadow
    p.drawEllipse(knob.translated(0, 1));
    QColor rim = s.hover ? QColor(0x6f, 0x8f, 0xc0) : QColor(0x8c, 0x8c, 0x8c);
    p.setBrush(verticalGradient(knob.top(), knob.bottom(), lighter(rim, 0.2), rim));
    p.drawEllipse(knob);
    const QColor faceTop = s.pressed ? QColor(0xe0, 0xe0, 0xe0) : QColor(0xff, 0xff, 0xff);
    const QColor faceBottom = s.pressed ? QColor(0xd2, 0xd2, 0xd2) : QColor(0xec, 0xec, 0xec);
    p.setBrush(verticalGradient(knob.top(), knob.bottom(), faceTop, faceBottom));
    p.drawEllipse(knob.adjusted(1, 1, -1, -1));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPath(crescent(circlePath(knob.center(), d / 2 - 1), 1));
    p.restore();
}

// menu-indicator: six rows, a normal and a dimmed look for each of three
// sizes. The arrows sit on whole pixels so that their bases stay sharp.
void menuIndicator(QPainter& p, const DrawContext& c)
{
    const int row = c.state - 1;
    const int size = row / 2;
    const bool dimmed = row % 2 == 1;
    const QString direction = c.recipe().text(QStringLiteral("direction"), QStringLiteral("down"));
    const qreal mid = c.width() / 2;             // across the arrow's base
    const qreal midY = c.height() / 2 - 0.5;     // the row's middle, leaving a row for the emboss
    const qreal half = 2.5 + size;               // bases 5, 7 and 9 pixels wide
    const qreal depth = 3 + size;                // 3, 4 and 5 pixels deep
    const qreal start = std::floor(midY - depth / 2 + 0.5);

    auto triangle = [](QPointF tip, QPointF a, QPointF b) { return polygonPath({ tip, a, b }); };
    QPainterPath glyph;
    if (direction == QStringLiteral("down"))
        glyph = triangle({ mid, start + depth }, { mid - half, start }, { mid + half, start });
    else if (direction == QStringLiteral("up"))
        glyph = triangle({ mid, start }, { mid - half, start + depth }, { mid + half, start + depth });
    else if (direction == QStringLiteral("right") || direction == QStringLiteral("left")) {
        const qreal across = midY; // vertical middle of the base
        const qreal from = std::floor(mid - depth / 2 + 0.5);
        glyph = direction == QStringLiteral("right")
                    ? triangle({ from + depth, across }, { from, across - half }, { from, across + half })
                    : triangle({ from, across }, { from + depth, across - half }, { from + depth, across + half });
    } else { // double: up above down, one row apart
        const qreal d = 2 + size;
        const qreal hw = 1.5 + size;
        const qreal split = std::floor(midY);
        glyph = triangle({ mid, split - d }, { mid - hw - 0.5, split }, { mid + hw + 0.5, split });
        glyph.addPath(triangle({ mid, split + 1 + d }, { mid - hw - 0.5, split + 1 }, { mid + hw + 0.5, split + 1 }));
    }
    p.save();
    if (dimmed)
        p.setOpacity(0.4);
    // the light line under a double arrow would fill the gap between its halves
    drawGlyph(p, glyph, Tone::Ink, !dimmed && direction != QStringLiteral("double"));
    p.restore();
}

QPainterPath magnifier(const QPointF& centre, qreal radius, qreal ring)
{
    QPainterPath lens = circlePath(centre, radius).subtracted(circlePath(centre, radius - ring));
    QPainterPath handle;
    const qreal k = 0.7071;
    handle.moveTo(centre + QPointF(radius * k, radius * k));
    handle.lineTo(centre + QPointF((radius + 3.6) * k * 1.05, (radius + 3.6) * k * 1.05));
    return lens.united(strokeOutline(handle, 1.9, Qt::RoundCap));
}

// search-field: rows as high as the field (active, then inactive); columns
// plain left cap, left cap with menu mark, centre, right cap with clear mark,
// plain right cap.
void searchField(QPainter& p, const DrawContext& c)
{
    const bool active = c.state == 1;
    const qreal h = c.height();
    const qreal w = c.width();
    const QRectF body(0.5, 0.5, 0, h - 1.5);
    const qreal r = body.height() / 2;
    const QColor borderTop = active ? QColor(0x8c, 0x8c, 0x8c) : QColor(0xb4, 0xb4, 0xb4);
    const QColor borderBottom = active ? QColor(0xa8, 0xa8, 0xa8) : QColor(0xc6, 0xc6, 0xc6);

    // Draws the field's capsule from x0 to x1, clipped to one band.
    auto capsule = [&](qreal bandX, qreal bandW, qreal x0, qreal x1) {
        p.save();
        p.setClipRect(QRectF(bandX, 0, bandW, h));
        p.setPen(Qt::NoPen);
        const QRectF rect(x0, body.top(), x1 - x0, body.height());
        const QPainterPath outer = roundedRectPath(rect, r);
        const QPainterPath inner = roundedRectPath(rect.adjusted(1, 1, -1, -1), r - 1);
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawPath(outer.translated(0, 1).subtracted(outer));
        p.setBrush(verticalGradient(rect.top(), rect.bottom(), borderTop, borderBottom));
        p.drawPath(outer.subtracted(inner));
        p.setBrush(Qt::white);
        p.drawPath(inner);
        p.setBrush(verticalGradient(rect.top() + 1, rect.top() + 3, QColor(0, 0, 0, active ? 30 : 16), QColor(0, 0, 0, 0)));
        p.drawPath(crescent(inner, 2));
        p.restore();
    };
    const qreal far = 60;
    const qreal x1 = c.columnStart(1), x2 = c.columnStart(2), x3 = c.columnStart(3), x4 = c.columnStart(4);
    capsule(0, c.columnWidth(0), 0, far);
    capsule(x1, c.columnWidth(1), x1, x1 + far);
    capsule(x2, c.columnWidth(2), x2 - far, x2 + c.columnWidth(2) + far);
    capsule(x3, c.columnWidth(3), x3 - far, x3 + c.columnWidth(3) - 0.5);
    capsule(x4, c.columnWidth(4), x4 - far, w - 0.5);

    p.save();
    if (!active)
        p.setOpacity(0.55);
    const qreal cy = h / 2 - 0.5;
    drawGlyph(p, magnifier(QPointF(11.5, cy - 1.2), 4.2, 1.5), Tone::Normal, false);
    drawGlyph(p, magnifier(QPointF(x1 + 10, cy - 1.2), 4.2, 1.5), Tone::Normal, false);
    drawGlyph(p, polygonPath({ { x1 + 16.5, cy + 1 }, { x1 + 21.5, cy + 1 }, { x1 + 19, cy + 4 } }), Tone::Normal, false);

    // clear mark: a grey disc with a white cross
    const QPointF centre(x3 + 9, cy + 0.5);
    QPainterPath cross;
    cross.moveTo(centre + QPointF(-2.6, -2.6));
    cross.lineTo(centre + QPointF(2.6, 2.6));
    cross.moveTo(centre + QPointF(2.6, -2.6));
    cross.lineTo(centre + QPointF(-2.6, 2.6));
    const QPainterPath disc = circlePath(centre, 6.5).subtracted(strokeOutline(cross, 1.6, Qt::RoundCap));
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(centre.y() - 6.5, centre.y() + 6.5, QColor(0xa6, 0xa9, 0xae), QColor(0x86, 0x89, 0x8f)));
    p.drawPath(disc);
    p.restore();
}

// toolbar-separator: two rows (active, inactive), a dark line beside a light
// one that fade out at both ends.
void toolbarSeparator(QPainter& p, const DrawContext& c)
{
    const bool active = c.state == 1;
    const qreal h = c.height();
    auto fade = [&](const QColor& colour) {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, withAlpha(colour, 0));
        g.setColorAt(0.25, colour);
        g.setColorAt(0.75, colour);
        g.setColorAt(1, withAlpha(colour, 0));
        return g;
    };
    p.fillRect(QRectF(0, 0, 1, h), fade(QColor(0, 0, 0, active ? 70 : 35)));
    p.fillRect(QRectF(1, 0, 1, h), fade(QColor(255, 255, 255, active ? 200 : 130)));
}

// resize-grip: three diagonal ridges in the bottom-right corner.
void resizeGrip(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    p.save();
    for (int i = 0; i < 3; ++i) {
        const qreal o = 3 + i * 4;
        p.setPen(QPen(QColor(0, 0, 0, 90), 1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w - o, h - 1.5), QPointF(w - 1.5, h - o));
        p.setPen(QPen(QColor(255, 255, 255, 200), 1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w - o + 1, h - 1.5), QPointF(w - 1.5, h - o + 1));
    }
    p.restore();
}

// inner-shadow: a shadow that is darkest at one edge and fades across the
// picture; the whole width is the same so any part may be stretched.
void innerShadow(QPainter& p, const DrawContext& c)
{
    const bool fromTop = c.recipe().text(QStringLiteral("edge"), QStringLiteral("top")) == QStringLiteral("top");
    const qreal h = c.height();
    const int strength = int(c.recipe().number(QStringLiteral("alpha"), 80));
    QLinearGradient g(0, fromTop ? 0 : h, 0, fromTop ? h : 0);
    g.setColorAt(0, QColor(0, 0, 0, strength));
    g.setColorAt(0.35, QColor(0, 0, 0, strength * 2 / 5));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, c.width(), h), g);
}

} // namespace

void registerToolkitRecipes(QMap<QString, RecipeFunction>& registry)
{
    registry.insert(QStringLiteral("button-strip"), &buttonStrip);
    registry.insert(QStringLiteral("switch-strip"), &switchStrip);
    registry.insert(QStringLiteral("menu-indicator"), &menuIndicator);
    registry.insert(QStringLiteral("search-field"), &searchField);
    registry.insert(QStringLiteral("toolbar-separator"), &toolbarSeparator);
    registry.insert(QStringLiteral("resize-grip"), &resizeGrip);
    registry.insert(QStringLiteral("inner-shadow"), &innerShadow);
}

} // namespace artgen
