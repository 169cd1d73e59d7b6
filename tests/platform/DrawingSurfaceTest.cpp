// What the drawing surfaces keep from paint to paint: pictures in the
// formats the painter draws fastest, texts shaped once, and during a live
// resize a kept copy of a large picture at least as large as the view.
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/LiveResize.h"
#include "platform/graphics/Picture.h"
#include "platform/windows/Canvas.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <utility>

using platform::Color;
using platform::Picture;
using testsupport::TempFolder;

namespace {

// A picture file written from the image.
std::shared_ptr<Picture> openedFrom(const QImage& image, const TempFolder& folder, const char* name)
{
    const std::filesystem::path file = folder.path() / name;
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    return Picture::open(file);
}

} // namespace

// Opaque files (a photo, a PNG with an alpha channel that it does not use)
// are kept as RGB32, translucent ones premultiplied; all read back as they
// were written and stay alpha-channel pictures, which translucent pixels
// can be written into.
TEST(Picture, FilesAreKeptInTheFormatsThePainterDrawsFastest)
{
    TempFolder folder;
    QImage colours(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            colours.setPixel(x, y, qRgba(40 * x + 20, 60 * y + 10, 200 - 30 * x, 255));
    QImage translucent = colours.copy();
    translucent.setPixel(1, 1, qRgba(200, 100, 50, 0));
    translucent.setPixel(2, 1, qRgba(255, 255, 255, 128));
    struct Case {
        const char* file;
        QImage image;
        QImage::Format kept;
        bool lossless;
    };
    const Case cases[] = {{"photo.jpg", colours.convertToFormat(QImage::Format_RGB888), QImage::Format_RGB32, false},
                          {"opaque.png", colours, QImage::Format_RGB32, true},
                          {"translucent.png", translucent, QImage::Format_ARGB32_Premultiplied, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto picture = openedFrom(c.image, folder, c.file);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->hasAlphaChannel());
        EXPECT_EQ(std::as_const(*picture).image().format(), c.kept);
        EXPECT_EQ(picture->isOpaque(), c.kept == QImage::Format_RGB32);
        if (c.lossless) {
            EXPECT_EQ(picture->pixel(3, 2), Color(140, 130, 110, 0));
        }
    }
    const auto picture = openedFrom(translucent, folder, "again.png");
    EXPECT_EQ(picture->pixel(1, 1).alpha, 255);
    EXPECT_EQ(picture->pixel(2, 1), Color(255, 255, 255, 127));

    // Translucent pixels written into an opaque one.
    const auto opaque = openedFrom(colours, folder, "written.png");
    opaque->setPixel(0, 0, Color(90, 80, 70, 255));
    EXPECT_EQ(opaque->pixel(0, 0).alpha, 255);
    EXPECT_FALSE(opaque->isOpaque());
    const auto filled = openedFrom(colours, folder, "filled.png");
    filled->image().fill(Qt::transparent);
    EXPECT_EQ(filled->pixel(2, 2).alpha, 255);
}

// A large area of a masked depth-32 picture drawn scaled (as a backdrop is)
// shows the area's colours where its mask is black and nothing where it is
// white: the masked looks are made for the scale and held while it reads
// them.
TEST(Picture, MaskedAreaDrawnScaledShowsThroughItsMask)
{
    const auto picture = Picture::create(600, 400, false);
    ASSERT_TRUE(picture);
    {
        QPainter painter(&picture->image());
        painter.fillRect(0, 0, 300, 400, QColor(200, 0, 0));
        painter.fillRect(300, 0, 300, 400, QColor(0, 0, 200));
    }
    const auto mask = picture->mask(true);
    {
        QPainter painter(&mask->image());
        painter.fillRect(0, 200, 600, 200, Qt::white);
    }
    const auto target = Picture::create(600, 800, true);
    target->image().fill(QColor(0, 160, 0));
    target->graphics()->drawPicture(picture.get(), 0, 0, 600, 800, 300, 0, 300, 400);
    struct Spot {
        int x, y;
        Color shown;
    };
    const Spot spots[] = {{10, 10, Color(0, 0, 200, 0)},  {590, 380, Color(0, 0, 200, 0)},
                          {10, 420, Color(0, 160, 0, 0)}, {590, 790, Color(0, 160, 0, 0)}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(testing::Message() << spot.x << "," << spot.y);
        EXPECT_EQ(target->pixel(spot.x, spot.y), spot.shown);
    }
}

// Text is measured and shaped once per font and drawn from what was kept:
// the pixels and measures of the painter's own drawText and font metrics,
// in every script, font and style, at both ratios, drawn twice in two
// colours as a shadowed label is. Each line reads in the direction of its
// first letter, as the painter of a picture lays it out, also where the
// painter is a window's, laid out left to right: a right-to-left line keeps
// its end punctuation and its Latin letters and digits at its reader's end
// ("خطأ!" ends at the left with its "!"), placed from its left edge all the
// same.
TEST(Text, KeptShapesDrawThePaintersOwnPixels)
{
    const QString texts[] = {
        QStringLiteral("Zodada - Croatia 3:1"),
        QStringLiteral("Thursday, 12 June 2014"),
        QStringLiteral("São Paulo · Łódź · Ñandú"),
        QStringLiteral("Русский язык, Ελληνικά"),
        QStringLiteral("العربية كأس 2014"),
        QStringLiteral("خطأ!"),
        QStringLiteral("إعادة تعيين كل البيانات..."),
        QStringLiteral("گروه A"),
        QStringLiteral("הנתונים עדיין אינם זמינים.\nשגיאה!"),
        QStringLiteral("Match 12 — עברית (3:1)"),
        QStringLiteral("日本語 ワールドカップ 中文 한국어"),
        QStringLiteral("ภาษาไทย हिन्दी"),
        QStringLiteral("  spaces around  "),
        QStringLiteral("two\nlines"),
        QString(),
    };
    struct Style {
        const char* family;
        int size;
        bool bold, italic, underline;
    };
    const Style styles[] = {{"", 0, false, false, false}, {"System", 11, true, false, false},
                            {"DejaVu Serif", 16, false, true, true}};
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Style& style : styles) {
            SCOPED_TRACE(testing::Message() << ratio << "x " << style.family << " " << style.size);
            QFont font = QApplication::font();
            if (*style.family && QLatin1String(style.family) != QLatin1String("System"))
                font.setFamily(QString::fromUtf8(style.family));
            if (style.size > 0)
                font.setPixelSize(style.size);
            font.setBold(style.bold);
            font.setItalic(style.italic);
            font.setUnderline(style.underline);
            const QFontMetricsF metrics(font);
            for (const QString& text : texts) {
                // The painter of a picture, and one laid out as a window's.
                // (No page underlines its text: a kept line that falls back
                // on other fonts underlines each font's part at that font's
                // own depth, where drawText draws one line.)
                for (const bool window : {false, true}) {
                    if (window && style.underline)
                        continue;
                    SCOPED_TRACE(text.toStdString() + (window ? " (window)" : " (picture)"));
                    QImage drawn = testsupport::colourfulImage(QSize(420, 60), ratio);
                    QImage painted = drawn.copy();
                    for (int time = 0; time < 2; ++time) {
                        QPainter painter(&drawn);
                        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                        painter.setRenderHint(QPainter::TextAntialiasing, true);
                        if (window)
                            painter.setLayoutDirection(Qt::LeftToRight);
                        platform::PainterGraphics g(&painter, 420, 60);
                        g.setTextFont(QString::fromUtf8(style.family));
                        g.setTextSize(style.size);
                        g.setBold(style.bold);
                        g.setItalic(style.italic);
                        g.setUnderline(style.underline);
                        g.setForeColor(Color(0, 0, 0));
                        g.drawString(text, 7, 31);
                        g.setForeColor(Color(250, 240, 230));
                        g.drawString(text, 7, 29);
                        EXPECT_EQ(g.stringWidth(text), metrics.horizontalAdvance(text));
                        EXPECT_EQ(g.textHeight(), int(std::ceil(metrics.height())));
                        EXPECT_EQ(g.textAscent(), int(std::ceil(metrics.ascent())));
                    }
                    {
                        QPainter painter(&painted);
                        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                        painter.setRenderHint(QPainter::TextAntialiasing, true);
                        // Each line in the direction of its first letter.
                        painter.setLayoutDirection(Qt::LayoutDirectionAuto);
                        painter.setFont(font);
                        const QStringList lines = text.split(QLatin1Char('\n'));
                        const int step = int(std::ceil(metrics.height()));
                        for (int time = 0; time < 2; ++time) {
                            for (const auto& [colour, y] : {std::pair(QColor(0, 0, 0), 31), {QColor(250, 240, 230), 29}}) {
                                painter.setPen(colour);
                                for (int i = 0; i < lines.size(); ++i)
                                    painter.drawText(QPointF(7, y + i * step), lines[i]);
                            }
                        }
                    }
                    EXPECT_EQ(drawn, painted);
                }
            }
        }
    }
}

