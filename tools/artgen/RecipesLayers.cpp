// The "layers" recipe of the team flags and the event, role and statistic
// symbols: each picture is a list of layers, every layer one shape with its
// parameters, drawn in order.
//
// Units: a layer draws into its frame, "in=x,y,w,h" in fractions of the
// picture (the whole picture when omitted). Points ("at", "from", "to",
// "points") are fractions of the frame's width and height; lengths ("r",
// "width", "size", ...) are fractions of the frame's height, so that circles
// and stars stay round on any proportion. Angles are degrees clockwise from
// straight up. Colours are "#rrggbb" or colour names; lists are separated by
// commas (points by semicolons).

#include "DesignList.h"
#include "Recipes.h"
#include "Shapes.h"

#include <QHash>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

namespace artgen {

namespace {

// One layer being drawn: its parameters read in the frame's units.
class Layer {
public:
    // The layer keeps a reference to the recipe, so it must not outlive it; layers() builds one
    // per recipe and drops it within the same loop turn.
    Layer(const Recipe& recipe, const QRectF& picture, qreal scale)
        : m_recipe(recipe)
        , m_scale(scale)
    {
        // numbers() reads only the recipe, so it can be called here before the frame is known;
        // length(), point() and the other frame-based readers need m_frame set first.
        const QVector<qreal> in = numbers(QStringLiteral("in"));
        // With any count of values other than four the layer falls back to the whole picture. On a
        // 30 by 20 picture "in=0,0,0.4,0.5" gives a frame 12 wide and 10 high at the top left.
        m_frame = in.size() == 4 ? QRectF(picture.left() + in[0] * picture.width(), picture.top() + in[1] * picture.height(),
                                          in[2] * picture.width(), in[3] * picture.height())
                                 : picture;
    }

    const QRectF& frame() const { return m_frame; }
    qreal scale() const { return m_scale; }
    // One device pixel.
    qreal hair() const { return 1.0 / m_scale; }
    // Rounds a coordinate to the device pixel grid, for crisp stripe edges.
    qreal snap(qreal value) const { return std::round(value * m_scale) / m_scale; }

    // Tests only that the key is present, so a switch such as "edge" is on whatever its value is,
    // "edge=0" included.
    bool has(const QString& key) const { return m_recipe.params.contains(key); }
    QString text(const QString& key, const QString& fallback = {}) const { return m_recipe.text(key, fallback); }
    qreal number(const QString& key, qreal fallback) const { return m_recipe.number(key, fallback); }
    // Scales by the height even for horizontal measures: 0.2 in a frame 20 high is 4 units,
    // however wide the frame is. The fallback is a fraction too, not a finished length.
    qreal length(const QString& key, qreal fallback) const { return number(key, fallback) * m_frame.height(); }
    QColor colour(const QString& key, const QColor& fallback = Qt::black) const { return m_recipe.colour(key, fallback); }

    // Empty parts are dropped before counting, so "1,,2" yields two values and later ones move up.
    // Text that is no number becomes 0 and still counts, which matters to callers that check the
    // size.
    QVector<qreal> numbers(const QString& key) const
    {
        QVector<qreal> values;
        const QStringList parts = text(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& part : parts)
            values.append(part.trimmed().toDouble());
        return values;
    }

    // An unreadable colour is kept as magenta instead of being dropped, so the others keep their
    // places and the count still matches a list such as "weights".
    QVector<QColor> colours(const QString& key) const
    {
        QVector<QColor> values;
        const QStringList parts = text(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const QColor c = QColor::fromString(part.trimmed());
            values.append(c.isValid() ? c : QColor(Qt::magenta));
        }
        return values;
    }

    // Nothing is clamped: fractions below 0 or above 1 give points outside the frame, and a shape
    // that must stay inside has to clip itself.
    QPointF toFrame(qreal x, qreal y) const
    {
        return { m_frame.left() + x * m_frame.width(), m_frame.top() + y * m_frame.height() };
    }

    // The fallback is in frame fractions as well and goes through the same conversion; it is used
    // whenever the key does not hold exactly two numbers.
    QPointF point(const QString& key, QPointF fallback = { 0.5, 0.5 }) const
    {
        const QVector<qreal> xy = numbers(key);
        return xy.size() == 2 ? toFrame(xy[0], xy[1]) : toFrame(fallback.x(), fallback.y());
    }

    // An offset given in lengths (fractions of the frame's height).
    QPointF offset(const QString& key) const
    {
        // Both parts are scaled by the height, unlike point(), so an offset keeps its direction on
        // a wide frame. A missing or malformed value gives the null point, which crescent() takes
        // as "not given".
        const QVector<qreal> xy = numbers(key);
        return xy.size() == 2 ? QPointF(xy[0] * m_frame.height(), xy[1] * m_frame.height()) : QPointF();
    }

    // Entries without exactly two coordinates are left out, so the result can be shorter than the
    // list in the text; callers check the size they need.
    QVector<QPointF> points(const QString& key) const
    {
        QVector<QPointF> values;
        const QStringList parts = text(key).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const QStringList xy = part.split(QLatin1Char(','));
            if (xy.size() == 2)
                values.append(toFrame(xy[0].trimmed().toDouble(), xy[1].trimmed().toDouble()));
        }
        return values;
    }

private:
    const Recipe& m_recipe;
    // Set in the constructor's body, in picture units; every fraction read through this layer is
    // resolved against it.
    QRectF m_frame;
    qreal m_scale;
};

// The 90 degrees are taken off because cosine and sine start at the right. For 0 degrees the angle
// is -90, giving (x, y - radius), straight up; as y grows downwards, larger angles turn clockwise,
// so 90 points right.
QPointF polar(const QPointF& centre, qreal radius, qreal degreesFromUp)
{
    const qreal a = (degreesFromUp - 90.0) * M_PI / 180.0;
    return { centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a) };
}

// A path turned about a point.
QPainterPath rotated(const QPainterPath& path, const QPointF& about, qreal degrees)
{
    // QTransform applies the last call first: the point is moved to the origin, turned, then moved
    // back. Swapping the two translations would turn the path about the wrong place.
    QTransform t;
    t.translate(about.x(), about.y());
    t.rotate(degrees);
    t.translate(-about.x(), -about.y());
    return t.map(path);
}

// The pen is switched off so that the shape gets no outline of its own, and the painter's state is
// put back so that neither pen nor brush leaks into the next step.
void fill(QPainter& p, const QPainterPath& path, const QBrush& brush)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
    p.restore();
}

// Fills a shape and rings it with a darker edge, so that a symbol reads on
// the dark rows as well as on light ones.
void fillWithEdge(QPainter& p, const QPainterPath& path, const QColor& colour, qreal edge, bool shade = true)
{
    // The edge is laid down first, at double width, because the shape painted over it hides the
    // inner half and leaves one edge width outside. The dark layer also fills the inside, so it
    // would show through a translucent colour.
    fill(p, strokeOutline(path, edge * 2).united(path), darker(colour, 0.6));
    if (shade) {
        // The gradient spans the shape's own bounds, light at the top and the plain colour at the
        // bottom. A path that was turned beforehand is therefore still lit from above.
        const QRectF b = path.boundingRect();
        fill(p, path, verticalGradient(b.top(), b.bottom(), lighter(colour, 0.25), colour));
    } else {
        fill(p, path, colour);
    }
}

// The edge is 4.5 percent of the frame's height but at least one device pixel: a frame 20 high
// would give 0.9, which scale 1 raises to 1 and scale 2 leaves alone.
qreal edgeOf(const Layer& l)
{
    return std::max(l.hair(), l.frame().height() * 0.045);
}

