// Recipes of the pictures that the content views draw around the tournament
// data: the pitch backdrop, the flag overlay, the two glosses, the score
// boxes, the ball and the event-detail marks.

#include "Recipes.h"
#include "Shapes.h"

#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace artgen {
namespace {

// backdrop: a floodlit pitch seen from above, darkened towards the corners
// so that the translucent rows and white texts drawn over it stay readable.
void backdrop(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    p.save();
    p.setPen(Qt::NoPen);

    QLinearGradient grass(0, 0, 0, h);
    grass.setColorAt(0, QColor(0x1c, 0x55, 0x2c));
    grass.setColorAt(0.5, QColor(0x2a, 0x72, 0x38));
    grass.setColorAt(1, QColor(0x17, 0x49, 0x25));
    p.fillRect(QRectF(0, 0, w, h), grass);

    // mowing stripes across the pitch
    const int stripes = 14;
    const qreal stripeW = w / stripes;
    for (int i = 0; i < stripes; i += 2)
        p.fillRect(QRectF(i * stripeW, 0, stripeW, h), QColor(255, 255, 255, 11));

    // grass grain: a fixed seed keeps the picture the same on every build
    QRandomGenerator random(2014);
    for (int i = 0; i < int(w * h / 90); ++i) {
        const qreal x = random.bounded(w);
        const qreal y = random.bounded(h);
        const bool light = random.bounded(2) == 0;
        p.fillRect(QRectF(x, y, 1.5, 3.5), light ? QColor(255, 255, 255, 7) : QColor(0, 0, 0, 10));
    }

    // pitch markings
    const QColor line(255, 255, 255, 60);
    QPen pen(line, 4);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal m = h * 0.08;
    const QRectF field(m * 1.5, m, w - 3 * m, h - 2 * m);
    p.drawRect(field);
    p.drawLine(QPointF(w / 2, field.top()), QPointF(w / 2, field.bottom()));
    const qreal circle = h * 0.16;
    p.drawEllipse(QPointF(w / 2, h / 2), circle, circle);
    p.setBrush(line);
    p.drawEllipse(QPointF(w / 2, h / 2), 6, 6);
    p.setBrush(Qt::NoBrush);
    const qreal boxH = field.height() * 0.56;
    const qreal boxW = field.width() * 0.14;
    const qreal goalH = field.height() * 0.26;
    const qreal goalW = field.width() * 0.05;
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const qreal x = left ? field.left() : field.right();
        const qreal dir = left ? 1 : -1;
        p.drawRect(QRectF(left ? x : x - boxW, h / 2 - boxH / 2, boxW, boxH));
        p.drawRect(QRectF(left ? x : x - goalW, h / 2 - goalH / 2, goalW, goalH));
        const QPointF spot(x + dir * boxW * 0.72, h / 2);
        p.setBrush(line);
        p.drawEllipse(spot, 4, 4);
        p.setBrush(Qt::NoBrush);
        // the arc at the edge of the penalty area: only its part outside the area
        const QRectF arc(spot.x() - circle, spot.y() - circle, 2 * circle, 2 * circle);
        const qreal inside = boxW * 0.28 / circle;
        const qreal span = inside < 1 ? 2 * std::acos(inside) * 180 / M_PI : 0;
        p.drawArc(arc, int(((left ? 0 : 180) - span / 2) * 16), int(span * 16));
    }
    p.setPen(Qt::NoPen);

    // floodlight glows from the top corners and a soft one over the centre
    auto glow = [&](QPointF centre, qreal radius, int alpha) {
        QRadialGradient g(centre, radius);
        g.setColorAt(0, QColor(255, 250, 225, alpha));
        g.setColorAt(1, QColor(255, 250, 225, 0));
        p.setBrush(g);
        p.drawEllipse(centre, radius, radius);
    };
    glow(QPointF(w * 0.12, -h * 0.1), h * 0.9, 55);
    glow(QPointF(w * 0.88, -h * 0.1), h * 0.9, 55);
    glow(QPointF(w * 0.5, h * 0.45), h * 0.6, 22);

    // vignette
    QRadialGradient vignette(QPointF(w / 2, h / 2), std::hypot(w, h) / 2);
    vignette.setColorAt(0, QColor(0, 0, 0, 0));
    vignette.setColorAt(0.55, QColor(0, 0, 0, 25));
    vignette.setColorAt(1, QColor(0, 0, 0, 150));
    p.setBrush(vignette);
    p.drawRect(QRectF(0, 0, w, h));
    p.restore();
}

