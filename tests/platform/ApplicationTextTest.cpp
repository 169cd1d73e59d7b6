// The program's own application object, made in a process of its own (no
// test main makes one first), and the text it draws.
#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/Application.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The pixels of the image brighter than half.
int litPixels(const QImage& image)
{
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            lit += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return lit;
}

} // namespace

// Letters of every size the pages use are drawn on a double-resolution
// screen as on a standard one, with the settings the program's application
// makes for the process: the calendar's stage letters (35 and 40 pixels, 70
// and 80 on the device) and the other large figures included. Qt 6.4 draws
// no glyph taller than 64 device pixels once its glyph cache is allowed
// larger ones (QT_MAX_CACHED_GLYPH_SIZE).
TEST(ApplicationText, LargeLettersAreDrawnOnADoubleResolutionScreen)
{
    static char name[] = "platform_application_tests";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    platform::Application application(argc, argv);
    for (const int size : {12, 24, 35, 40, 60}) {
        SCOPED_TRACE(testing::Message() << size << " pixels");
        int lit[2] = {0, 0};
        for (const int ratio : {1, 2}) {
            QImage image(QSize(160, 120) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::black);
            {
                platform::PainterGraphics graphics(&image);
                graphics.setTextSize(size);
                graphics.setForeColor(platform::Color::rgb(255, 255, 255));
                graphics.drawString(QStringLiteral("A"), 20, 100);
            }
            lit[ratio - 1] = litPixels(image);
        }
        EXPECT_GT(lit[0], 0);
        // Four device pixels for each of the standard screen's, give or take
        // the edges' antialiasing.
        EXPECT_GT(lit[1], 3 * lit[0]);
    }
}