// ---- flag shapes ---------------------------------------------------------

void field(QPainter& p, const Layer& l)
{
    p.fillRect(l.frame(), l.colour(QStringLiteral("colour")));
}

// Returns count + 1 borders, so stripe i lies between edges i and i + 1 and neighbours share a
// border without gap or overlap. Weights 1,2,1 over a height of 20 give 0, 5, 15, 20.
QVector<qreal> stripeEdges(const Layer& l, qreal start, qreal extent, int count)
{
    QVector<qreal> weights = l.numbers(QStringLiteral("weights"));
    // A weight list that does not match the number of stripes is ignored as a whole and all
    // stripes become equal.
    if (weights.size() != count)
        weights = QVector<qreal>(count, 1.0);
    qreal total = 0;
    for (qreal w : weights)
        total += w;
    QVector<qreal> edges { l.snap(start) };
    qreal run = 0;
    for (qreal w : weights) {
        run += w;
        // Each border is worked out from the running sum and only then rounded, so rounding errors
        // do not add up. Three equal stripes over 16 pixels get borders 0, 5, 11, 16, and the last
        // still ends at the far side.
        edges.append(l.snap(start + extent * run / total));
    }
    return edges;
}

void stripes(QPainter& p, const Layer& l, bool horizontal)
{
    const QVector<QColor> colours = l.colours(QStringLiteral("colours"));
    // Without colours there is nothing to divide the frame by; returning here keeps stripeEdges()
    // from being asked for zero stripes.
    if (colours.isEmpty())
        return;
    const QRectF f = l.frame();
    // The number of colours sets the number of stripes, which guarantees that edges[i + 1] exists
    // for the last one.
    const QVector<qreal> edges = horizontal ? stripeEdges(l, f.top(), f.height(), int(colours.size()))
                                            : stripeEdges(l, f.left(), f.width(), int(colours.size()));
    for (qsizetype i = 0; i < colours.size(); ++i) {
        const QRectF band = horizontal ? QRectF(f.left(), edges[i], f.width(), edges[i + 1] - edges[i])
                                       : QRectF(edges[i], f.top(), edges[i + 1] - edges[i], f.height());
        p.fillRect(band, colours[i]);
    }
}

// These two give the shared code the plain two-argument signature that the shape table stores.
void hstripes(QPainter& p, const Layer& l) { stripes(p, l, true); }
void vstripes(QPainter& p, const Layer& l) { stripes(p, l, false); }

void rect(QPainter& p, const Layer& l)
{
    const QRectF f = l.frame();
    const qreal radius = l.length(QStringLiteral("radius"), 0);
    const QColor colour = l.colour(QStringLiteral("colour"));
    if (radius <= 0) {
        // Both corners are rounded, not the origin and the size, so two rectangles that share a
        // border in the recipe also share it after rounding. The "edge" parameter is read only for
        // rounded rectangles, further down.
        const QRectF snapped(QPointF(l.snap(f.left()), l.snap(f.top())), QPointF(l.snap(f.right()), l.snap(f.bottom())));
        p.fillRect(snapped, colour);
        return;
    }
    const QPainterPath path = roundedRectPath(f, radius);
    if (l.has(QStringLiteral("edge")))
        fillWithEdge(p, path, colour, edgeOf(l));
    else
        fill(p, path, colour);
}

void polygon(QPainter& p, const Layer& l)
{
    const QVector<QPointF> corners = l.points(QStringLiteral("points"));
    // Malformed points were already dropped by points(), so a list that looks long enough can
    // still end here with nothing drawn.
    if (corners.size() < 3)
        return;
    QPainterPath path(corners.first());
    for (qsizetype i = 1; i < corners.size(); ++i)
        path.lineTo(corners[i]);
    path.closeSubpath();
    fill(p, path, l.colour(QStringLiteral("colour")));
}

// A horizontal and a vertical bar through a point, across the whole frame.
void cross(QPainter& p, const Layer& l)
{
    const QRectF f = l.frame();
    const QPointF at = l.point(QStringLiteral("at"));
    // The width is halved because both bars are built outwards from their middle line. In a frame
    // 20 high, width 0.2 with "at" in the centre gives a horizontal bar from 8 to 12.
    const qreal half = l.length(QStringLiteral("width"), 0.2) / 2;
    const QColor colour = l.colour(QStringLiteral("colour"));
    // Only the long sides of a bar are rounded to device pixels; its ends lie on the frame as
    // given.
    p.fillRect(QRectF(QPointF(f.left(), l.snap(at.y() - half)), QPointF(f.right(), l.snap(at.y() + half))), colour);
    p.fillRect(QRectF(QPointF(l.snap(at.x() - half), f.top()), QPointF(l.snap(at.x() + half), f.bottom())), colour);
}

// Both diagonals of the frame, clipped to it.
void saltire(QPainter& p, const Layer& l)
{
    const QRectF f = l.frame();
    QPainterPath diagonals;
    diagonals.moveTo(f.topLeft());
    diagonals.lineTo(f.bottomRight());
    diagonals.moveTo(f.topRight());
    diagonals.lineTo(f.bottomLeft());
    p.save();
    // The thick diagonals with their square caps reach past the corners, which fills the corners
    // completely; the clip then cuts off what lies outside. It intersects with a clip already set
    // instead of replacing it.
    p.setClipRect(f, Qt::IntersectClip);
    fill(p, strokeOutline(diagonals, l.length(QStringLiteral("width"), 0.2), Qt::SquareCap, Qt::MiterJoin),
         l.colour(QStringLiteral("colour")));
    p.restore();
}

// A plus sign of two equal arms.
void plus(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    // "arm" is the full length of a bar from tip to tip, so half of it lies on each side of the
    // centre.
    const qreal arm = l.length(QStringLiteral("arm"), 0.6) / 2;
    const qreal half = l.length(QStringLiteral("width"), 0.2) / 2;
    QPainterPath across, down;
    across.addRect(QRectF(at.x() - arm, at.y() - half, arm * 2, half * 2));
    down.addRect(QRectF(at.x() - half, at.y() - arm, half * 2, arm * 2));
    // The bars are united into one outline. Simply added to one path, they would leave a hole
    // where they cross, because a painter path fills by the odd-even rule unless told otherwise.
    fill(p, across.united(down), l.colour(QStringLiteral("colour")));
}

void circle(QPainter& p, const Layer& l)
{
    const QPainterPath path = circlePath(l.point(QStringLiteral("at")), l.length(QStringLiteral("r"), 0.3));
    // The edge is added outside the radius and without the light-to-dark shading, so the disc
    // keeps one flat colour.
    if (l.has(QStringLiteral("edge")))
        fillWithEdge(p, path, l.colour(QStringLiteral("colour")), edgeOf(l), false);
    else
        fill(p, path, l.colour(QStringLiteral("colour")));
}

void ellipse(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal rx = l.length(QStringLiteral("rx"), 0.2);
    const qreal ry = l.length(QStringLiteral("ry"), 0.3);
    QPainterPath path;
    path.addEllipse(at, rx, ry);
    if (l.has(QStringLiteral("border"))) {
        // The border lies within rx and ry, so the ellipse keeps its outer size: the whole shape
        // is filled with the border colour and a smaller ellipse is laid over it. With rx 4 and a
        // border of 0.8 the inner one has 3.2.
        const qreal width = std::max(l.hair(), l.length(QStringLiteral("borderwidth"), 0.04));
        fill(p, path, l.colour(QStringLiteral("border")));
        QPainterPath inner;
        // A border thicker than a radius would make the inner ellipse negative; at zero the border
        // colour simply covers everything.
        inner.addEllipse(at, std::max<qreal>(0, rx - width), std::max<qreal>(0, ry - width));
        fill(p, inner, l.colour(QStringLiteral("colour")));
    } else {
        fill(p, path, l.colour(QStringLiteral("colour")));
    }
}