// flag-overlay: laid over a flag one pixel larger on every side: a thin dark
// frame, a light rim just inside it and a gloss over the upper half.
void flagOverlay(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    p.save();
    p.setPen(Qt::NoPen);
    const QRectF outer(0, 0, w, h);
    const QRectF flag = outer.adjusted(1, 1, -1, -1);
    QPainterPath frame;
    frame.addRect(outer);
    frame.addRect(flag);
    frame.setFillRule(Qt::OddEvenFill);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(frame);

    QPainterPath rim;
    rim.addRect(flag);
    rim.addRect(flag.adjusted(1, 1, -1, -1));
    rim.setFillRule(Qt::OddEvenFill);
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawPath(rim);

    QLinearGradient shine(0, flag.top(), 0, flag.bottom());
    shine.setColorAt(0, QColor(255, 255, 255, 95));
    shine.setColorAt(0.48, QColor(255, 255, 255, 30));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    shine.setColorAt(1, QColor(0, 0, 0, 40));
    p.setBrush(shine);
    p.drawRect(flag.adjusted(1, 1, -1, -1));
    p.restore();
}

// band-gloss: stretched over a coloured header band: a bright top line, a
// light upper half, and a slightly darker foot.
void bandGloss(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(255, 255, 255, 120));
    g.setColorAt(1.0 / h, QColor(255, 255, 255, 80));
    g.setColorAt(0.5, QColor(255, 255, 255, 26));
    g.setColorAt(0.52, QColor(255, 255, 255, 0));
    g.setColorAt(0.9, QColor(0, 0, 0, 24));
    g.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(QRectF(0, 0, w, h), g);
}

// box-gloss: stretched over a match-number box: a curved sheen over its
// upper part, a light left edge and a shaded right edge.
void boxGloss(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath sheen;
    sheen.moveTo(0, 0);
    sheen.lineTo(w, 0);
    sheen.lineTo(w, h * 0.34);
    sheen.quadTo(w * 0.5, h * 0.5, 0, h * 0.44);
    sheen.closeSubpath();
    p.setBrush(verticalGradient(0, h * 0.5, QColor(255, 255, 255, 95), QColor(255, 255, 255, 18)));
    p.drawPath(sheen);
    p.setBrush(verticalGradient(h * 0.5, h, QColor(0, 0, 0, 0), QColor(0, 0, 0, 45)));
    p.drawRect(QRectF(0, h * 0.5, w, h * 0.5));
    p.fillRect(QRectF(0, 0, 1, h), QColor(255, 255, 255, 60));
    p.fillRect(QRectF(w - 1, 0, 1, h), QColor(0, 0, 0, 70));
    p.restore();
}

// score-box: a bright box behind a score ("on") or the empty slot of a score
// still to come ("off"); both have the same outline and size.
void scoreBox(QPainter& p, const DrawContext& c)
{
    const bool on = c.recipe().text(QStringLiteral("look"), QStringLiteral("on")) == QStringLiteral("on");
    const qreal w = c.width();
    const qreal h = c.height();
    const QRectF box(0.5, 0.5, w - 1, h - 2);
    const qreal r = 4;
    const QPainterPath outer = roundedRectPath(box, r);
    const QPainterPath inner = roundedRectPath(box.adjusted(1, 1, -1, -1), r - 1);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, on ? 90 : 50)); // shadow below
    p.drawPath(outer.translated(0, 1.5).subtracted(outer));
    if (on) {
        p.setBrush(verticalGradient(box.top(), box.bottom(), QColor(0x5e, 0x63, 0x6b), QColor(0x3a, 0x3e, 0x44)));
        p.drawPath(outer.subtracted(inner));
        p.setBrush(verticalGradient(box.top(), box.bottom(), QColor(0xff, 0xff, 0xff), QColor(0xdd, 0xe1, 0xe7)));
        p.drawPath(inner);
        // soft sheen on the upper half
        const QRectF in = inner.boundingRect();
        p.setBrush(verticalGradient(in.top(), in.center().y(), QColor(255, 255, 255, 160), QColor(255, 255, 255, 0)));
        p.drawPath(inner.intersected(roundedRectPath(QRectF(in.left(), in.top(), in.width(), in.height() / 2), r - 1)));
        p.setBrush(verticalGradient(in.center().y(), in.bottom(), QColor(0, 0, 0, 0), QColor(0, 0, 0, 14)));
        p.drawRect(QRectF(in.left(), in.center().y(), in.width(), in.height() / 2).intersected(in));
    } else {
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawPath(outer.subtracted(inner));
        p.setBrush(verticalGradient(box.top(), box.bottom(), QColor(255, 255, 255, 40), QColor(255, 255, 255, 14)));
        p.drawPath(inner);
        p.setBrush(verticalGradient(box.top() + 1, box.top() + 4, QColor(0, 0, 0, 60), QColor(0, 0, 0, 0)));
        p.drawPath(inner.subtracted(inner.translated(0, 3)));
    }
    p.restore();
}

