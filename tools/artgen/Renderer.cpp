/*
 * Turns a picture description into image files. generatePicture goes through the scales, lets
 * renderPicture draw with the recipe found by name, and hands the result to writePicture, which
 * picks the encoder by the file name's ending. Failures come back as false with a text in error,
 * except from renderPicture, whose null image generatePicture reports as an unknown recipe.
 */
#include "Renderer.h"

#include "GifWriter.h"
#include "PictureFile.h"
#include "Recipes.h"

#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace artgen {

QImage renderPicture(const PictureDescription& picture, int scale)
{
    const RecipeFunction recipe = recipeRegistry().value(picture.recipe.name);
    if (!recipe)
        return {};
    QImage image(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QSize state = picture.stateSize();
    for (int s = 1; s <= picture.states; ++s) {
        // A fresh painter for each state: a pen, transform or clip left behind by the recipe
        // cannot reach the next one.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.scale(scale, scale);
        // The painter is already scaled, so the offset counts unscaled units: with states 20 high,
        // state 3 begins at 40, which is pixel row 80 at scale 2.
        painter.translate(0, state.height() * (s - 1));
        // Each state is drawn on its own: nothing spills into its neighbours.
        painter.setClipRect(QRectF(0, 0, state.width(), state.height()));
        const DrawContext context { picture, s, QSizeF(state), qreal(scale) };
        recipe(painter, context);
    }
    QImage result = picture.isJpeg() ? image.convertToFormat(QImage::Format_RGB32)
                                     : image.convertToFormat(QImage::Format_ARGB32);
    result.setDotsPerMeterX(kDotsPerMeter72Dpi);
    result.setDotsPerMeterY(kDotsPerMeter72Dpi);
    return result;
}

namespace {

// Ignores pixels less than half opaque and stops at limit + 1, so the result tells whether the
// limit is exceeded, not by how much.
int opaqueColourCount(const QImage& image, int limit)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= 128)
                colours.insert(line[x] | 0xff000000u);
            if (colours.size() > limit)
                return int(colours.size());
        }
    }
    return int(colours.size());
}

} // namespace

QImage reduceColours(const QImage& source, int maxColours)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (opaqueColourCount(image, maxColours) <= maxColours)
        return image;
    // Round every channel to a coarser step until the colours fit: the flat
    // areas keep their colour, only the smoothed edges lose a little.
    for (int step = 2; step <= 128; step *= 2) {
        // Each pass starts from the unrounded image, so rounding errors do not add up.
        QImage reduced = image;
        // At step 32, 100 becomes 96, while 250 would become 256 and is capped at 255. Step 128
        // leaves 0, 128 and 255, at most 27 colours, so the limit of 255 used for GIFs is met by
        // then at the latest.
        auto round = [step](int value) { return std::min(255, (value + step / 2) / step * step); };
        for (int y = 0; y < reduced.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(reduced.scanLine(y));
            for (int x = 0; x < reduced.width(); ++x)
                line[x] = qRgba(round(qRed(line[x])), round(qGreen(line[x])), round(qBlue(line[x])), qAlpha(line[x]));
        }
        if (opaqueColourCount(reduced, maxColours) <= maxColours)
            return reduced;
    }
    return image;
}

bool writePicture(const QImage& image, const QString& path, QString& error)
{
    // The limit of 255 leaves one of a GIF's 256 palette entries free.
    if (path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive))
        return writeGif(reduceColours(image, 255), path, error);
    const bool jpeg = path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
    QSaveFile file(path);
    if (!openPictureFile(file, error))
        return false;
    QImageWriter writer(&file, jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (jpeg) {
        writer.setQuality(90);
        writer.setOptimizedWrite(true);
    } else {
        writer.setCompression(100); // a percentage for PNG: the strongest zlib level
    }
    QImage out = image;
    out.setDotsPerMeterX(kDotsPerMeter72Dpi);
    out.setDotsPerMeterY(kDotsPerMeter72Dpi);
    if (!writer.write(out)) {
        error = QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString());
        // Drops the partly encoded data, so a file already at this path keeps its content.
        file.cancelWriting();
        return false;
    }
    if (!commitPictureFile(file, error))
        return false;
    return true;
}

bool generatePicture(const PictureDescription& picture, const QString& folder, QString& error)
{
    const QDir dir(folder);
    // The twin is drawn anew at double scale, not enlarged. If it fails, the normal file has
    // already been written.
    for (int scale = 1; scale <= (picture.twin ? 2 : 1); ++scale) {
        const QImage image = renderPicture(picture, scale);
        if (image.isNull()) {
            error = QStringLiteral("[%1] unknown recipe '%2'").arg(picture.name, picture.recipe.name);
            return false;
        }
        const QString name = scale == 1 ? picture.fileName : picture.twinFileName();
        if (!writePicture(image, dir.filePath(name), error))
            return false;
    }
    return true;
}

} // namespace artgen