void ring(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.3);
    const qreal width = std::max(l.hair(), l.length(QStringLiteral("width"), 0.05));
    // "r" is the middle of the band, with half the width on either side: r 6 and width 1 cover 5.5
    // to 6.5.
    fill(p, circlePath(at, r + width / 2).subtracted(circlePath(at, r - width / 2)), l.colour(QStringLiteral("colour")));
}

// A piece of a ring from one angle to another.
void arc(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.3);
    const qreal from = l.number(QStringLiteral("from"), 0);
    const qreal to = l.number(QStringLiteral("to"), 180);
    QPainterPath path;
    // The curve is made of 48 straight pieces, 3.75 degrees each for the default half turn. When
    // "to" is smaller than "from" the steps are negative and the arc runs anticlockwise.
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const QPointF q = polar(at, r, from + (to - from) * i / steps);
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    // The round caps reach half a width beyond both end angles, so the visible arc is slightly
    // longer than the angles say.
    const QPainterPath band = strokeOutline(path, std::max(l.hair(), l.length(QStringLiteral("width"), 0.05)), Qt::RoundCap);
    if (l.has(QStringLiteral("edge")))
        fillWithEdge(p, band, l.colour(QStringLiteral("colour")), l.hair() * 0.6, false);
    else
        fill(p, band, l.colour(QStringLiteral("colour")));
}

QPainterPath starShape(const Layer& l, const QPointF& at, qreal r)
{
    // Here "points" is a count of star tips, not the list of coordinates that polygon() reads
    // under the same key.
    const int points = int(l.number(QStringLiteral("points"), 5));
    // "inner" is a fraction of the outer radius. 0.382 is the ratio of the regular pentagram,
    // where the sides of opposite tips lie on one line; other stars get a slightly fuller shape.
    const qreal inner = l.number(QStringLiteral("inner"), points == 5 ? 0.382 : 0.45);
    return starPath(at, points, r, r * inner, l.number(QStringLiteral("rotation"), 0));
}

void star(QPainter& p, const Layer& l)
{
    const QPainterPath path = starShape(l, l.point(QStringLiteral("at")), l.length(QStringLiteral("r"), 0.2));
    // Stars take a thinner edge than discs, 0.6 of the usual one, which can be less than a device
    // pixel.
    if (l.has(QStringLiteral("edge")))
        fillWithEdge(p, path, l.colour(QStringLiteral("colour")), edgeOf(l) * 0.6, false);
    else
        fill(p, path, l.colour(QStringLiteral("colour")));
}

// Equal stars spaced evenly on a line, both ends included.
void starrow(QPainter& p, const Layer& l)
{
    // Without "from" and "to" the row runs from the top left corner of the frame to the bottom
    // right one.
    const QPointF from = l.point(QStringLiteral("from"), { 0, 0 });
    const QPointF to = l.point(QStringLiteral("to"), { 1, 1 });
    const int count = std::max(1, int(l.number(QStringLiteral("count"), 5)));
    const qreal r = l.length(QStringLiteral("r"), 0.05);
    QPainterPath path;
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts a star on both ends: five stars sit at 0, 0.25, 0.5, 0.75 and
        // 1. A single star goes to the middle, which also avoids dividing by zero.
        const qreal t = count == 1 ? 0.5 : qreal(i) / (count - 1);
        path.addPath(starShape(l, from + (to - from) * t, r));
    }
    fill(p, path, l.colour(QStringLiteral("colour")));
}

// Stars on every other cell of a grid, as on a canton of many stars.
void stargrid(QPainter& p, const Layer& l)
{
    const QRectF f = l.frame();
    const int rows = std::max(1, int(l.number(QStringLiteral("rows"), 5)));
    const int cols = std::max(1, int(l.number(QStringLiteral("cols"), 6)));
    const qreal r = l.length(QStringLiteral("r"), 0.06);
    QPainterPath path;
    // Cells whose row and column add up to an even number get a star at their centre, starting
    // with the top left one, so each row is shifted against the last. Nine rows and eleven columns
    // give 5 × 6 + 4 × 5 = 50 stars.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if ((row + col) % 2 == 0)
                path.addPath(starShape(l, QPointF(f.left() + f.width() * (col + 0.5) / cols,
                                                  f.top() + f.height() * (row + 0.5) / rows), r));
    fill(p, path, l.colour(QStringLiteral("colour")));
}

// A disc with a second disc cut out of it, shifted by "offset".
void crescent(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.25);
    // The cutting disc has its own radius as a fraction of the frame's height, not of "r", so
    // changing the size of the crescent means changing both.
    const qreal cut = l.length(QStringLiteral("cut"), 0.2);
    QPointF shift = l.offset(QStringLiteral("offset"));
    // A missing offset and an explicit "0,0" look the same here; both move the cutting disc to the
    // right by 0.3 of the radius.
    if (shift.isNull())
        shift = QPointF(r * 0.3, 0);
    QPainterPath path = circlePath(at, r).subtracted(circlePath(at + shift, cut));
    // The turn is about the centre of the large disc and comes after the cut, so it carries the
    // offset along: an opening to the right faces down after 90 degrees.
    if (l.has(QStringLiteral("rotation")))
        path = rotated(path, at, l.number(QStringLiteral("rotation"), 0));
    fill(p, path, l.colour(QStringLiteral("colour")));
}

// A disc with straight rays, long and short by turns.
void sun(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.2);
    const int rays = std::max(4, int(l.number(QStringLiteral("rays"), 16)));
    const QColor colour = l.colour(QStringLiteral("colour"), QColor(0xf6, 0xb4, 0x0e));
    QPainterPath path = circlePath(at, r * 0.5);
    // The rays start at 0.4 of the radius, inside the disc of 0.5, so that no gap shows. Under the
    // winding rule these overlaps count as filled, and simplified() then merges everything into
    // one outline.
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < rays; ++i) {
        const qreal angle = 360.0 * i / rays;
        // The foot of a ray takes 55 percent of its share of the circle. With 16 rays the step is
        // 22.5 degrees and a ray reaches 6.19 degrees to each side.
        const qreal half = 180.0 / rays * 0.55;
        // Even rays reach the full radius and odd ones 0.78 of it. With an odd number of rays the
        // last and the first are both long and stand side by side.
        const qreal tip = i % 2 == 0 ? r : r * 0.78;
        path.addPath(polygonPath({ polar(at, r * 0.4, angle - half), polar(at, tip, angle), polar(at, r * 0.4, angle + half) }));
    }
    path = path.simplified();
    fill(p, path, colour);
    // The value of "face" is a colour: it draws a thin ring just inside the rim of the disc, at
    // least one device pixel wide.
    if (l.has(QStringLiteral("face")))
        fill(p, circlePath(at, r * 0.5).subtracted(circlePath(at, r * 0.5 - std::max(l.hair(), r * 0.08))),
             l.colour(QStringLiteral("face")));
}

