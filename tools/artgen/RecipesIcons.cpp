// Recipes of the icons: page, update and state icons of the top toolbar,
// the match navigator's arrows, the sound-effect icons, the share badges,
// the mobile-edition badge and the maker's mark.

#include "Recipes.h"
#include "Shapes.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace artgen {
namespace {

// An open path with no area of its own: it shows once strokeOutline has turned it into a shape.
QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    return path;
}

// The path stays open: the last point is not joined to the first, so a stroked frame or tray keeps
// its open side. An empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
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
    return path;
}

// A triangle with its corners softened.
QPainterPath softTriangle(QPointF a, QPointF b, QPointF c, qreal soften = 1.0)
{
    const QPainterPath triangle = polygonPath({ a, b, c });
    // The outline's round joins supply the soft corners. It lies on both sides of each edge, so
    // the shape reaches a little past a, b and c.
    return triangle.united(strokeOutline(triangle, soften, Qt::RoundCap, Qt::RoundJoin));
}

// Person seen from the front: head and rounded shoulders.
QPainterPath person(QPointF headCentre, qreal headRadius, qreal shoulderWidth, qreal bottom)
{
    QPainterPath path = circlePath(headCentre, headRadius);
    // A gap of 0.35 head radii parts head and torso: with the head at y 9.6 and radius 3.3, the
    // torso starts at 9.6 + 3.3 + 1.155 = 14.055.
    const qreal top = headCentre.y() + headRadius + headRadius * 0.35;
    // Twice the height needed, so that the rounded lower half falls below bottom and is cut off,
    // leaving round shoulders over a straight edge. With top 14.055 and bottom 20.5 the rectangle
    // runs to 26.945.
    const QRectF torso(headCentre.x() - shoulderWidth / 2, top, shoulderWidth, (bottom - top) * 2);
    QPainterPath shoulders;
    shoulders.addRoundedRect(torso, shoulderWidth / 2, (bottom - top) * 0.9);
    QPainterPath cut;
    // One unit wider on each side than the torso, so that no sliver is left at its edges.
    cut.addRect(QRectF(torso.left() - 1, bottom, torso.width() + 2, torso.height()));
    return path.united(shoulders.subtracted(cut));
}

// ---- 32-pixel page and update glyphs ------------------------------------

QPainterPath glyphCalendar()
{
    const QRectF page(5, 7, 22, 20);
    QPainterPath glyph = roundedRectPath(page, 3.5).subtracted(roundedRectPath(page.adjusted(2, 2, -2, -2), 1.5));
    QPainterPath header;
    header.addRect(QRectF(page.left(), page.top(), page.width(), 6));
    // Intersecting the band with the rounded page, rather than adding the rectangle itself, keeps
    // the page's upper corners round.
    glyph = glyph.united(roundedRectPath(page, 3.5).intersected(header));
    // binder rings, set apart from the header by a narrow gap
    const QPainterPath rings = roundedRectPath(QRectF(9.8, 3.8, 2.4, 6.4), 1.2).united(roundedRectPath(QRectF(19.8, 3.8, 2.4, 6.4), 1.2));
    glyph = glyph.subtracted(strokeOutline(rings, 2.6)).united(rings);
    // Cells start at x 9.2, 14.4 and 19.6 and end at 23.2, inside the frame's inner edge at 25;
    // the rows start at y 16 and 20.8, and the last ends at 24.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            glyph = glyph.united(roundedRectPath(QRectF(9.2 + col * 5.2, 16 + row * 4.8, 3.6, 3.2), 0.8));
    return glyph.simplified();
}

QPainterPath glyphGroups()
{
    QPainterPath glyph = roundedRectPath(QRectF(4, 5.5, 24, 4.5), 2);
    for (int i = 0; i < 3; ++i) {
        // Rows at y 13, 18.5 and 24, each 3.5 high; the dot's centre lies half of that, 1.75,
        // further down, level with the bars.
        const qreal y = 13 + i * 5.5;
        glyph.addPath(circlePath(QPointF(7, y + 1.75), 2.1));
        glyph.addPath(roundedRectPath(QRectF(11, y, 11.5, 3.5), 1.75));
        glyph.addPath(roundedRectPath(QRectF(24, y, 4, 3.5), 1.75));
    }
    return glyph.simplified();
}