namespace {

// A canvas that draws a large picture scaled over its whole area, as a view
// draws its backdrop.
class BackdropCanvas : public platform::Canvas {
public:
    explicit BackdropCanvas(std::shared_ptr<Picture> picture)
        : m_picture(std::move(picture))
    {
        edgeLockRight = true;
        edgeLockBottom = true;
    }
    int paints = 0;
    void Event_Paint(platform::Graphics& g) override
    {
        ++paints;
        g.drawPicture(m_picture.get(), 0, 0, width(), height(), 0, 0, m_picture->width(), m_picture->height());
    }

private:
    std::shared_ptr<Picture> m_picture;
};

// A backdrop of 640x400 whose scale shows: a gradient and a white bar.
std::shared_ptr<Picture> backdropPhoto()
{
    const auto photo = Picture::create(640, 400, true);
    QPainter painter(&photo->image());
    QLinearGradient gradient(0, 0, 640, 400);
    gradient.setColorAt(0, QColor(20, 90, 30));
    gradient.setColorAt(1, QColor(200, 220, 90));
    painter.fillRect(QRect(0, 0, 640, 400), gradient);
    painter.fillRect(QRect(300, 100, 7, 200), Qt::white);
    return photo;
}

// What the paints left on the screen: the offscreen platform paints a window
// into an image, its backing store's device.
QImage onScreen(QWidget& window)
{
    auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// A window whose content is a canvas drawing the backdrop over all of it,
// shown at 320x200.
struct BackdropWindow {
    std::shared_ptr<Picture> photo = backdropPhoto();
    platform::Window window;
    BackdropCanvas canvas{photo};

    BackdropWindow()
    {
        window.setBounds(40, 60, 320, 200);
        canvas.setBounds(0, 0, 320, 200);
        window.addControl(&canvas);
        window.show();
    }
    QWidget& frame() { return *window.peer(); }
    // Whether the backdrop's smooth copy for the size (in display pixels) is kept.
    bool kept(QSize size)
    {
        const qreal ratio = frame().devicePixelRatioF();
        return photo->keepsScaledArea(QRect(0, 0, 640, 400), size * ratio, ratio);
    }
    bool drawnAtFirstSize()
    {
        return testsupport::waitUntil([&] { return canvas.paints > 0 && kept(QSize(320, 200)); });
    }
    // A step of a drag of the window's size: the frame resized as the window
    // manager resizes it, not by code, and drawn at once. Neither runs the
    // event loop, so the end of the drag (the window's resized event, once
    // the sizes have rested) cannot come between the step and what the test
    // reads of it, however busy the machine.
    testing::AssertionResult dragTo(QSize frameSize)
    {
        const QSize content = QSize(canvas.width(), canvas.height()) + frameSize - frame().size();
        const int paints = canvas.paints;
        frame().resize(frameSize);
        if (QSize(canvas.width(), canvas.height()) != content)
            return testing::AssertionFailure() << "the canvas is " << canvas.width() << "x" << canvas.height();
        frame().repaint();
        if (canvas.paints == paints)
            return testing::AssertionFailure() << "the step was not drawn";
        return testing::AssertionSuccess();
    }
};

} // namespace

// A large picture drawn at its own size on a denser device (a backdrop that
// fits a view exactly, on a screen at double resolution) is scaled once for
// the device and kept, like any backdrop drawn scaled, rather than stretched
// by the painter at every paint; at the device's own density nothing is kept.
TEST(DrawingSurface, ALargePictureAtItsOwnSizeIsScaledOnceForADenserDevice)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const std::shared_ptr<Picture> photo = backdropPhoto();
        const QSize deviceSize = QSize(640, 400) * ratio;
        for (int paint = 0; paint < 2; ++paint) {
            QImage screen(deviceSize, QImage::Format_RGB32);
            screen.setDevicePixelRatio(ratio);
            screen.fill(Qt::black);
            {
                platform::PainterGraphics g(&screen);
                g.drawPicture(photo.get(), 0, 0, 640, 400, 0, 0, 640, 400);
            }
            EXPECT_EQ(photo->keepsScaledArea(QRect(0, 0, 640, 400), deviceSize, ratio), ratio != 1.0);
            // The white bar, seven pixels wide from x = 300, is where it was.
            EXPECT_EQ(screen.pixel(QPoint(303, 200) * ratio), qRgb(255, 255, 255));
            EXPECT_NE(screen.pixel(QPoint(290, 200) * ratio), qRgb(255, 255, 255));
        }
    }
}