// The red and blue circle of two interlocking commas.
void taegeuk(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.25);
    QVector<QColor> colours = l.colours(QStringLiteral("colours"));
    // A list that does not hold exactly two colours is replaced as a whole, so both indexes below
    // are valid.
    if (colours.size() != 2)
        colours = { QColor(0xcd, 0x2e, 0x3a), QColor(0x00, 0x47, 0xa0) };
    const QPainterPath disc = circlePath(at, r);
    QPainterPath upper;
    // Starts from the upper half of the disc.
    upper.addRect(QRectF(at.x() - r, at.y() - r, r * 2, r));
    upper = upper.intersected(disc);
    // Adding a disc of half the radius on the left and taking one away on the right turns the
    // straight middle line into the S-shaped border: the upper colour bulges down on the left and
    // the lower one up on the right.
    upper = upper.united(circlePath(at - QPointF(r / 2, 0), r / 2)).subtracted(circlePath(at + QPointF(r / 2, 0), r / 2));
    const qreal turn = l.number(QStringLiteral("rotation"), 0);
    // The whole disc is painted in the second colour and the upper part laid over it, so no seam
    // can open between the two. Both are turned by the same angle about the same centre, or the
    // halves would not fit.
    fill(p, rotated(disc, at, turn), colours[1]);
    fill(p, rotated(upper, at, turn), colours[0]);
}

// Three bars, each whole ("1") or broken in the middle ("0"), top to bottom
// before the turn.
void trigram(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal size = l.length(QStringLiteral("size"), 0.2);
    const QString bars = l.text(QStringLiteral("bars"), QStringLiteral("111"));
    // Three bars and two gaps of 0.75 bar make 4.5 bar heights. With size 11 a bar is 2 high and a
    // gap 1.5, so the sign is 11 wide and 9 high.
    const qreal bar = size / 5.5;
    const qreal gap = bar * 0.75;
    QPainterPath path;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const qreal y = at.y() - size * 0.4 + i * (bar + gap);
        // Any character other than "1" counts as a broken bar, and the length of the text sets the
        // number of bars.
        if (bars[i] == QLatin1Char('1')) {
            path.addRect(QRectF(at.x() - size / 2, y, size, bar));
        } else {
            // Each piece is 0.44 of the size, so the break runs from -0.06 to +0.06 of the size
            // around the centre.
            path.addRect(QRectF(at.x() - size / 2, y, size * 0.44, bar));
            path.addRect(QRectF(at.x() + size * 0.06, y, size * 0.44, bar));
        }
    }
    // The bars are moved so that the middle of their bounds lies on "at", whatever their number.
    // Without this the turn below would swing the sign away from its place.
    const QRectF b = path.boundingRect();
    path.translate(at - b.center());
    fill(p, rotated(path, at, l.number(QStringLiteral("rotation"), 0)), l.colour(QStringLiteral("colour")));
}

// A heater shield: straight top and sides, rounded to a point below.
QPainterPath shieldPath(const QPointF& at, qreal w, qreal h)
{
    const qreal left = at.x() - w / 2, right = at.x() + w / 2, top = at.y() - h / 2, bottom = at.y() + h / 2;
    // The sides run straight for 45 percent of the height; below that, two curves meet at the
    // bottom point. The control points of the second mirror those of the first in reverse order,
    // so both must be changed together to keep the shield even.
    const qreal shoulder = top + h * 0.45;
    QPainterPath path(QPointF(left, top));
    path.lineTo(right, top);
    path.lineTo(right, shoulder);
    path.cubicTo(QPointF(right, top + h * 0.8), QPointF(at.x() + w * 0.15, bottom - h * 0.05), QPointF(at.x(), bottom));
    path.cubicTo(QPointF(at.x() - w * 0.15, bottom - h * 0.05), QPointF(left, top + h * 0.8), QPointF(left, shoulder));
    path.closeSubpath();
    return path;
}

void shield(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal w = l.length(QStringLiteral("w"), 0.3);
    const qreal h = l.length(QStringLiteral("h"), 0.36);
    const QPainterPath path = shieldPath(at, w, h);
    if (l.has(QStringLiteral("border"))) {
        const qreal width = std::max(l.hair(), l.length(QStringLiteral("borderwidth"), 0.03));
        // This border lies outside the shape, unlike the one of ellipse(): the outline is made
        // twice as wide and the shield painted over its inner half, so "w" and "h" stay the size
        // of the coloured part.
        fill(p, strokeOutline(path, width * 2, Qt::RoundCap, Qt::MiterJoin).united(path), l.colour(QStringLiteral("border")));
    }
    fill(p, path, l.colour(QStringLiteral("colour")));
    // "checks" is the number of columns; zero, the default, leaves the shield plain.
    const int checks = int(l.number(QStringLiteral("checks"), 0));
    if (checks > 0) {
        const qreal cell = w / checks;
        const QRectF b = path.boundingRect();
        QPainterPath squares;
        // The cells are square, so the rows follow from the width and go on until the bottom is
        // reached: a shield 10 wide and 12 high with 5 checks has cells of 2 and 6 rows. The top
        // left cell keeps the base colour.
        for (int row = 0; b.top() + row * cell < b.bottom(); ++row)
            for (int col = 0; col < checks; ++col)
                if ((row + col) % 2 == 1)
                    squares.addRect(QRectF(b.left() + col * cell, b.top() + row * cell, cell, cell));
        // Cells along the curved sides and in the last row stick out of the shield; the
        // intersection trims them to its outline.
        fill(p, squares.intersected(path), l.colour(QStringLiteral("second"), Qt::white));
    }
}

// Everything below a wave line across the frame.
void wave(QPainter& p, const Layer& l)
{
    const QRectF f = l.frame();
    // The resting height of the wave, as a fraction of the frame from its top.
    const qreal y = f.top() + l.number(QStringLiteral("y"), 0.5) * f.height();
    const qreal amplitude = l.length(QStringLiteral("amplitude"), 0.05);
    const qreal periods = l.number(QStringLiteral("periods"), 1);
    const qreal phase = l.number(QStringLiteral("phase"), 0) * M_PI / 180.0;
    // The outline starts at the bottom left, climbs to the wave, follows it to the right and
    // closes along the bottom, which encloses the part below the line.
    QPainterPath path(QPointF(f.left(), f.bottom()));
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        // The sine is subtracted because y grows downwards, so a wave with phase 0 first rises and
        // then falls. "periods" counts the full waves across the frame.
        path.lineTo(f.left() + t * f.width(), y - amplitude * std::sin(2 * M_PI * periods * t + phase));
    }
    path.lineTo(f.right(), f.bottom());
    path.closeSubpath();
    p.save();
    // Crests or troughs can leave the frame when "y" lies near its border or the amplitude is
    // large; the clip holds them inside.
    p.setClipRect(f, Qt::IntersectClip);
    fill(p, path, l.colour(QStringLiteral("colour")));
    p.restore();
}

// ---- symbol shapes -------------------------------------------------------