QPainterPath glyphBracket()
{
    // Each join leaves from the middle of the one before: 7 and 13 meet at 10, 19 and 25 at 22,
    // and those two at 16, the height of the star. A change to the first four heights has to be
    // carried through.
    QPainterPath tree;
    for (qreal y : { 7.0, 13.0, 19.0, 25.0 })
        tree.addPath(line({ 3, y }, { 9, y }));
    tree.addPath(polyline({ { 9, 7 }, { 9, 13 } }));
    tree.addPath(polyline({ { 9, 19 }, { 9, 25 } }));
    tree.addPath(line({ 9, 10 }, { 15, 10 }));
    tree.addPath(line({ 9, 22 }, { 15, 22 }));
    tree.addPath(line({ 15, 10 }, { 15, 22 }));
    tree.addPath(line({ 15, 16 }, { 19.5, 16 }));
    // The lines are separate pieces, so square caps close the corners: each end runs on by half
    // the width, 1.1, and fills the notch that flat caps would leave at (9, 7).
    QPainterPath glyph = strokeOutline(tree, 2.2, Qt::SquareCap, Qt::MiterJoin);
    glyph = glyph.united(starPath(QPointF(25, 16), 5, 6, 2.6));
    return glyph.simplified();
}

QPainterPath glyphPitch()
{
    const QRectF field(4, 8, 24, 16);
    // The marks are gathered as bare lines and stroked in one width, centred on them: the field
    // from x 4 to 28 comes out from 3.15 to 28.85.
    QPainterPath marks = roundedRectPath(field, 2);
    marks.addPath(line({ 16, field.top() }, { 16, field.bottom() }));
    marks.addPath(circlePath(QPointF(16, 16), 3.6));
    // Both boxes have one side on the field's end line, so the two strokes coincide there instead
    // of showing a double line.
    marks.addRect(QRectF(field.left(), 12.5, 3.8, 7));
    marks.addRect(QRectF(field.right() - 3.8, 12.5, 3.8, 7));
    QPainterPath glyph = strokeOutline(marks, 1.7, Qt::FlatCap, Qt::MiterJoin);
    glyph.addPath(circlePath(QPointF(16, 16), 1.1));
    return glyph.simplified();
}

QPainterPath glyphGear32()
{
    return gearPath(QPointF(16, 16), 8, 12.6, 9.4, 4.2);
}

