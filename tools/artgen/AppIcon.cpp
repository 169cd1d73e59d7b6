/*
 * Draws the program's icon with vector shapes in a square of 256 units and writes it as PNG files
 * and one SVG file. drawAppIcon paints the pitch first and the ball over it, through whatever
 * painter it is given. renderAppIcon scales that painter to a pixel size, and writeAppIcons calls
 * it once per size before running the same drawing into an SVG generator. Shapes are cut to their
 * outlines as paths, so both outputs get the same geometry.
 */
#include "AppIcon.h"

#include "PictureFile.h"
#include "Renderer.h"
#include "Shapes.h"

#include <QDir>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>

namespace artgen {

namespace {

constexpr qreal kSide = 256;
const QPointF kBallCentre(128, 124);
constexpr qreal kBallRadius = 66;

// The y axis points down, so -90 degrees is straight up and growing angles run clockwise on the
// picture.
QPointF polar(const QPointF& centre, qreal radius, qreal degrees)
{
    const qreal a = degrees * M_PI / 180.0;
    return { centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a) };
}

// A regular pentagon whose first corner points in the given direction.
QPainterPath pentagon(const QPointF& centre, qreal radius, qreal directionDeg)
{
    QPainterPath path;
    for (int i = 0; i < 5; ++i) {
        const QPointF corner = polar(centre, radius, directionDeg + i * 72);
        if (i == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

void drawPitch(QPainter& p, const QRectF& tile, const QPainterPath& tileShape)
{
    p.fillPath(tileShape, verticalGradient(tile.top(), tile.bottom(), palette::greenTop, palette::greenBottom));
    // Mown bands across the pitch. Every shape is cut to its place rather
    // than clipped, so that the scalable file, which keeps no clipping,
    // shows the same picture.
    const qreal band = tile.height() / 7;
    // Of the seven bands, numbered from 0 at the top, 1, 3 and 5 are lightened. The tile is 232
    // units high, so each band takes about 33.
    for (int i = 1; i < 7; i += 2) {
        QPainterPath stripe;
        stripe.addRect(QRectF(tile.left(), tile.top() + i * band, tile.width(), band));
        p.fillPath(stripe.intersected(tileShape), QColor(255, 255, 255, 22));
    }
    // The halfway line and the centre circle.
    QPen line(QColor(255, 255, 255, 150), 5);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(tile.left() + 2, kBallCentre.y()), QPointF(tile.right() - 2, kBallCentre.y()));
    p.drawEllipse(kBallCentre, 92, 92);
    p.setPen(QPen(darker(palette::greenBottom, 0.35), 4));
    p.setBrush(Qt::NoBrush);
    // The rim is drawn last, so it covers the edges of the bands and the ends of the halfway line.
    p.drawPath(tileShape);
}

void drawBall(QPainter& p)
{
    // Its shadow on the grass.
    QRadialGradient shadow(QPointF(kBallCentre.x(), kBallCentre.y() + kBallRadius + 6), kBallRadius);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.save();
    p.translate(kBallCentre.x(), kBallCentre.y() + kBallRadius + 6);
    p.scale(1, 0.28);
    p.drawEllipse(QPointF(0, 0), kBallRadius, kBallRadius);
    p.restore();

    const QPainterPath ball = circlePath(kBallCentre, kBallRadius);
    // The light centre lies up and to the left of the middle. The gradient reaches 99 units, past
    // the far rim of a ball of radius 66, so the shading runs across the whole ball.
    QRadialGradient body(kBallCentre + QPointF(-22, -26), kBallRadius * 1.5);
    body.setColorAt(0, QColor(255, 255, 255));
    body.setColorAt(0.6, QColor(236, 238, 240));
    body.setColorAt(1, QColor(170, 176, 184));
    p.fillPath(ball, body);

    // The patches: one in the middle, five cut by the rim, and the seams
    // between them.
    const QColor patch(0x1c, 0x1f, 0x24);
    const QColor seamColour(0x3a, 0x3e, 0x45);
    const qreal middle = 25;
    p.fillPath(pentagon(kBallCentre, middle, -90), patch);
    const qreal outerPatch = 24;
    // Puts the centres of the outer patches 70 units out, just beyond the rim at 66, so that the
    // cut with the ball leaves only their inner part.
    const qreal outerDistance = kBallRadius + 4;
    for (int i = 0; i < 5; ++i) {
        const qreal direction = -90 + i * 72;
        const QPointF outer = polar(kBallCentre, outerDistance, direction);
        // Adding 180 degrees turns one corner towards the middle of the ball. That corner lies 70
        // - 24 = 46 units out, so the first seam runs from 25 to 46.
        p.fillPath(pentagon(outer, outerPatch, direction + 180).intersected(ball), patch);
        // From the middle patch's corner to the inner corner of the patch
        // beyond it, and across to the next patch round the ball.
        QPainterPath seams;
        seams.moveTo(polar(kBallCentre, middle, direction));
        seams.lineTo(polar(outer, outerPatch, direction + 180));
        const QPointF next = polar(kBallCentre, outerDistance, direction + 72);
        // A pentagon's corners are 72 degrees apart, so those beside the inner one lie at 180 - 72
        // = 108 degrees to either side of the outward direction. This joins the near corners of
        // two neighbouring patches.
        seams.moveTo(polar(outer, outerPatch, direction + 108));
        seams.lineTo(polar(next, outerPatch, direction + 72 - 108));
        // The seams become filled outlines because only an area can be cut to the ball; a pen
        // stroke would need clipping.
        p.fillPath(strokeOutline(seams, 3.2).intersected(ball), seamColour);
    }

    p.setPen(QPen(QColor(0x2a, 0x2d, 0x33), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ball);
    // A gloss on the upper left.
    p.setPen(Qt::NoPen);
    QRadialGradient gloss(kBallCentre + QPointF(-26, -30), 30);
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawEllipse(kBallCentre + QPointF(-26, -30), 30, 30);
}

} // namespace

const QVector<int>& appIconSizes()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QVector<int> sizes { 48, 64, 96, 128, 256 };
    return sizes;
}

void drawAppIcon(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Leaves a margin of 12 units on each side, which makes the tile 232 units square.
    const QRectF tile(12, 12, kSide - 24, kSide - 24);
    const QPainterPath tileShape = roundedRectPath(tile, 46);
    drawPitch(p, tile, tileShape);
    drawBall(p);
}

QImage renderAppIcon(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is converted. For 48 pixels the scale is 48
        // / 256 = 0.1875.
        QPainter painter(&image);
        painter.scale(pixels / kSide, pixels / kSide);
        drawAppIcon(painter);
    }
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    result.setDotsPerMeterX(kDotsPerMeter72Dpi);
    result.setDotsPerMeterY(kDotsPerMeter72Dpi);
    return result;
}

// Stops at the first failure and returns false with the reason in error. Sizes written before that
// stay on disk.
bool writeAppIcons(const QString& folder, const QString& name, QString& error)
{
    for (int size : appIconSizes()) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir)) {
            error = QStringLiteral("cannot create %1").arg(dir);
            return false;
        }
        if (!writePicture(renderAppIcon(size), dir + QLatin1Char('/') + name + QStringLiteral(".png"), error))
            return false;
    }

    const QString dir = folder + QStringLiteral("/hicolor/scalable/apps");
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".svg");
    QSaveFile file(path);
    if (!openPictureFile(file, error))
        return false;
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(QSize(int(kSide), int(kSide)));
    svg.setViewBox(QRectF(0, 0, kSide, kSide));
    svg.setTitle(name);
    {
        // The painter must be gone before the file is committed, because the generator completes
        // the SVG when painting ends.
        QPainter painter(&svg);
        drawAppIcon(painter);
    }
    return commitPictureFile(file, error);
}

} // namespace artgen