// A football: white, with a dark pentagon in the middle, seams to five
// patches that the rim cuts, and a thin dark rim.
void ball(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.4);
    const QPainterPath body = circlePath(at, r);
    const QColor rim = l.colour(QStringLiteral("rim"), QColor(0x1c, 0x1f, 0x24));
    // The rim lies outside "r", so the whole drawing is about 9 percent larger than the radius
    // given, and more when one device pixel exceeds that.
    fill(p, circlePath(at, r + std::max(l.hair(), r * 0.09)), rim);
    // The centre of the gradient is moved up and to the left, which makes the ball look lit from
    // there and darker at the lower right.
    QRadialGradient shade(at + QPointF(-r * 0.35, -r * 0.4), r * 1.6);
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(0.6, QColor(0xee, 0xf0, 0xf3));
    shade.setColorAt(1, QColor(0xb8, 0xbd, 0xc5));
    fill(p, body, shade);
    QPainterPath patches = starPath(at, 5, r * 0.34, 0);
    patches.setFillRule(Qt::WindingFill);
    // The outer patches are centred at 1.02 of the radius, just past the rim, so only their inner
    // parts are left after the cut with the body. They sit at 36, 108, 180, 252 and 324 degrees,
    // halfway between the seams.
    for (int i = 0; i < 5; ++i)
        patches.addPath(starPath(polar(at, r * 1.02, 36 + 72 * i), 5, r * 0.3, 0, 36 + 72 * i));
    QPainterPath seams;
    for (int i = 0; i < 5; ++i) {
        // Each seam starts at 0.3 of the radius, under the middle patch, runs out to 0.62 and
        // forks there towards the two neighbouring patches, 26 degrees to either side.
        seams.moveTo(polar(at, r * 0.3, 72 * i));
        seams.lineTo(polar(at, r * 0.62, 72 * i));
        seams.lineTo(polar(at, r * 0.82, 72 * i - 26));
        seams.moveTo(polar(at, r * 0.62, 72 * i));
        seams.lineTo(polar(at, r * 0.82, 72 * i + 26));
    }
    // Seams come before patches so that the patches cover the seam ends. Both are cut with the
    // body to keep the rim clear.
    fill(p, strokeOutline(seams, std::max(l.hair() * 0.6, r * 0.07)).intersected(body), QColor(0x5a, 0x60, 0x6a));
    fill(p, patches.intersected(body), l.colour(QStringLiteral("patches"), QColor(0x22, 0x25, 0x2b)));
}

// A playing card, turned about its middle.
void card(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal w = l.length(QStringLiteral("w"), 0.5);
    const qreal h = l.length(QStringLiteral("h"), 0.7);
    // The corner radius is 14 percent of the shorter side, so it does not change when width and
    // height are swapped.
    const QPainterPath body = rotated(roundedRectPath(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), std::min(w, h) * 0.14),
                                      at, l.number(QStringLiteral("rotation"), 0));
    fillWithEdge(p, body, l.colour(QStringLiteral("colour"), QColor(0xf5, 0xcf, 0x00)), edgeOf(l));
}

// A bold arrow of the given length pointing in "direction" (degrees, 0 up).
void arrow(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal size = l.length(QStringLiteral("size"), 0.8);
    // "shaft" is a fraction of the arrow's size, not of the frame, so the proportions hold when
    // only the size changes.
    const qreal shaft = size * l.number(QStringLiteral("shaft"), 0.3);
    const qreal head = size * 0.62;
    // pointing up, centred on at
    const qreal top = at.y() - size / 2, bottom = at.y() + size / 2, neck = top + head * 0.78;
    const QPainterPath path = polygonPath({ { at.x(), top },
                                            { at.x() + head / 2, neck },
                                            { at.x() + shaft / 2, neck },
                                            { at.x() + shaft / 2, bottom },
                                            { at.x() - shaft / 2, bottom },
                                            { at.x() - shaft / 2, neck },
                                            { at.x() - head / 2, neck } });
    // The arrow is built pointing up around "at" and turned afterwards, so every direction keeps
    // the same centre, and the shading still runs from top to bottom.
    fillWithEdge(p, rotated(path, at, l.number(QStringLiteral("direction"), 0)), l.colour(QStringLiteral("colour")), edgeOf(l));
}

// A goal seen from the front: net behind, white posts and bar. The net is
// laid out in whole normal pixels, so that the twin shows the same mesh.
void goal(QPainter& p, const Layer& l)
{
    const QRectF f = l.frame();
    // The minimum is in picture units, not device pixels, so posts keep their proportion to the
    // picture at any scale.
    const qreal post = std::max(1.5, f.height() * 0.13);
    // The opening leaves out both posts and the bar but reaches down to the ground, where the goal
    // has no frame.
    const QRectF mouth(f.left() + post, f.top() + post, f.width() - post * 2, f.height() - post);
    QPainterPath opening;
    opening.addRect(mouth);
    fill(p, opening, QColor(0x10, 0x14, 0x1a, 110));
    const qreal mesh = std::max(3.0, f.height() * 0.22);
    // At least two columns give at least one upright string even in a very small goal.
    const int columns = std::max(2, int(std::round(mouth.width() / mesh)));
    const int rows = std::max(1, int(std::round(mouth.height() / mesh)));
    QPainterPath net;
    for (int i = 1; i < columns; ++i) {
        // A string one unit wide centred on a half coordinate covers exactly one pixel column; on
        // a whole coordinate it would blur over two.
        const qreal x = std::round(mouth.left() + mouth.width() * i / columns) + 0.5;
        net.moveTo(x, mouth.top());
        net.lineTo(x, mouth.bottom());
    }
    for (int i = 1; i <= rows; ++i) {
        // The height is divided into rows + 1 spaces, so the lowest string stays above the ground
        // line.
        const qreal y = std::round(mouth.top() + mouth.height() * i / (rows + 1)) + 0.5;
        net.moveTo(mouth.left(), y);
        net.lineTo(mouth.right(), y);
    }
    // At scales above 1 the strings are thinner than a whole unit, while their places stay the
    // same since the rounding above ignores the scale.
    fill(p, strokeOutline(net, l.scale() > 1 ? 0.75 : 1.0, Qt::FlatCap).intersected(opening),
         l.colour(QStringLiteral("net"), QColor(0xd8, 0xdd, 0xe4, 170)));
    QPainterPath frame;
    frame.addRect(QRectF(f.left(), f.top(), post, f.height()));
    frame.addRect(QRectF(f.right() - post, f.top(), post, f.height()));
    frame.addRect(QRectF(f.left(), f.top(), f.width(), post));
    // The bar overlaps both posts at the corners. The winding rule keeps those corners filled, and
    // simplified() merges the parts so that the edge runs around the whole frame and not across
    // the joints.
    frame.setFillRule(Qt::WindingFill);
    fillWithEdge(p, frame.simplified(), l.colour(QStringLiteral("colour"), Qt::white), std::max(l.hair() * 0.5, post * 0.25), false);
}

// The penalty spot, a flat white ellipse on the ground.
void spot(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    QPainterPath path;
    path.addEllipse(at, l.length(QStringLiteral("rx"), 0.18), l.length(QStringLiteral("ry"), 0.06));
    // The edge is a little over half a device pixel, so it stays thin at any scale.
    fillWithEdge(p, path, l.colour(QStringLiteral("colour"), Qt::white), l.hair() * 0.6, false);
}

