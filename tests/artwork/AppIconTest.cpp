// The program's icon in the build's icon theme folder: a square PNG at every
// size from 48 to 256 pixels and a scalable picture that shows the same.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdlib>

namespace {

QString iconFile(const QString& sizeFolder, const char* extension)
{
    return QStringLiteral(VEREVU_ICONS_DIR "/hicolor/%1/apps/" VEREVU_APP_ID ".%2")
        .arg(sizeFolder, QLatin1String(extension));
}

// The mean difference per channel, 0 to 255, of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * x.width() * x.height());
}

} // namespace

TEST(AppIcon, APictureAtEverySizeOfTheThemeAndAScalableOne)
{
    QImage largest;
    for (int size : {48, 64, 96, 128, 256}) {
        const QString file = iconFile(QStringLiteral("%1x%1").arg(size), "png");
        QImage image(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_TRUE(image.hasAlphaChannel()) << size;
        // A rounded tile: clear corners, an opaque middle.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 8, size / 2)), 255) << size;
        largest = image;
    }

    const QString svg = iconFile(QStringLiteral("scalable"), "svg");
    QImageReader reader(svg);
    reader.setScaledSize(QSize(256, 256));
    const QImage scalable = reader.read();
    ASSERT_FALSE(scalable.isNull()) << svg.toStdString() << ": " << reader.errorString().toStdString();
    // Drawn from the same shapes, only the edges' smoothing differs.
    EXPECT_LT(meanDifference(scalable, largest), 2.0);
}