// While the user drags the window's size, a large picture is drawn at each
// new size from a kept copy, not scaled smoothly anew; when the
// drag ends it is scaled once for the final size and the window shows the
// same as a fresh drawing of it.
TEST(LiveResize, StepsDrawTheNearestKeptSizeAndTheEndTheExactOne)
{
    BackdropWindow shown;
    ASSERT_TRUE(shown.drawnAtFirstSize());
    QWidget& frame = shown.frame();
    BackdropCanvas& canvas = shown.canvas;
    const auto kept = [&](QSize size) { return shown.kept(size); };

    const QSize start = frame.size();
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(shown.dragTo(start + QSize(9, 6) * step));
        EXPECT_TRUE(platform::liveResizeInProgress());
        EXPECT_FALSE(kept(QSize(canvas.width(), canvas.height()))) << step;
    }
    const QSize last(canvas.width(), canvas.height());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !platform::liveResizeInProgress() && kept(last); }));
    QApplication::processEvents();
    const QImage fresh = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen(frame), fresh);
    // The size the view left has gone (the copies made after it could take
    // its memory); the new one stays for later paints.
    EXPECT_FALSE(kept(QSize(320, 200)));
    EXPECT_TRUE(kept(last));
}

// A window dragged larger than every size its backdrop was scaled for: the
// first step makes one copy with room to grow, and the next steps show it
// cut to their size, the backdrop at the same scale (not stretched anew at
// each step); past that room another copy is made. The end of the drag
// scales it once for the final size, as a fresh drawing shows it.
TEST(LiveResize, GrowingStepsCutOneCopyWithRoomToGrow)
{
    BackdropWindow shown;
    ASSERT_TRUE(shown.drawnAtFirstSize());
    QWidget& frame = shown.frame();
    BackdropCanvas& canvas = shown.canvas;

    const QSize start = frame.size();
    const auto step = [&](QSize grown) {
        EXPECT_TRUE(shown.dragTo(start + grown));
        EXPECT_TRUE(platform::liveResizeInProgress());
        // The canvas covers the window's content, below its menu bar.
        return onScreen(frame).copy(0, frame.height() - canvas.height(), canvas.width(), canvas.height());
    };
    const QImage first = step(QSize(9, 6));
    const QImage second = step(QSize(18, 12));
    ASSERT_EQ(first.size(), QSize(329, 206));
    EXPECT_EQ(second.copy(0, 0, 329, 206), first);
    // A tenth more than 329x206 is 362x226: a step past it shows the whole
    // area again, scaled to a new room.
    const QImage past = step(QSize(60, 40));
    EXPECT_NE(past.copy(0, 0, 329, 206), first);

    const QSize last(canvas.width(), canvas.height());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !platform::liveResizeInProgress() && shown.kept(last); }));
    QApplication::processEvents();
    EXPECT_EQ(onScreen(frame), frame.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// A window closed while its size is being dragged (before the sizes rest)
// ends the live resize with the close: the pictures of the windows that stay
// are drawn scaled for their own size again, not cut from copies of other
// sizes for ever.
TEST(LiveResize, AWindowClosedDuringTheDragEndsIt)
{
    BackdropWindow shown;
    ASSERT_TRUE(shown.drawnAtFirstSize());
    ASSERT_TRUE(shown.dragTo(shown.frame().size() + QSize(9, 6)));
    ASSERT_TRUE(platform::liveResizeInProgress());
    EXPECT_TRUE(shown.window.close());
    EXPECT_FALSE(platform::liveResizeInProgress());

    // Another window, shown afterwards, has its backdrop scaled for its size.
    BackdropWindow other;
    EXPECT_TRUE(other.drawnAtFirstSize());
}
