// A demo canvas rendered offscreen and checked by its pixels.
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/Window.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/drawing/TAK_UI_WindowsNoFlickerCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

using platform::Color;
using platform::Picture;
namespace M = TAK_UI_Module;

namespace {

// A 10 x 10 red square and its twin of 20 x 20 in one-pixel red and blue columns.
std::pair<platform::PicturePtr, platform::PicturePtr> squareAndTwin()
{
    auto normal = Picture::create(10, 10, true);
    normal->image().fill(QColor(255, 0, 0));
    auto twin = Picture::create(20, 20, true);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            twin->setPixel(x, y, x % 2 ? Color(0, 0, 255) : Color(255, 0, 0));
    return {normal, twin};
}

class DemoCanvas : public TAK_UI_WindowsNoFlickerCanvas {
public:
    DemoCanvas()
        : TAK_UI_WindowsNoFlickerCanvas(QStringLiteral("DemoCanvas"))
    {
        std::tie(normal, twin) = squareAndTwin();
        icon = Picture::create(16, 16, true);
        icon->image().fill(QColor(30, 140, 220));
        paint = [this](platform::Graphics& g) { draw(g); };
    }

    void draw(platform::Graphics& g)
    {
        g.setForeColor(Color(255, 255, 255));
        g.fillRect(0, 0, g.width(), g.height());
        // Every alignment code around crosshairs.
        g.setTextSize(12);
        for (int h = 1; h <= 3; ++h) {
            for (int v = 0; v <= 3; ++v) {
                const int x = 60 + (h - 1) * 110, y = 20 + v * 30;
                g.setForeColor(Color(220, 220, 220));
                g.drawLine(x, y - 8, x, y + 8);
                g.drawLine(x - 8, y, x + 8, y);
                g.setForeColor(Color(0, 0, 0));
                M::drawString(&g, QStringLiteral("Hg %1/%2").arg(h).arg(v), x, y, h, v, 0, 0,
                              h == 2 ? std::optional<Color>(Color(180, 180, 180)) : std::nullopt, 0, 2);
            }
        }
        // A translucency ramp: black over white at 0, 0.25, 0.5, 0.75, 1.
        for (int i = 0; i < 5; ++i)
            M::fillRectWithColorAndAlpha(&g, 10 + i * 20, 150, 20, 20, Color(0, 0, 0), i * 0.25);
        // A normal picture and a double-resolution one of the same display size.
        M::drawPicture(&g, normal.get(), 10, 200, std::nullopt, std::nullopt, 1, 1, 0, 0);
        M::setRetinaPicture(twinCopy);
        M::drawPicture(&g, twinCopy.get(), 40, 200, std::nullopt, std::nullopt, 1, 1, 0, 0);
        // The screen's choice between the square and its twin.
        M::drawPicture(&g, M::chooseImageByScreenDPI(normal, twin).get(), 70, 200, std::nullopt, std::nullopt, 1, 1,
                       0, 0);
        // An icon and its looks.
        M::drawPicture(&g, icon.get(), 120, 200, std::nullopt, std::nullopt, 1, 1, 0, 0);
        M::drawPicture(&g, M::makeDisabledApperance(icon).get(), 140, 200, std::nullopt, std::nullopt, 1, 1, 0, 0);
        M::drawPicture(&g, M::makePressedApperance(icon).get(), 160, 200, std::nullopt, std::nullopt, 1, 1, 0, 0);
    }

    platform::PicturePtr normal, twin, icon;
    platform::PicturePtr twinCopy = squareAndTwin().second;
};

QImage render(platform::Window& window)
{
    window.show();
    QApplication::processEvents();
    const QPixmap pixmap = window.contentWidget()->grab();
    QImage image = pixmap.toImage();
    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(folder);
    image.save(folder + QStringLiteral("/drawing-demo-%1x.png").arg(pixmap.devicePixelRatio()));
    return image;
}

} // namespace

TEST(DrawingRender, DemoCanvasPixels)
{
    platform::Window window;
    window.setBounds(0, 0, 400, 260);
    DemoCanvas canvas;
    canvas.setBounds(0, 0, 400, 260);
    window.addControl(&canvas);
    const QImage image = render(window);
    const double ratio = image.devicePixelRatio();
    auto at = [&](int x, int y) { return QColor(image.pixel(int(x * ratio), int(y * ratio))); };

    // Translucency ramp: opaque black to invisible.
    EXPECT_EQ(at(15, 160), QColor(0, 0, 0));
    EXPECT_NEAR(at(55, 160).red(), 128, 2);
    EXPECT_EQ(at(95, 160), QColor(255, 255, 255));
    // Both squares cover 10 x 10 display pixels.
    EXPECT_EQ(at(19, 209), QColor(255, 0, 0));
    EXPECT_EQ(at(20, 209), QColor(255, 255, 255));
    EXPECT_NE(at(49, 209), QColor(255, 255, 255));
    EXPECT_EQ(at(50, 209), QColor(255, 255, 255));
    // Icon, disabled (lighter, translucent) and pressed (darker) looks.
    const QColor plain = at(125, 205), disabled = at(145, 205), pressed = at(165, 205);
    EXPECT_EQ(plain, QColor(30, 140, 220));
    EXPECT_GT(disabled.lightness(), plain.lightness());
    EXPECT_LT(pressed.value(), plain.value());
    if (ratio == 1.0) {
        // A standard display shows the normal square: plain red.
        EXPECT_EQ(at(71, 205), QColor(255, 0, 0));
        EXPECT_EQ(at(72, 205), QColor(255, 0, 0));
    } else {
        // A high-density display shows the twin's own columns, not a scaled copy.
        EXPECT_EQ(QColor(image.pixel(70 * 2 + 2, 205 * 2)), QColor(255, 0, 0));
        EXPECT_EQ(QColor(image.pixel(70 * 2 + 3, 205 * 2)), QColor(0, 0, 255));
    }
}