// A round badge with a white mark: check, cross, play, stop or back.
void badge(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.2);
    const QString kind = l.text(QStringLiteral("kind"), QStringLiteral("check"));
    QColor colour = l.colour(QStringLiteral("colour"), QColor(0x1f, 0x9d, 0x3d));
    // A dark, nearly opaque plate under the disc sets the badge off from the symbol it lies on; it
    // reaches beyond "r" by 18 percent or one device pixel.
    fill(p, circlePath(at, r + std::max(l.hair(), r * 0.18)), QColor(0x10, 0x12, 0x16, 230));
    fill(p, circlePath(at, r), verticalGradient(at.y() - r, at.y() + r, lighter(colour, 0.2), colour));
    // An unknown kind matches no branch below and leaves the mark empty, which draws a plain
    // coloured badge.
    QPainterPath mark;
    // The marks are laid out in units of this half size around the centre, so they grow with the
    // badge; the strokes of the check and the cross have their own minimum of one device pixel.
    const qreal s = r * 0.55;
    const qreal stroke = std::max(l.hair(), r * 0.32);
    if (kind == QStringLiteral("check")) {
        QPainterPath tick(at + QPointF(-s, 0.05 * s));
        tick.lineTo(at + QPointF(-0.25 * s, 0.75 * s));
        tick.lineTo(at + QPointF(s, -0.65 * s));
        mark = strokeOutline(tick, stroke, Qt::RoundCap, Qt::RoundJoin);
    } else if (kind == QStringLiteral("cross")) {
        QPainterPath x(at + QPointF(-s * 0.8, -s * 0.8));
        x.lineTo(at + QPointF(s * 0.8, s * 0.8));
        x.moveTo(at + QPointF(s * 0.8, -s * 0.8));
        x.lineTo(at + QPointF(-s * 0.8, s * 0.8));
        mark = strokeOutline(x, stroke, Qt::RoundCap);
    } else if (kind == QStringLiteral("play")) {
        mark = polygonPath({ at + QPointF(-s * 0.6, -s), at + QPointF(s * 1.05, 0), at + QPointF(-s * 0.6, s) });
    } else if (kind == QStringLiteral("stop")) {
        mark.addRect(QRectF(at.x() - s * 0.8, at.y() - s * 0.8, s * 1.6, s * 1.6));
    } else if (kind == QStringLiteral("back")) {
        mark = polygonPath({ at + QPointF(-s * 1.1, 0), at + QPointF(0, -s), at + QPointF(0, -s * 0.4),
                             at + QPointF(s, -s * 0.4), at + QPointF(s, s * 0.4), at + QPointF(0, s * 0.4),
                             at + QPointF(0, s) });
    }
    fill(p, mark, Qt::white);
}

// A clock face with a coloured sector from one angle to another and a hand.
void dial(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.42);
    const qreal edge = std::max(l.hair(), r * 0.14);
    fill(p, circlePath(at, r + edge), l.colour(QStringLiteral("rim"), QColor(0x22, 0x26, 0x2d)));
    fill(p, circlePath(at, r), verticalGradient(at.y() - r, at.y() + r, Qt::white, QColor(0xdc, 0xe0, 0xe6)));
    const qreal from = l.number(QStringLiteral("from"), 0);
    const qreal to = l.number(QStringLiteral("to"), 180);
    // The sector is drawn only when "to" is larger than "from"; a sector across the top needs an
    // end above 360, such as 330 to 390.
    if (to > from) {
        // The path starts at the centre, so the rim points and the closing line form a wedge and
        // not just a slice of the rim.
        QPainterPath sector(at);
        const int steps = 48;
        for (int i = 0; i <= steps; ++i)
            sector.lineTo(polar(at, r, from + (to - from) * i / steps));
        sector.closeSubpath();
        const QColor colour = l.colour(QStringLiteral("fill"), QColor(0x2f, 0x8f, 0xe8));
        fill(p, sector, verticalGradient(at.y() - r, at.y() + r, lighter(colour, 0.2), colour));
    }
    // The key serves as switch and angle at once: without it there is no hand, and "hand=0" points
    // straight up. It is drawn after the sector so that it lies on top.
    if (l.has(QStringLiteral("hand"))) {
        QPainterPath hand(at);
        hand.lineTo(polar(at, r * 0.92, l.number(QStringLiteral("hand"), 0)));
        fill(p, strokeOutline(hand, std::max(l.hair(), r * 0.16), Qt::RoundCap), QColor(0x22, 0x26, 0x2d));
        fill(p, circlePath(at, std::max(l.hair(), r * 0.14)), QColor(0x22, 0x26, 0x2d));
    }
}

// A pitch seen from above, goals at top and bottom, with its white lines.
void pitch(QPainter& p, const Layer& l)
{
    const QRectF f = l.frame();
    const QColor grass = l.colour(QStringLiteral("colour"), QColor(0x2e, 0x9a, 0x47));
    const qreal line = l.hair();
    // The dark shape fills the whole frame, and the grass, drawn one device pixel smaller on each
    // side, leaves it visible as a border.
    fill(p, roundedRectPath(f, f.width() * 0.08), darker(grass, 0.55));
    const QRectF inner = f.adjusted(line, line, -line, -line);
    fill(p, roundedRectPath(inner, f.width() * 0.06), verticalGradient(inner.top(), inner.bottom(), lighter(grass, 0.12), grass));
    const QColor chalk(255, 255, 255, 215);
    // Leaves 12 percent of grass at each side and 7 percent at top and bottom between the border
    // and the touchlines.
    const QRectF field = inner.adjusted(inner.width() * 0.12, inner.height() * 0.07, -inner.width() * 0.12, -inner.height() * 0.07);
    QPainterPath lines;
    lines.addRect(field);
    // A pen one pixel wide lies half on each side of its path, so the snapped middle is moved by
    // half a line to fill one pixel row. At scale 1 a middle of 15.3 becomes 15.5 and covers 15 to
    // 16.
    const qreal mid = l.snap(field.center().y()) + line / 2;
    lines.moveTo(field.left(), mid);
    lines.lineTo(field.right(), mid);
    const qreal boxW = field.width() * 0.5, boxH = field.height() * 0.16;
    lines.addRect(QRectF(field.center().x() - boxW / 2, field.top(), boxW, boxH));
    lines.addRect(QRectF(field.center().x() - boxW / 2, field.bottom() - boxH, boxW, boxH));
    lines.addEllipse(QPointF(field.center().x(), mid), field.width() * 0.2, field.width() * 0.2);
    p.save();
    // The lines are stroked with a pen here because fill() switches the pen off and would paint
    // the areas instead.
    p.setPen(QPen(chalk, line));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lines);
    p.restore();
}

// A player's marker: a coloured disc with a dark ring and a small shine.
void marker(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.15);
    const QColor colour = l.colour(QStringLiteral("colour"), QColor(0xf5, 0xcf, 0x00));
    // The ring adds 30 percent to the radius, or one device pixel if that is more, so markers
    // placed side by side need more room than "r" suggests.
    fill(p, circlePath(at, r + std::max(l.hair(), r * 0.3)), QColor(0x12, 0x14, 0x18));
    QRadialGradient body(at + QPointF(-r * 0.3, -r * 0.35), r * 1.4);
    body.setColorAt(0, lighter(colour, 0.5));
    body.setColorAt(1, colour);
    fill(p, circlePath(at, r), body);
}

// Speed lines trailing to the left of a point.
void streaks(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal length = l.length(QStringLiteral("length"), 0.4);
    const int count = std::max(1, int(l.number(QStringLiteral("count"), 3)));
    const qreal spacing = l.length(QStringLiteral("spacing"), 0.16);
    const qreal width = std::max(l.hair(), l.length(QStringLiteral("width"), 0.07));
    QPainterPath lines;
    for (int i = 0; i < count; ++i) {
        // Spreads the lines evenly about "at": three lines lie at -1, 0 and +1 spacings, four at
        // -1.5, -0.5, 0.5 and 1.5.
        const qreal offset = (i - (count - 1) / 2.0) * spacing;
        // The integer division picks one line to be full length: the middle one of three, or the
        // upper of the two middle ones of four. The rest have 70 percent.
        const qreal len = length * (i == (count - 1) / 2 ? 1.0 : 0.7);
        lines.moveTo(at.x(), at.y() + offset);
        lines.lineTo(at.x() - len, at.y() + offset);
    }
    const QPainterPath path = strokeOutline(lines, width, Qt::RoundCap);
    fillWithEdge(p, path, l.colour(QStringLiteral("colour"), Qt::white), l.hair() * 0.5, false);
}

