// GIF writing for the pictures kept as GIF files: what is written reads back
// the same through giflib and through Qt's own GIF reader, which is how the
// program opens them.

#include "GifWriter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A small flag-like picture: three stripes, an emblem and transparent corners.
QImage flagPicture()
{
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // Leaves out 2 x 2 pixels at each corner: columns 0-1 and 28-29 in rows 0-1 and 18-19.
            if ((x < 2 || x > 27) && (y < 2 || y > 17))
                continue; // transparent corners
            const QRgb stripe = x < 10 ? qRgb(0, 146, 70) : x < 20 ? qRgb(255, 255, 255) : qRgb(206, 43, 55);
            image.setPixel(x, y, stripe);
        }
    // A 4 x 4 emblem in columns 13-16, inside the white stripe. The picture thus has four opaque
    // colours and transparency, well within the 256 entries of a GIF palette, so no colour needs
    // to be changed.
    for (int y = 8; y < 12; ++y)
        for (int x = 13; x < 17; ++x)
            image.setPixel(x, y, qRgb(250, 200, 0));
    return image;
}

// Where the expected pixel is clear, only the alpha is compared, as the colour under it is never
// seen. An ASSERT here leaves this helper but not the test that called it. A picture that could
// not be read is null and fails on its size.
void expectSamePixels(const QImage& expected, const QImage& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            if (qAlpha(pa) == 0) {
                ASSERT_EQ(qAlpha(pb), 0) << x << "," << y;
                continue;
            }
            ASSERT_EQ(pa, pb) << x << "," << y;
        }
}

} // namespace

TEST(GifWriter, FewColoursRoundTripExactlyWithTransparency)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ALG_M.gif"));
    const QImage flag = flagPicture();
    QString error;
    ASSERT_TRUE(artgen::writeGif(flag, path, error)) << error.toStdString();

    expectSamePixels(flag, artgen::readGif(path, error));

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    const QImage viaQt = reader.read();
    ASSERT_FALSE(viaQt.isNull()) << reader.errorString().toStdString();
    expectSamePixels(flag, viaQt);
}

TEST(GifWriter, ManyColoursAreReducedCloseToTheOriginal)
{
    // Red and green together differ at every pixel, which makes about 3000 colours, far more than
    // a GIF palette holds. The values stay in range: at most 63 * 4 = 252 and 47 * 5 = 235, and
    // blue falls no lower than 129.
    QImage gradient(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, x == 0 && y == 0 ? qRgba(0, 0, 0, 0) : qRgb(x * 4, y * 5, 255 - x * 2));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gradient.gif"));
    QString error;
    ASSERT_TRUE(artgen::writeGif(gradient, path, error)) << error.toStdString();
    const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), gradient.size());
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    // error diffusion keeps the average colour of every area
    long error1 = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 1; x < 64; ++x) {
            const QRgb a = gradient.pixel(x, y);
            const QRgb b = back.pixel(x, y);
            EXPECT_EQ(qAlpha(b), 255);
            error1 += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // Column 0 is skipped because of its clear pixel, which leaves 48 * 63 pixels of three
    // channels: the limit is a mean difference of 20 per channel.
    EXPECT_LT(double(error1) / (48 * 63 * 3), 20.0);
}

TEST(GifWriter, ReportsWhatCannotBeWritten)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(artgen::writeGif(QImage(), dir.filePath(QStringLiteral("empty.gif")), error));
    EXPECT_FALSE(error.isEmpty());

    // Emptied before each call, so that the text found afterwards comes from that call.
    error.clear();
    // The folders do not exist, and the writer must report that.
    EXPECT_FALSE(artgen::writeGif(flagPicture(), dir.filePath(QStringLiteral("no/such/folder/flag.gif")), error));
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_TRUE(artgen::readGif(dir.filePath(QStringLiteral("missing.gif")), error).isNull());
    EXPECT_FALSE(error.isEmpty());
}