// Angles are those of QPainterPath: degrees from three o'clock, positive anticlockwise. The
// rectangle must be square, as the radius comes from its width alone. The arrowhead is head long
// and 1.9 times head wide, before softening.
QPainterPath arrowArc(const QRectF& circle, qreal startDeg, qreal sweepDeg, qreal width, qreal head)
{
    QPainterPath arc;
    // arcTo draws a line from the current point to the arc's start; moving there first avoids one
    // from the origin.
    arc.arcMoveTo(circle, startDeg);
    arc.arcTo(circle, startDeg, sweepDeg);
    QPainterPath glyph = strokeOutline(arc, width, Qt::FlatCap);
    // arrowhead at the end of the arc, pointing along the direction of travel
    const qreal end = (startDeg + sweepDeg) * M_PI / 180.0;
    const QPointF c = circle.center();
    const qreal r = circle.width() / 2;
    // y grows downwards, so the sine is subtracted. In glyphRefresh the first arc ends at 200 -
    // 135 = 65 degrees, which gives x 16 + 9.5 * 0.423 = 20.0 and y 16 - 9.5 * 0.906 = 7.4.
    const QPointF tip0(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
    const qreal dir = sweepDeg > 0 ? 1 : -1;
    // The derivative of the point above by the angle, reversed for a clockwise sweep. At 65
    // degrees clockwise it is (0.91, 0.42): to the right and down.
    const QPointF tangent(-std::sin(end) * dir, -std::cos(end) * dir);
    const QPointF normal(std::cos(end), -std::sin(end));
    const QPointF tip = tip0 + tangent * head;
    glyph = glyph.united(softTriangle(tip, tip0 + normal * head * 0.95, tip0 - normal * head * 0.95, 0.8));
    return glyph;
}

QPainterPath glyphRefresh()
{
    // Two arcs half a turn apart, from 200 to 65 and from 20 to -115 degrees. That leaves 45
    // degrees between one arc's end and the other's start, of which the head, 4.2 long at radius
    // 9.5, takes about 24.
    const QRectF circle(6.5, 6.5, 19, 19);
    QPainterPath glyph = arrowArc(circle, 200, -135, 2.8, 4.2);
    glyph = glyph.united(arrowArc(circle, 20, -135, 2.8, 4.2));
    return glyph.simplified();
}

// ---- 16-pixel glyphs -------------------------------------------------------

QPainterPath glyphGear16()
{
    return gearPath(QPointF(8, 8), 7, 7, 5.1, 2.1);
}

QPainterPath glyphGlobe16()
{
    const QPointF c(8, 8);
    QPainterPath lines = circlePath(c, 6.2);
    QPainterPath meridian;
    meridian.addEllipse(c, 2.6, 6.2);
    lines.addPath(meridian);
    lines.addPath(line({ 1.8, 8 }, { 14.2, 8 }));
    QPainterPath glyph = strokeOutline(lines, 1.15);
    QPainterPath parallels;
    parallels.addPath(line({ 3, 4.6 }, { 13, 4.6 }));
    parallels.addPath(line({ 3, 11.4 }, { 13, 11.4 }));
    // Trimmed to the circle because the ends of these lines poke out of it: at y 4.175, the upper
    // line's top edge, the circle spans only about 3.1 to 12.9, while the line runs from 3 to 13.
    glyph = glyph.united(strokeOutline(parallels, 0.85).intersected(circlePath(c, 6.2)));
    return glyph.simplified();
}

QPainterPath glyphInfo16()
{
    // Dot and stem are holes in the disc, so what lies behind the icon shows through. The dot ends
    // at y 5.95 and the stem starts at 6.7, which keeps them apart.
    QPainterPath glyph = circlePath(QPointF(8, 8), 7);
    glyph = glyph.subtracted(circlePath(QPointF(8, 4.7), 1.25));
    glyph = glyph.subtracted(roundedRectPath(QRectF(6.95, 6.7, 2.1, 5.8), 0.8));
    return glyph;
}

QPainterPath glyphCheck16()
{
    return strokeOutline(polyline({ { 3.2, 8.6 }, { 6.6, 12 }, { 12.8, 4.4 } }), 2.6, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath glyphArrow16(const QString& kind)
{
    // The arrow is drawn pointing left and mirrored for the other direction. A kind that is none
    // of the three names tested here points right and has no bar.
    const bool toStart = kind == QStringLiteral("first") || kind == QStringLiteral("prev");
    const bool withBar = kind == QStringLiteral("first") || kind == QStringLiteral("last");
    QPainterPath glyph;
    if (withBar) {
        // Smaller and further right than the plain arrow, to make room for the bar: the tip at 6.2
        // stands 1 clear of the bar's edge at 5.2, less what the softening adds.
        glyph = softTriangle({ 6.2, 8 }, { 12.6, 3.6 }, { 12.6, 12.4 });
        glyph.addPath(roundedRectPath(QRectF(3, 3.4, 2.2, 9.2), 0.8));
    } else {
        glyph = softTriangle({ 4.6, 8 }, { 11.4, 3.4 }, { 11.4, 12.6 });
    }
    // Maps x to 16 - x, the mirror image within the 16-pixel grid: the bar from 3 to 5.2 moves to
    // 10.8 to 13.
    if (!toStart)
        glyph = QTransform(-1, 0, 0, 1, 16, 0).map(glyph);
    return glyph.simplified();
}

// ---- 22-pixel sound glyphs -------------------------------------------------

QPainterPath musicNote()
{
    QPainterPath note;
    QTransform tilt;
    auto head = [&](QPointF centre) {
        QPainterPath h;
        h.addEllipse(QPointF(0, 0), 2.9, 2.1);
        // QTransform applies the last call first: the ellipse turns about its own centre at the
        // origin and then moves into place. As y grows downwards, -22 degrees lifts its right end.
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(-22);
        return t.map(h);
    };
    note.addPath(head({ 5, 16.4 }));
    note.addPath(head({ 12.4, 14.4 }));
    // The second note repeats the first 7.4 to the right and 2 higher, head and stem alike, so a
    // part that moves must take its partner along.
    note.addRect(QRectF(6.9, 5.8, 1.5, 10.4));
    note.addRect(QRectF(14.3, 3.8, 1.5, 10.4));
    // The beam runs between the outer sides of the stems, from 6.9 to 14.3 + 1.5 = 15.8.
    note.addPath(polygonPath({ { 6.9, 5.8 }, { 15.8, 3.1 }, { 15.8, 6.1 }, { 6.9, 8.8 } }));
    return note.simplified();
}

QPainterPath glyphAnthem(int team)
{
    QPainterPath glyph = musicNote();
    // one or two upright marks tell the first team's anthem from the second's
    if (team == 1) {
        glyph.addPath(roundedRectPath(QRectF(18.2, 12, 2.2, 8), 1));
    } else {
        // Taken for any team other than 1. The right mark ends at x 22, the edge of the grid.
        glyph.addPath(roundedRectPath(QRectF(17.2, 12, 2, 8), 1));
        glyph.addPath(roundedRectPath(QRectF(20, 12, 2, 8), 1));
    }
    return glyph.simplified();
}

QPainterPath glyphCrowd()
{
    const QPainterPath front = person({ 11, 9.6 }, 3.3, 12, 20.5);
    QPainterPath back = person({ 4.8, 6.6 }, 2.5, 8.6, 17.5);
    back.addPath(person({ 17.2, 6.6 }, 2.5, 8.6, 17.5));
    // The outline of width 2.4 reaches 1.2 beyond the front person; clearing it from the others
    // leaves that gap, without which the union would melt all three into one blob.
    back = back.simplified().subtracted(strokeOutline(front, 2.4)).subtracted(front);
    return back.united(front).simplified();
}

QPainterPath glyphHands()
{
    // Two open hands meeting: the back one tilted away, the front one with
    // finger slits and a thumb, set apart from the back one by a gap.
    auto hand = [](QPointF centre, qreal angle, bool slits) {
        // The hand is built upright around the origin, so that the transform at the end can turn
        // it about its middle before placing it.
        QPainterPath palm;
        palm.addRoundedRect(QRectF(-3.4, -6.6, 6.8, 13.2), 3.2, 3.2);
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(-6.2, -0.2, 4.2, 2.6), 1.3, 1.3);
        QTransform thumbTilt;
        // Turns the thumb about (-3.2, 1.2), a point close to the palm's left edge at -3.4: the
        // root stays attached while the outer end swings down.
        thumbTilt.translate(-3.2, 1.2);
        thumbTilt.rotate(-38);
        thumbTilt.translate(3.2, -1.2);
        QPainterPath shape = palm.united(thumbTilt.map(thumb));
        if (slits) {
            // The slits start at y -7, above the palm's top at -6.6, so they open through the
            // edge. They part the 6.8 wide palm into fingers of 1.95, 1.5 and 1.95.
            for (qreal x : { -1.1, 1.1 })
                shape = shape.subtracted(roundedRectPath(QRectF(x - 0.35, -7, 0.7, 4.4), 0.35));
        }
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(angle);
        return t.map(shape);
    };
    const QPainterPath front = hand({ 12.6, 13.2 }, 14, true);
    QPainterPath back = hand({ 8.4, 11.4 }, -22, false);
    // Clears 1 unit around the front hand, half the outline's width, before the two are joined.
    back = back.subtracted(strokeOutline(front, 2.0)).subtracted(front);
    QPainterPath glyph = back.united(front);
    QPainterPath burst;
    burst.addPath(line({ 17.4, 2.6 }, { 16.4, 4.6 }));
    burst.addPath(line({ 20.2, 6.0 }, { 18.4, 7.0 }));
    burst.addPath(line({ 13.6, 1.2 }, { 13.6, 3.2 }));
    glyph = glyph.united(strokeOutline(burst, 1.3));
    return glyph.simplified();
}

QPainterPath glyphAirHorn()
{
    QPainterPath glyph = roundedRectPath(QRectF(1.5, 9.5, 6, 10.5), 1.6);
    glyph.addPath(roundedRectPath(QRectF(2.6, 7, 3.8, 3), 0.8));
    glyph.addPath(polygonPath({ { 7, 12.8 }, { 14.6, 8.4 }, { 14.6, 19.4 }, { 7, 15.8 } }));
    QPainterPath mouth;
    // Centred on the funnel's wide end: (8.4 + 19.4) / 2 = 13.9, with 5.5 up and down to meet both
    // corners.
    mouth.addEllipse(QPointF(14.6, 13.9), 1.6, 5.5);
    glyph.addPath(mouth);
    QPainterPath waves;
    // Each arc runs clockwise from 45 to -45 degrees, bulging right, and both rectangles are
    // centred on the mouth's y of 13.9. The second arcMoveTo starts a new subpath, so no line
    // joins the arcs.
    waves.arcMoveTo(QRectF(13.6, 9.4, 6, 9), 45);
    waves.arcTo(QRectF(13.6, 9.4, 6, 9), 45, -90);
    waves.arcMoveTo(QRectF(13.6, 6.4, 9, 15), 45);
    waves.arcTo(QRectF(13.6, 6.4, 9, 15), 45, -90);
    glyph = glyph.simplified().united(strokeOutline(waves, 1.4));
    return glyph.simplified();
}

QPainterPath glyphGoal()
{
    // Left open at the bottom. The posts end at y 19, and the ground line, 1.2 thick around 20.2,
    // starts at 19.6.
    QPainterPath frame = polyline({ { 2.5, 19 }, { 2.5, 4.5 }, { 19.5, 4.5 }, { 19.5, 19 } });
    QPainterPath glyph = strokeOutline(frame, 2.2, Qt::FlatCap, Qt::MiterJoin);
    glyph = glyph.united(strokeOutline(line({ 0.5, 20.2 }, { 21.5, 20.2 }), 1.2, Qt::FlatCap));
    // glyphGoalNet repeats this centre in its own numbers: the two must change together.
    const QPointF ballCentre(13.8, 14.8);
    // a ball with its middle patch cut out
    const QPainterPath ball = circlePath(ballCentre, 4.1).subtracted(starPath(ballCentre, 5, 1.8, 0));
    return glyph.united(ball).simplified();
}

// The net behind the ball, drawn fainter than the goal's frame.
QPainterPath glyphGoalNet()
{
    // The net fills the frame's opening exactly. The frame's stroke is 1.1 to each side of its
    // line, so its inner faces are at x 3.6 and 18.4 and y 5.6, where these lines begin and end;
    // flat caps keep them from running on.
    QPainterPath net;
    for (qreal x : { 6.7, 11.0, 15.3 })
        net.addPath(line({ x, 5.6 }, { x, 19 }));
    for (qreal y : { 9.0, 13.5 })
        net.addPath(line({ 3.6, y }, { 18.4, y }));
    // The hole has the ball's centre and a radius 1.2 larger than its 4.1, which leaves a clear
    // ring around the ball.
    return strokeOutline(net, 0.9, Qt::FlatCap).subtracted(circlePath(QPointF(13.8, 14.8), 5.3));
}

// ---- share and mobile badges -------------------------------------------------

QPainterPath markFriends(QPointF c)
{
    // The last argument of person is a position, not a size, hence c.y() is added to it here and
    // not to the radius or the width.
    const QPainterPath front = person(c + QPointF(-2.2, -2.6), 2.6, 9, c.y() + 6);
    QPainterPath back = person(c + QPointF(3.6, -4.2), 2.2, 7.6, c.y() + 4.2);
    back = back.subtracted(strokeOutline(front, 2.0)).subtracted(front);
    return back.united(front).simplified();
}

QPainterPath markCircles(QPointF c)
{
    // The centres are about 6 apart, less than the diameter of 7.4, so each ring crosses the other
    // two.
    QPainterPath rings = circlePath(c + QPointF(0, -2.6), 3.7);
    rings.addPath(circlePath(c + QPointF(-3, 2.4), 3.7));
    rings.addPath(circlePath(c + QPointF(3, 2.4), 3.7));
    return strokeOutline(rings, 1.5).simplified();
}

QPainterPath markBubble(QPointF c)
{
    QPainterPath bubble = roundedRectPath(QRectF(c.x() - 7, c.y() - 6, 14, 10), 4);
    bubble.addPath(polygonPath({ c + QPointF(-4.2, 2.5), c + QPointF(-0.2, 3.5), c + QPointF(-5.8, 7) }));
    bubble = bubble.simplified();
    // The dots are holes at -3.6, 0 and 3.6 from the centre, at the middle height of the bubble's
    // body: (-6 + 4) / 2 = -1.
    for (int i = -1; i <= 1; ++i)
        bubble = bubble.subtracted(circlePath(c + QPointF(i * 3.6, -1), 1.15));
    return bubble;
}

QPainterPath actionShare(QPointF c)
{
    QPainterPath tray = polyline({ c + QPointF(-5.5, -1.5), c + QPointF(-5.5, 5.5), c + QPointF(5.5, 5.5), c + QPointF(5.5, -1.5) });
    QPainterPath glyph = strokeOutline(tray, 1.7, Qt::RoundCap, Qt::RoundJoin);
    // The shaft ends at -5.2, inside the arrowhead that spans -3.8 to -7.6, so its round cap stays
    // hidden and no gap shows.
    glyph = glyph.united(strokeOutline(line(c + QPointF(0, 2.2), c + QPointF(0, -5.2)), 1.8, Qt::RoundCap));
    glyph = glyph.united(softTriangle(c + QPointF(0, -7.6), c + QPointF(-3.4, -3.8), c + QPointF(3.4, -3.8), 0.8));
    return glyph.simplified();
}

QPainterPath actionHome(QPointF c)
{
    QPainterPath glyph = strokeOutline(polyline({ c + QPointF(-6.6, -0.4), c + QPointF(0, -6.6), c + QPointF(6.6, -0.4) }),
                                       1.8, Qt::RoundCap, Qt::RoundJoin);
    QPainterPath house = polygonPath({ c + QPointF(-4.6, -1.6), c + QPointF(0, -5.8), c + QPointF(4.6, -1.6),
                                       c + QPointF(4.6, 6), c + QPointF(-4.6, 6) });
    // The door reaches 6.2 below the centre, just past the wall's foot at 6, so no thin sill is
    // left under it.
    house = house.subtracted(roundedRectPath(QRectF(c.x() - 1.3, c.y() + 1.6, 2.6, 4.6), 0.6));
    return glyph.united(house).simplified();
}

// Paints from the outside in: a light edge below, a darker rim, the face, then a light line under
// the rim. The light edge falls 1 below body, so callers must leave that room, and radius must be
// more than 1 for the inner corners. Pen and brush stay changed: callers save and restore the
// painter.
void drawBadgeBody(QPainter& p, const QRectF& body, qreal radius, const QColor& top, const QColor& bottom)
{
    const QPainterPath outer = roundedRectPath(body, radius);
    const QPainterPath inner = roundedRectPath(body.adjusted(1, 1, -1, -1), radius - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // A shape moved down by 1, less the shape itself, leaves a thin crescent along the lower edge.
    // The last step uses the reverse to get one along the upper edge.
    p.drawPath(outer.translated(0, 1).subtracted(outer));
    p.setBrush(verticalGradient(body.top(), body.bottom(), darker(top, 0.25), darker(bottom, 0.3)));
    p.drawPath(outer.subtracted(inner));
    p.setBrush(verticalGradient(body.top(), body.bottom(), top, bottom));
    p.drawPath(inner);
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawPath(inner.subtracted(inner.translated(0, 1)));
}

// A dark and a light line side by side read as a groove. Together they are 2 wide, which
// shareBadge allows for when it centres the action.
void badgeDivider(QPainter& p, qreal x, qreal top, qreal bottom)
{
    p.fillRect(QRectF(x, top, 1, bottom - top), QColor(0, 0, 0, 55));
    p.fillRect(QRectF(x + 1, top, 1, bottom - top), QColor(255, 255, 255, 45));
}

// A missing or unknown tone gives Normal.
Tone toneParam(const DrawContext& c)
{
    const QString tone = c.recipe().text(QStringLiteral("tone"), QStringLiteral("normal"));
    if (tone == QStringLiteral("selected"))
        return Tone::Selected;
    if (tone == QStringLiteral("ink"))
        return Tone::Ink;
    if (tone == QStringLiteral("green"))
        return Tone::Green;
    if (tone == QStringLiteral("white"))
        return Tone::White;
    return Tone::Normal;
}

// glyph-icon: one glyph, designed for the picture's own size, in one tone.
void glyphIcon(QPainter& p, const DrawContext& c)
{
    // Glyphs are drawn in their own coordinates without fitting, so the picture must have the size
    // of the glyph's grid. "gear" has two designs, chosen by a width above 20. "arrow-first"
    // passes "first" on. An unknown name leaves the path empty.
    const QString name = c.recipe().text(QStringLiteral("glyph"));
    QPainterPath glyph;
    if (name == QStringLiteral("calendar"))
        glyph = glyphCalendar();
    else if (name == QStringLiteral("groups"))
        glyph = glyphGroups();
    else if (name == QStringLiteral("bracket"))
        glyph = glyphBracket();
    else if (name == QStringLiteral("pitch"))
        glyph = glyphPitch();
    else if (name == QStringLiteral("gear"))
        glyph = c.width() > 20 ? glyphGear32() : glyphGear16();
    else if (name == QStringLiteral("refresh"))
        glyph = glyphRefresh();
    else if (name == QStringLiteral("globe"))
        glyph = glyphGlobe16();
    else if (name == QStringLiteral("info"))
        glyph = glyphInfo16();
    else if (name == QStringLiteral("check"))
        glyph = glyphCheck16();
    else if (name.startsWith(QStringLiteral("arrow-")))
        glyph = glyphArrow16(name.mid(6));
    const Tone tone = toneParam(c);
    // Drawn before the glyph so that the glow lies behind it; pictures up to 20 wide get none.
    if (tone == Tone::Selected && c.width() > 20)
        drawGlow(p, QPointF(c.width() / 2, c.height() / 2 + 1), c.width() * 0.5, QColor(80, 150, 255, 45));
    drawGlyph(p, glyph, tone);
}

// sound-icon: the icon of one sound button; "playing" shows it lit.
void soundIcon(QPainter& p, const DrawContext& c)
{
    const QString effect = c.recipe().text(QStringLiteral("effect"));
    const bool playing = c.recipe().text(QStringLiteral("playing")) == QStringLiteral("yes");
    QPainterPath glyph;
    QPainterPath faint;
    if (effect == QStringLiteral("anthem1"))
        glyph = glyphAnthem(1);
    else if (effect == QStringLiteral("anthem2"))
        glyph = glyphAnthem(2);
    else if (effect == QStringLiteral("crowd"))
        glyph = glyphCrowd();
    else if (effect == QStringLiteral("hands"))
        glyph = glyphHands();
    else if (effect == QStringLiteral("airhorn"))
        glyph = glyphAirHorn();
    else if (effect == QStringLiteral("goal")) {
        glyph = glyphGoal();
        faint = glyphGoalNet();
    }
    // The glyphs are drawn on a 22-pixel grid; keep a margin around them so
    // that neighbouring buttons do not touch.
    const qreal k = c.recipe().number(QStringLiteral("fill"), 0.86);
    const QPointF centre(c.width() / 2, c.height() / 2);
    QTransform fit;
    // Read from the last call up: the grid's centre (11, 11) goes to the origin, is scaled, then
    // moves to the picture's centre. At 22 pixels and fill 0.86 the grid's edge at 0 lands at 11 -
    // 9.46 = 1.54. The air horn's outer wave, which reaches 23.3 on the grid, lands at 21.6 and so
    // still fits.
    fit.translate(centre.x(), centre.y());
    fit.scale(k * c.width() / 22, k * c.height() / 22);
    fit.translate(-11, -11);
    if (playing)
        drawGlow(p, centre, c.width() * 0.55, QColor(70, 145, 255, 70));
    const Tone tone = playing ? Tone::Selected : Tone::Normal;
    // Only "goal" has a faint part. It goes under the main glyph, and the restore ends the lowered
    // opacity before that is drawn.
    if (!faint.isEmpty()) {
        p.save();
        p.setOpacity(0.55);
        drawGlyph(p, fit.map(faint), tone, false);
        p.restore();
    }
    drawGlyph(p, fit.map(glyph), tone);
}

// share-badge: a network's colour, a mark for the network on the left and
// what the button does on the right (share the match, or open a page).
void shareBadge(QPainter& p, const DrawContext& c)
{
    const QColor top = c.recipe().colour(QStringLiteral("top"), QColor(0x55, 0x70, 0xb0));
    const QColor bottom = c.recipe().colour(QStringLiteral("bottom"), QColor(0x3a, 0x55, 0x90));
    const QString mark = c.recipe().text(QStringLiteral("mark"));
    const QString action = c.recipe().text(QStringLiteral("action"));
    // One pixel shorter than it is wide in margin: the light edge that drawBadgeBody puts below
    // the body needs the row.
    const QRectF body(0.5, 0.5, c.width() - 1, c.height() - 2);
    p.save();
    drawBadgeBody(p, body, 5, top, bottom);
    const qreal split = 23.5;
    badgeDivider(p, split, body.top() + 3, body.bottom() - 3);
    const QPointF markCentre(split / 2 + 0.5, body.center().y() + 0.3);
    QPainterPath markGlyph;
    // Any mark other than these two names gives the bubble.
    if (mark == QStringLiteral("friends"))
        markGlyph = markFriends(markCentre);
    else if (mark == QStringLiteral("circles"))
        markGlyph = markCircles(markCentre);
    else
        markGlyph = markBubble(markCentre + QPointF(0, 0.6));
    drawGlyph(p, markGlyph, Tone::White);
    // The middle of what is right of the divider: for a width of 48, (23.5 + 2 + 47.5) / 2 = 36.5.
    // Any action other than "share" gets the house.
    const QPointF actionCentre((split + 2 + body.right()) / 2, body.center().y() + 0.6);
    drawGlyph(p, action == QStringLiteral("share") ? actionShare(actionCentre) : actionHome(actionCentre), Tone::White);
    p.restore();
}

// mobile-badge: a graphite badge with a phone and a tablet showing a ball,
// and a download arrow.
void mobileBadge(QPainter& p, const DrawContext& c)
{
    // Only the body follows the picture's size. The devices, the divider and the arrow stand at
    // fixed places, the tray reaching x 82.5, so the picture must be wider than that.
    const QRectF body(0.5, 0.5, c.width() - 1, c.height() - 2);
    p.save();
    drawBadgeBody(p, body, 6, QColor(0x45, 0x4b, 0x54), QColor(0x1e, 0x21, 0x26));

    auto device = [&](const QRectF& frame, qreal radius, qreal screenInset, qreal chin) {
        const QPainterPath outline = roundedRectPath(frame, radius);
        // chin thickens the frame, in full below the screen and by half above it. The phone, 4 to
        // 25 high with inset 1.4 and chin 2.4, gets a screen from 6.6 to 21.2; the tablet has no
        // chin and an even border.
        const QRectF screen = frame.adjusted(screenInset, screenInset + chin * 0.5, -screenInset, -screenInset - chin);
        drawGlyph(p, outline.subtracted(roundedRectPath(screen, 0.6)), Tone::White);
        p.setPen(Qt::NoPen);
        p.setBrush(verticalGradient(screen.top(), screen.bottom(), QColor(0x4d, 0xb8, 0x6a), QColor(0x23, 0x7f, 0x3d)));
        p.drawRect(screen);
        const QPointF ball = screen.center();
        p.setBrush(Qt::white);
        p.drawPath(circlePath(ball, qMin(screen.width(), screen.height()) * 0.24).subtracted(starPath(ball, 5, 0.9, 0)));
        // Painted last, so the shine over the upper 45 percent also crosses the top of the ball.
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRect(QRectF(screen.left(), screen.top(), screen.width(), screen.height() * 0.45));
    };
    device(QRectF(9, 4, 13, 21), 2.4, 1.4, 2.4);
    device(QRectF(26, 6.5, 20, 16), 2.4, 1.6, 0);
    badgeDivider(p, 52.5, body.top() + 5, body.bottom() - 5);

    // The arrow and its tray are laid out around this x; moving it moves them together.
    const qreal x = 72;
    QPainterPath arrow = strokeOutline(line({ x, 5.5 }, { x, 15 }), 2.4, Qt::RoundCap);
    arrow = arrow.united(softTriangle({ x, 19.2 }, { x - 5.2, 13.6 }, { x + 5.2, 13.6 }, 0.8));
    arrow = arrow.united(strokeOutline(polyline({ { x - 9.5, 17.5 }, { x - 9.5, 22.5 }, { x + 9.5, 22.5 }, { x + 9.5, 17.5 } }),
                                       2.0, Qt::RoundCap, Qt::RoundJoin));
    drawGlyph(p, arrow.simplified(), Tone::White);
    p.restore();
}

// maker-mark: the maker's abstract mark: a disc with two peaks and a sun.
void makerMark(QPainter& p, const DrawContext& c)
{
    const qreal w = c.width();
    const qreal h = c.height();
    const QPointF centre(w / 2, h / 2 - 0.5);
    // The margin of 1.5 and the centre's 0.5 upward shift make room for the shadow 1 lower: its
    // lowest point is at h - 1 when the picture is square.
    const qreal R = qMin(w, h) / 2 - 1.5;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawPath(circlePath(centre + QPointF(0, 1), R));
    QLinearGradient disc(centre.x() - R, centre.y() - R, centre.x() + R, centre.y() + R);
    disc.setColorAt(0, QColor(0x26, 0xc2, 0xa7));
    disc.setColorAt(1, QColor(0x1f, 0x5f, 0xcf));
    p.setBrush(QColor(0x17, 0x4d, 0x92));
    // The full disc in a dark colour stays visible as a 1 wide rim around the gradient disc
    // painted over it.
    p.drawPath(circlePath(centre, R));
    p.setBrush(disc);
    p.drawPath(circlePath(centre, R - 1));
    const QPainterPath face = circlePath(centre, R - 1);
    p.setBrush(verticalGradient(centre.y() - R, centre.y(), QColor(255, 255, 255, 90), QColor(255, 255, 255, 0)));
    // The shine is where the face meets a circle set 0.55 R higher. It would reach 0.4 R below the
    // centre, but the gradient has faded out at the centre.
    p.drawPath(face.intersected(circlePath(centre + QPointF(0, -R * 0.55), R * 0.95)));

    // The mark is designed for R 16.5, a 36-pixel picture, where s is 1. Points, stroke and sun
    // all scale by s; at 72 pixels R is 34.5 and s about 2.09.
    const qreal s = R / 16.5;
    auto at = [&](qreal x, qreal y) { return QPointF(centre.x() + x * s, centre.y() + y * s); };
    QPainterPath peaks = polygonPath({ at(-10.5, 7.5), at(-4.6, -5.5), at(-0.2, 2), at(4.2, -5.5), at(10.5, 7.5) });
    peaks = peaks.united(strokeOutline(peaks, 1.4 * s, Qt::RoundCap, Qt::RoundJoin));
    peaks.addPath(circlePath(at(8.4, -9.2), 2.2 * s));
    drawGlyph(p, peaks.simplified(), Tone::White);
    p.restore();
}

// add-squared: an accent square with a white plus.
void addSquared(QPainter& p, const DrawContext& c)
{
    const QRectF box(1.5, 1.5, c.width() - 3, c.height() - 3);
    p.save();
    drawBadgeBody(p, box, 3.5, palette::accentTop, palette::accentBottom);
    const QPointF m = box.center() - QPointF(0, 0.5);
    // At 16 pixels the box is 13 wide and an arm 3.9 long; with the round caps the plus measures
    // 7.8 + 2 = 9.8.
    const qreal arm = box.width() * 0.3;
    QPainterPath plus = strokeOutline(line(m - QPointF(arm, 0), m + QPointF(arm, 0)), 2, Qt::RoundCap);
    plus = plus.united(strokeOutline(line(m - QPointF(0, arm), m + QPointF(0, arm)), 2, Qt::RoundCap));
    drawGlyph(p, plus, Tone::White);
    p.restore();
}

} // namespace

// Inserting a name that is already in the map replaces its function, so these names must differ
// from those of the other recipe families, which fill the same map.
void registerIconRecipes(QMap<QString, RecipeFunction>& registry)
{
    registry.insert(QStringLiteral("glyph-icon"), &glyphIcon);
    registry.insert(QStringLiteral("sound-icon"), &soundIcon);
    registry.insert(QStringLiteral("share-badge"), &shareBadge);
    registry.insert(QStringLiteral("mobile-badge"), &mobileBadge);
    registry.insert(QStringLiteral("maker-mark"), &makerMark);
    registry.insert(QStringLiteral("add-squared"), &addSquared);
}

} // namespace artgen