// A pole standing on "at" with a flag at its top: a pennant, or a
// chequered square as the linesman's flag.
void pole(QPainter& p, const Layer& l, bool linesman)
{
    const QPointF base = l.point(QStringLiteral("at"));
    const qreal size = l.length(QStringLiteral("size"), 0.8);
    const qreal stick = std::max(l.hair() * 1.2, size * 0.09);
    const qreal lean = l.number(QStringLiteral("lean"), 0);
    // A positive "lean" tips the pole to the right. Its length stays "size", so a leaning pole
    // ends lower.
    const QPointF top = polar(base, size, lean);
    QPainterPath staff(base);
    staff.lineTo(top);
    const QPainterPath staffShape = strokeOutline(staff, stick, Qt::RoundCap);
    QVector<QColor> colours = l.colours(QStringLiteral("colours"));
    // "colours" takes precedence over the single "colour". At least one entry is ensured here,
    // since the flag reads the first one without a further check.
    if (colours.isEmpty())
        colours = { l.colour(QStringLiteral("colour"), QColor(0xe8, 0x2c, 0x2c)) };
    const qreal fw = size * (linesman ? 0.5 : 0.55), fh = size * (linesman ? 0.4 : 0.36);
    QPainterPath flagShape;
    // The flag hangs to the right and down from the tip and stays level even when the pole leans.
    if (linesman)
        flagShape.addRect(QRectF(top.x(), top.y(), fw, fh));
    else
        flagShape = polygonPath({ top, top + QPointF(fw, fh * 0.5), top + QPointF(0, fh) });
    fill(p, strokeOutline(flagShape, l.hair() * 1.6, Qt::RoundCap, Qt::MiterJoin).united(flagShape), QColor(0x14, 0x16, 0x1a));
    fill(p, flagShape, colours[0]);
    if (linesman && colours.size() > 1) {
        QPainterPath checks;
        // The second colour covers the top right and bottom left quarters; the other two keep the
        // first colour painted before.
        checks.addRect(QRectF(top.x() + fw / 2, top.y(), fw / 2, fh / 2));
        checks.addRect(QRectF(top.x(), top.y() + fh / 2, fw / 2, fh / 2));
        fill(p, checks, colours[1]);
    }
    // The pole comes last so that it covers the flag's dark edge along the side where they meet.
    fillWithEdge(p, staffShape, l.colour(QStringLiteral("pole"), QColor(0xe6, 0xe8, 0xeb)), l.hair() * 0.5, false);
}

void cornerflag(QPainter& p, const Layer& l) { pole(p, l, false); }
void linesflag(QPainter& p, const Layer& l) { pole(p, l, true); }

// A referee's whistle from the side: a round chamber, a mouthpiece along
// its top with the air slot, and the ring of its cord.
void whistle(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal size = l.length(QStringLiteral("size"), 0.8);
    const qreal turn = l.number(QStringLiteral("rotation"), 0);
    const qreal r = size * 0.27;
    // The chamber lies left of and slightly below "at" to leave room for the mouthpiece on the
    // right. With size 10 its centre is 2 to the left and 0.8 down, with a radius of 2.7.
    const QPointF chamber(at.x() - size * 0.2, at.y() + size * 0.08);
    QPainterPath body = circlePath(chamber, r);
    // The mouthpiece starts at the chamber's centre, level with its top, and is one radius high.
    // The two shapes overlap, hence the winding rule and the merging before an edge is drawn
    // around them.
    body.addRoundedRect(QRectF(chamber.x(), chamber.y() - r, size * 0.62, r * 1.0), r * 0.2, r * 0.2);
    body.setFillRule(Qt::WindingFill);
    body = body.simplified();
    const QColor colour = l.colour(QStringLiteral("colour"), QColor(0xd9, 0xdd, 0xe3));
    const QPointF ringAt(chamber.x() - r * 0.9, chamber.y() + r * 0.9);
    const qreal ringWidth = std::max(l.hair(), r * 0.22);
    const QPainterPath ring = circlePath(ringAt, r * 0.42).subtracted(circlePath(ringAt, r * 0.42 - ringWidth));
    // The cord ring is drawn before the body, which covers the part where the two overlap. All
    // parts are turned by the same angle about "at", not about their own centres.
    fillWithEdge(p, rotated(ring, at, turn), colour, l.hair() * 0.6, false);
    fillWithEdge(p, rotated(body, at, turn), colour, edgeOf(l));
    // the air slot on top of the chamber, and its dark mouth
    QPainterPath slot;
    // Starts slightly above the chamber's top so that no strip of the body colour is left over the
    // slot.
    slot.addRect(QRectF(chamber.x() - r * 0.1, chamber.y() - r - std::max(l.hair(), r * 0.02), r * 0.55, std::max(l.hair() * 1.2, r * 0.28)));
    fill(p, rotated(slot, at, turn), QColor(0x22, 0x26, 0x2d));
    fill(p, rotated(circlePath(chamber, r * 0.3), at, turn), darker(colour, 0.2));
}

// An adhesive bandage, turned across the picture.
void bandage(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal size = l.length(QStringLiteral("size"), 0.9);
    const qreal w = size, h = size * 0.36;
    const qreal turn = l.number(QStringLiteral("rotation"), -45);
    // A corner radius of half the height gives fully round ends. The default turn of -45 degrees
    // is anticlockwise, so the strip rises to the right.
    const QPainterPath strip = rotated(roundedRectPath(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), h / 2), at, turn);
    fillWithEdge(p, strip, l.colour(QStringLiteral("colour"), QColor(0xe9, 0xc0, 0x93)), edgeOf(l));
    // The pad is built around the same centre and turned by the same angle as the strip, which
    // keeps it in the middle and parallel to it.
    const QPainterPath pad = rotated(roundedRectPath(QRectF(at.x() - w * 0.17, at.y() - h * 0.34, w * 0.34, h * 0.68), h * 0.12), at, turn);
    fill(p, pad, l.colour(QStringLiteral("pad"), QColor(0xf7, 0xf1, 0xe8)));
}

// A pie of two colours: the first takes "share" of the turn from the top.
void pie(QPainter& p, const Layer& l)
{
    const QPointF at = l.point(QStringLiteral("at"));
    const qreal r = l.length(QStringLiteral("r"), 0.42);
    QVector<QColor> colours = l.colours(QStringLiteral("colours"));
    if (colours.size() != 2)
        colours = { QColor(0x2f, 0x8f, 0xe8), QColor(0xe8, 0xec, 0xf1) };
    // The limits keep the sector between nothing and one full turn.
    const qreal share = std::clamp<qreal>(l.number(QStringLiteral("share"), 0.6), 0, 1);
    fill(p, circlePath(at, r + std::max(l.hair(), r * 0.12)), QColor(0x1c, 0x1f, 0x24));
    fill(p, circlePath(at, r), colours[1]);
    QPainterPath sector(at);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i)
        sector.lineTo(polar(at, r, 360.0 * share * i / steps));
    sector.closeSubpath();
    fill(p, sector, verticalGradient(at.y() - r, at.y() + r, lighter(colours[0], 0.2), colours[0]));
    // Dark lines separate the colours at the start and the end of the sector. At a share of 0 or 1
    // both fall together at the top. The cut with the disc keeps their flat ends from sticking out
    // over the rim.
    QPainterPath cut(at);
    cut.lineTo(polar(at, r, 0));
    cut.moveTo(at);
    cut.lineTo(polar(at, r, 360.0 * share));
    fill(p, strokeOutline(cut, std::max(l.hair(), r * 0.08), Qt::FlatCap).intersected(circlePath(at, r)), QColor(0x1c, 0x1f, 0x24));
}