// soccer-ball: a shaded white ball with black patches and seams.
void soccerBall(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    const QPointF centre(w / 2, h / 2 - 1);
    const qreal R = qMin(w, h) / 2 - 2;
    p.save();
    p.setPen(Qt::NoPen);
    // shadow on the ground
    QRadialGradient ground(QPointF(centre.x(), centre.y() + R * 0.96), R * 0.8);
    ground.setColorAt(0, QColor(0, 0, 0, 70));
    ground.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(ground);
    p.save();
    p.translate(centre.x(), centre.y() + R * 0.96);
    p.scale(1, 0.25);
    p.drawEllipse(QPointF(0, 0), R * 0.8, R * 0.8);
    p.restore();

    const QPainterPath ball = circlePath(centre, R);
    QRadialGradient body(centre + QPointF(-R * 0.35, -R * 0.4), R * 1.5);
    body.setColorAt(0, QColor(0xff, 0xff, 0xff));
    body.setColorAt(0.55, QColor(0xe8, 0xea, 0xee));
    body.setColorAt(1, QColor(0xa4, 0xa9, 0xb2));
    p.setBrush(body);
    p.drawPath(ball);

    p.setClipPath(ball);
    const QColor patchTop(0x3a, 0x3e, 0x45);
    const QColor patchBottom(0x12, 0x14, 0x18);
    // the central pentagon and five around it, pushed outwards so that the
    // sphere's edge cuts them
    QPainterPath patches = starPath(centre, 5, R * 0.33, 0);
    for (int i = 0; i < 5; ++i) {
        const qreal angle = (-90.0 + 36.0 + 72.0 * i) * M_PI / 180.0;
        const QPointF at(centre.x() + R * 0.98 * std::cos(angle), centre.y() + R * 0.98 * std::sin(angle));
        patches.addPath(starPath(at, 5, R * 0.36, 0, 36 + 72 * i));
    }
    QPainterPath seams;
    for (int i = 0; i < 5; ++i) {
        const qreal a = (-90.0 + 72.0 * i) * M_PI / 180.0;
        const QPointF from(centre.x() + R * 0.33 * std::cos(a), centre.y() + R * 0.33 * std::sin(a));
        const QPointF to(centre.x() + R * 0.68 * std::cos(a), centre.y() + R * 0.68 * std::sin(a));
        seams.moveTo(from);
        seams.lineTo(to);
    }
    p.setBrush(QColor(0x55, 0x5b, 0x66, 190));
    p.drawPath(strokeOutline(seams, R * 0.05));
    p.setBrush(verticalGradient(centre.y() - R, centre.y() + R, patchTop, patchBottom));
    p.drawPath(patches);

    // highlight and rim light
    QRadialGradient shine(centre + QPointF(-R * 0.38, -R * 0.45), R * 0.55);
    shine.setColorAt(0, QColor(255, 255, 255, 170));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawPath(ball);
    p.setClipping(false);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawPath(circlePath(centre, R + 0.8).subtracted(ball));
    p.restore();
}

// detail-mark: a small accent disc with a white "play" sign, ringed in white
// so that it stands out on the dark rows of the event list.
void detailMark(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    const QPointF centre(w / 2, h / 2);
    const qreal R = qMin(w, h) / 2 - 0.5;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPath(circlePath(centre, R));
    p.setBrush(verticalGradient(centre.y() - R, centre.y() + R, palette::accentTop, palette::accentBottom));
    p.drawPath(circlePath(centre, R - 1));
    const qreal t = R * 0.42;
    const QPainterPath play = polygonPath({ centre + QPointF(-t * 0.7, -t), centre + QPointF(t * 1.05, 0),
                                            centre + QPointF(-t * 0.7, t) });
    p.setBrush(Qt::white);
    p.drawPath(play);
    p.restore();
}

} // namespace

void registerViewRecipes(QMap<QString, RecipeFunction>& registry)
{
    registry.insert(QStringLiteral("backdrop"), &backdrop);
    registry.insert(QStringLiteral("flag-overlay"), &flagOverlay);
    registry.insert(QStringLiteral("band-gloss"), &bandGloss);
    registry.insert(QStringLiteral("box-gloss"), &boxGloss);
    registry.insert(QStringLiteral("score-box"), &scoreBox);
    registry.insert(QStringLiteral("soccer-ball"), &soccerBall);
    registry.insert(QStringLiteral("detail-mark"), &detailMark);
}

} // namespace artgen