// Small discs spaced evenly on a line, taking the colours in turn.
void dots(QPainter& p, const Layer& l)
{
    const QPointF from = l.point(QStringLiteral("from"), { 0.2, 0.8 });
    const QPointF to = l.point(QStringLiteral("to"), { 0.8, 0.8 });
    const int count = std::max(1, int(l.number(QStringLiteral("count"), 3)));
    const qreal r = l.length(QStringLiteral("r"), 0.08);
    QVector<QColor> colours = l.colours(QStringLiteral("colours"));
    if (colours.isEmpty())
        colours = { Qt::white };
    for (int i = 0; i < count; ++i) {
        // As in starrow(), both ends are used, and a single dot goes to the middle without a
        // division by zero.
        const QPointF at = from + (to - from) * (count == 1 ? 0.5 : qreal(i) / (count - 1));
        fill(p, circlePath(at, r + std::max(l.hair(), r * 0.3)), QColor(0x12, 0x14, 0x18));
        // The colours start again when they run out: five dots with two colours alternate and end
        // with the first.
        fill(p, circlePath(at, r), colours[i % colours.size()]);
    }
}

// A player seen from the front: head and body, standing on "at".
void player(QPainter& p, const Layer& l)
{
    const QPointF foot = l.point(QStringLiteral("at"));
    const qreal size = l.length(QStringLiteral("size"), 0.6);
    const qreal head = size * 0.17;
    const qreal bodyW = size * 0.42;
    // The height is measured up from the feet. With size 10 the head spans the top 3.4, and the
    // body begins 3.83 below the top, which leaves a small gap as the neck.
    QPainterPath figure = circlePath(QPointF(foot.x(), foot.y() - size + head), head);
    figure.addRoundedRect(QRectF(foot.x() - bodyW / 2, foot.y() - size + head * 2.25, bodyW, size - head * 2.25), bodyW * 0.35,
                          bodyW * 0.35);
    fillWithEdge(p, figure.simplified(), l.colour(QStringLiteral("colour"), QColor(0x3c, 0x78, 0xd8)), l.hair() * 0.8);
}

using ShapeFunction = void (*)(QPainter&, const Layer&);

// One entry of the table: the function that draws the shape and the parameter names it goes by.
struct Shape {
    ShapeFunction draw;
    // Reported by layerShapeParameters() and not consulted while drawing. "in" is not listed,
    // although Layer reads it for every shape. A new key in a draw function has to be added to its
    // list by hand.
    QStringList parameters;
};

const QHash<QString, Shape>& shapes()
{
    // Built on the first call and never changed afterwards, so pointers into it, such as those
    // layerShapeParameters() hands out, stay valid while the program runs.
    static const QHash<QString, Shape> all = {
        // flags
        { QStringLiteral("field"), { &field, { "colour" } } },
        { QStringLiteral("hstripes"), { &hstripes, { "colours", "weights" } } },
        { QStringLiteral("vstripes"), { &vstripes, { "colours", "weights" } } },
        { QStringLiteral("rect"), { &rect, { "colour", "radius", "edge" } } },
        { QStringLiteral("polygon"), { &polygon, { "points", "colour" } } },
        { QStringLiteral("cross"), { &cross, { "at", "width", "colour" } } },
        { QStringLiteral("saltire"), { &saltire, { "width", "colour" } } },
        { QStringLiteral("plus"), { &plus, { "at", "arm", "width", "colour" } } },
        { QStringLiteral("circle"), { &circle, { "at", "r", "colour", "edge" } } },
        { QStringLiteral("ellipse"), { &ellipse, { "at", "rx", "ry", "colour", "border", "borderwidth" } } },
        { QStringLiteral("ring"), { &ring, { "at", "r", "width", "colour" } } },
        { QStringLiteral("arc"), { &arc, { "at", "r", "width", "from", "to", "colour", "edge" } } },
        { QStringLiteral("star"), { &star, { "at", "r", "colour", "points", "inner", "rotation", "edge" } } },
        { QStringLiteral("starrow"), { &starrow, { "from", "to", "count", "r", "colour", "points", "inner", "rotation" } } },
        { QStringLiteral("stargrid"), { &stargrid, { "rows", "cols", "r", "colour", "points", "inner", "rotation" } } },
        { QStringLiteral("crescent"), { &crescent, { "at", "r", "cut", "offset", "rotation", "colour" } } },
        { QStringLiteral("sun"), { &sun, { "at", "r", "rays", "colour", "face" } } },
        { QStringLiteral("taegeuk"), { &taegeuk, { "at", "r", "colours", "rotation" } } },
        { QStringLiteral("trigram"), { &trigram, { "at", "size", "bars", "rotation", "colour" } } },
        { QStringLiteral("shield"), { &shield, { "at", "w", "h", "colour", "checks", "second", "border", "borderwidth" } } },
        { QStringLiteral("wave"), { &wave, { "y", "amplitude", "periods", "phase", "colour" } } },
        // symbols
        { QStringLiteral("ball"), { &ball, { "at", "r", "rim", "patches" } } },
        { QStringLiteral("card"), { &card, { "at", "w", "h", "colour", "rotation" } } },
        { QStringLiteral("arrow"), { &arrow, { "at", "size", "shaft", "direction", "colour" } } },
        { QStringLiteral("goal"), { &goal, { "colour", "net" } } },
        { QStringLiteral("spot"), { &spot, { "at", "rx", "ry", "colour" } } },
        { QStringLiteral("badge"), { &badge, { "at", "r", "kind", "colour" } } },
        { QStringLiteral("dial"), { &dial, { "at", "r", "from", "to", "fill", "hand", "rim" } } },
        { QStringLiteral("pitch"), { &pitch, { "colour" } } },
        { QStringLiteral("marker"), { &marker, { "at", "r", "colour" } } },
        { QStringLiteral("streaks"), { &streaks, { "at", "length", "count", "spacing", "width", "colour" } } },
        { QStringLiteral("cornerflag"), { &cornerflag, { "at", "size", "lean", "colour", "colours", "pole" } } },
        { QStringLiteral("linesflag"), { &linesflag, { "at", "size", "lean", "colour", "colours", "pole" } } },
        { QStringLiteral("whistle"), { &whistle, { "at", "size", "rotation", "colour" } } },
        { QStringLiteral("bandage"), { &bandage, { "at", "size", "rotation", "colour", "pad" } } },
        { QStringLiteral("pie"), { &pie, { "at", "r", "share", "colours" } } },
        { QStringLiteral("dots"), { &dots, { "from", "to", "count", "r", "colours" } } },
        { QStringLiteral("player"), { &player, { "at", "size", "colour" } } },
    };
    return all;
}

// layers: draws the picture's layers in order over a transparent ground.
void layers(QPainter& p, const DrawContext& c)
{
    const QRectF picture(0, 0, c.width(), c.height());
    for (const Recipe& recipe : c.picture.layers) {
        const auto it = shapes().constFind(recipe.name);
        // A layer with an unknown shape name is skipped without a message, and the rest of the
        // picture is still drawn.
        if (it == shapes().constEnd())
            continue;
        const Layer layer(recipe, picture, c.scale);
        // Each layer starts from the same painter state, whatever the shape before it has set.
        p.save();
        it->draw(p, layer);
        p.restore();
    }
}

} // namespace

// Returns null for an unknown shape, which differs from a known one with an empty list. The list
// belongs to the table and must not be deleted by the caller.
const QStringList* layerShapeParameters(const QString& shape)
{
    const auto it = shapes().constFind(shape);
    return it == shapes().constEnd() ? nullptr : &it->parameters;
}

void registerLayerRecipes(QMap<QString, RecipeFunction>& registry)
{
    // An entry already registered as "layers" would be replaced, as QMap keeps one value per key.
    registry.insert(QStringLiteral("layers"), &layers);
}

} // namespace artgen
