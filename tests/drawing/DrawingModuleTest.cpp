#include "TestSupport.h"
// The drawing functions, checked call by call on a recording surface.
#include "CapturedLog.h"
#include "platform/graphics/BilinearScale.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/LargeImageBuffers.h"
#include "platform/graphics/LiveResize.h"
#include "platform/windows/Control.h"
#include "platform/windows/Window.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/drawing/TAK_UI_WindowsNoFlickerCanvas.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using platform::Color;
using platform::Picture;
using platform::RecordingGraphics;
namespace M = TAK_UI_Module;

namespace {
Color hsvPixel(double h, double s, double v, int transparency)
{
    return Color::fromHSV(h, s, v, transparency);
}
} // namespace

TEST(DrawString, OneLineCentredWithShadow)
{
    RecordingGraphics g(400, 300);
    g.charWidth = 8.3; // "abcde" is 41.5 wide
    g.setForeColor(Color(1, 2, 3));
    g.calls.clear();
    M::drawString(&g, QStringLiteral("abcde"), 100, 40, 2, 2, 0, -1, Color(9, 9, 9), 0, 2);
    EXPECT_EQ(g.calls, QStringList({"color(9,9,9,0)", "string(\"abcde\",79,45)", "color(1,2,3,0)",
                                    "string(\"abcde\",79,43)"}));
    EXPECT_EQ(g.foreColor(), Color(1, 2, 3));
}

TEST(DrawString, AlignmentCodes)
{
    struct Case {
        int alignH, alignV;
        const char* expected;
    } cases[] = {
        {3, 1, "string(\"abcde\",60,52)"}, {2, 1, "string(\"abcde\",80,52)"}, {0, 1, "string(\"abcde\",100,52)"},
        {1, 0, "string(\"abcde\",100,40)"}, {7, 4, "string(\"abcde\",100,52)"}, {1, -1, "string(\"abcde\",100,52)"},
        {1, 3, "string(\"abcde\",100,37)"},
    };
    for (const Case& c : cases) {
        RecordingGraphics g(400, 300);
        M::drawString(&g, QStringLiteral("abcde"), 100, 40, c.alignH, c.alignV, 0, 0);
        EXPECT_EQ(g.calls, QStringList({c.expected})) << c.alignH << "/" << c.alignV;
    }
}

TEST(DrawString, SeveralLines)
{
    const QString text = QStringLiteral("aaaaaaaaaa\nbbbbbbbb\n"); // widths 60 and 48, then an empty line
    auto draw = [&](int h, int v) {
        RecordingGraphics g(400, 300);
        g.charWidth = 6;
        M::drawString(&g, text, 200, 10, h, v, 0, 0);
        return g.calls;
    };
    EXPECT_EQ(draw(1, 1), QStringList({"string(\"aaaaaaaaaa\\nbbbbbbbb\\n\",200,22)"}));
    EXPECT_EQ(draw(3, 1), QStringList({"string(\"aaaaaaaaaa\",140,22)", "string(\"bbbbbbbb\",152,37)",
                                        "string(\"\",200,52)"}));
    EXPECT_EQ(draw(1, 3), QStringList({"string(\"aaaaaaaaaa\\nbbbbbbbb\\n\",200,-23)"}));
    EXPECT_EQ(draw(3, 3), QStringList({"string(\"aaaaaaaaaa\",140,7)", "string(\"bbbbbbbb\",152,22)",
                                        "string(\"\",200,37)"}));
    // A trailing line end counts one line more: centred, the text sits half a line higher.
    RecordingGraphics g(400, 300);
    M::drawString(&g, QStringLiteral("ab"), 0, 100, 1, 2, 0, 0);
    M::drawString(&g, QStringLiteral("ab\n"), 0, 100, 1, 2, 0, 0);
    EXPECT_EQ(g.calls, QStringList({"string(\"ab\",0,104)", "string(\"ab\\n\",0,97)"}));
}

TEST(DrawPicture, SizesTruncationAndDoubleResolution)
{
    auto picture = Picture::create(64, 48, true);
    RecordingGraphics g(400, 300);
    M::drawPicture(&g, picture.get(), 100, 0, 40.3, 10.0, 2, 0, 0, 0); // X = 79.85
    M::drawPicture(&g, picture.get(), 0, 0, 1.0, 1.0, 2, 0, 0, 0);     // X = -0.5
    M::drawPicture(&g, picture.get(), 10, 10, 20.0, std::nullopt, 1, 1, 0, 0);
    M::setRetinaPicture(picture);
    M::drawPicture(&g, picture.get(), 10, 10, std::nullopt, std::nullopt, 1, 3, 0, 0);
    M::drawPicture(&g, picture.get(), nullptr, 1, 1, 0, 0);
    M::drawPicture(&g, nullptr, 10, 10, std::nullopt, std::nullopt, 1, 1, 0, 0);
    EXPECT_EQ(g.calls, QStringList({
                           "picture(64x48,79,0,40,10,0,0,64,48)",
                           "picture(64x48,0,0,1,1,0,0,64,48)",
                           "picture(64x48,10,10,20,48,0,0,64,48)",
                           "picture(64x48,10,-14,32,24,0,0,64,48)",
                           "picture(64x48,0,0,64,48,0,0,64,48)",
                       }));
}

TEST(Fills, TransparencyBytesAndColourState)
{
    EXPECT_EQ(platform::transparencyByte(0.5), 127);
    EXPECT_EQ(platform::transparencyByte(0.15), 38);
    EXPECT_EQ(platform::transparencyByte(0.95), 242);
    EXPECT_EQ(platform::transparencyByte(1.0), 255);
    EXPECT_EQ(platform::toInt32(79.85), 79);
    EXPECT_EQ(platform::toInt32(-0.5), 0);
    EXPECT_EQ(platform::toInt32(std::nan("")), 0);
    EXPECT_EQ(platform::toInt32(1e20), 2147483647);

    RecordingGraphics g(100, 100);
    const TAK_UI_Rect rect(1.9, 2, 10, 5);
    M::fillRectWithColorAndAlpha(&g, &rect, Color(10, 20, 30, 99), 0.5);
    EXPECT_EQ(g.foreColor(), Color(10, 20, 30, 127));
    g.setForeColor(Color(1, 1, 1));
    M::fillRectWithColorAndAlpha(&g, 3, 4, 5, 6, Color(10, 20, 30), 0.15);
    M::fillRectWithColorAndAlpha(&g, 3, 4, 0, 6, Color(10, 20, 30), 0.15);
    EXPECT_EQ(g.foreColor(), Color(1, 1, 1));
    EXPECT_EQ(g.calls, QStringList({"color(10,20,30,127)", "fillRect(1,2,10,5)", "color(1,1,1,0)",
                                    "color(10,20,30,38)", "fillRect(3,4,5,6)", "color(1,1,1,0)"}));

    auto masked = M::getPictureWithColorAndAlpha(5, 6, Color(10, 20, 30), 0.15, false);
    EXPECT_EQ(masked->mask(false)->pixel(0, 0).red, 38);
    auto alpha = M::getPictureWithColorAndAlpha(1, 1, Color(10, 20, 30), 0.5, true);
    EXPECT_EQ(alpha->pixel(0, 0), Color(10, 20, 30, 127));
    EXPECT_EQ(M::getPictureWithColorAndAlpha(0, 5, Color(), 0, true), nullptr);
    EXPECT_EQ(M::getPictureWithColorAndAlpha(5, 0, Color(), 0, true), nullptr);
}

// The point form of the fill draws what it always drew, a picture of the
// colour with a grey mask, in one fill: the same pixels at both ratios, for
// the program's colours and transparencies and on a clipped surface.
TEST(Fills, TranslucentFillGivesThePixelsOfTheMaskedPicture)
{
    const Color colours[] = {Color(0, 0, 0), Color(255, 255, 255), Color(0, 80, 225), Color(143, 37, 201)};
    const double transparencies[] = {0, 0.1, 0.15, 0.25, 0.4, 0.45, 0.5, 0.6, 0.95, 1};
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Color& colour : colours) {
            for (const double transparency : transparencies) {
                SCOPED_TRACE(testing::Message() << ratio << "x " << RecordingGraphics::colorText(colour).toStdString()
                                                << " at " << transparency);
                QImage filled = testsupport::colourfulImage(QSize(40, 30), ratio);
                QImage drawn = filled.copy();
                {
                    platform::PainterGraphics g(&filled);
                    M::fillRectWithColorAndAlpha(&g, 3, 4, 17, 9, colour, transparency);
                    M::fillRectWithColorAndAlpha(g.clip(20, 10, 12, 12).get(), -2, 1, 9, 15, colour, transparency);
                }
                {
                    platform::PainterGraphics painted(&drawn);
                    platform::Graphics& g = painted;
                    const auto picture = M::getPictureWithColorAndAlpha(17, 9, colour, transparency, false);
                    g.drawPicture(picture.get(), 3, 4);
                    const auto clipped = M::getPictureWithColorAndAlpha(9, 15, colour, transparency, false);
                    g.clip(20, 10, 12, 12)->drawPicture(clipped.get(), -2, 1);
                }
                EXPECT_EQ(filled, drawn);
            }
        }
    }
}

namespace {

// The largest difference of a channel between two images of one size, over
// every pixel.
int largestChannelDifference(const QImage& one, const QImage& other)
{
    int worst = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    return worst;
}

// A harsh test card: neighbouring pixels far apart, so that a pixel taken
// from a place a fraction of a pixel off shows.
QImage harshCard(QSize size, bool alpha)
{
    QImage card(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < card.height(); ++y) {
        for (int x = 0; x < card.width(); ++x) {
            const QColor colour((x * 13 + y * 7) % 256, (x * y) % 256, (x ^ y) % 256, alpha ? (x + y) % 256 : 255);
            card.setPixel(x, y, qPremultiply(colour.rgba()));
        }
    }
    return card;
}

// The source drawn over the whole of an image of the size by the painter,
// smoothly, on this thread.
QImage paintersScale(const QImage& source, QSize size)
{
    QImage whole(size, source.format());
    QPainter painter(&whole);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), source, QRectF(source.rect()));
    return whole;
}

// The source scaled smoothly to the size in one run over all its rows, on
// this thread.
QImage scaledInOneRun(const QImage& source, QSize size)
{
    QImage whole(size, source.format());
    EXPECT_TRUE(platform::scaleRowsBilinear(source, whole.bits(), whole.bytesPerLine(), size, 0, size.height()));
    return whole;
}

} // namespace

// A smooth scale looks like Qt's own: on a smooth picture, enlarged or
// reduced a little, every pixel within a few levels of it, in the picture's
// own format; a reduction to less than half is Qt's own averaging.
TEST(Pictures, SmoothScaleLooksLikeQtsOwn)
{
    for (const bool alpha : {false, true}) {
        QImage image(320, 200, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour(x * 255 / 319, y * 255 / 199, (x + y) * 255 / 518, alpha ? 128 + x * 127 / 319 : 255);
                image.setPixel(x, y, qPremultiply(colour.rgba()));
            }
        }
        for (const QSize size : {QSize(633, 397), QSize(640, 400), QSize(300, 190), QSize(170, 101), QSize(100, 60)}) {
            SCOPED_TRACE(testing::Message() << (alpha ? "alpha " : "opaque ") << size.width() << "x" << size.height());
            const QImage ours = Picture::smoothlyScaled(image, size);
            const QImage qts =
                image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(image.format());
            ASSERT_EQ(ours.size(), size);
            EXPECT_EQ(ours.format(), image.format());
            EXPECT_LE(largestChannelDifference(ours, qts), 4);
            if (size.width() * 2 < image.width()) {
                EXPECT_EQ(ours, qts);
            }
        }
    }
}

// A large picture drawn scaled is scaled once per size, several sizes kept,
// and drawn without a copy: the same pixels as scaling it afresh, at both
// ratios, views of different sizes taking turns.
TEST(Pictures, ScaledCopiesAreKeptPerSize)
{
    const auto picture = Picture::create(300, 280, true);
    {
        QPainter painter(&picture->image());
        for (int i = 0; i < 300; i += 7)
            painter.fillRect(QRect(i, (i * 13) % 280, 11, 40), QColor::fromHsv((i * 5) % 360, 200, 220, 90 + i % 160));
    }
    const QSize sizes[] = {{500, 420}, {430, 350}, {500, 420}, {610, 390}, {430, 350}};
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << ratio << "x " << size.width() << "x" << size.height());
            QImage drawn = testsupport::colourfulImage(size + QSize(10, 10), ratio);
            QImage fresh = drawn.copy();
            platform::PainterGraphics(&drawn).drawPicture(picture.get(), 5, 5, size.width(), size.height(), 0, 0,
                                                          300, 280);
            QImage scaled = platform::Picture::smoothlyScaled(picture->image(), size * ratio);
            scaled.setDevicePixelRatio(ratio);
            QPainter(&fresh).drawImage(QPointF(5, 5), scaled);
            EXPECT_EQ(drawn, fresh);
        }
    }
    // The kept copy is handed out as it is, and dropped when the picture changes.
    const QImage kept = picture->scaledArea(QRect(0, 0, 300, 280), QSize(500, 420), 2.0);
    EXPECT_EQ(kept.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture->scaledArea(QRect(0, 0, 300, 280), QSize(500, 420), 2.0).cacheKey(), kept.cacheKey());
    picture->image().fill(Qt::red);
    const QImage changed = picture->scaledArea(QRect(0, 0, 300, 280), QSize(500, 420), 2.0);
    EXPECT_NE(changed.cacheKey(), kept.cacheKey());
    EXPECT_EQ(changed.pixel(250, 210), qRgb(255, 0, 0));
}

// A large picture scaled for each new size of its window takes the memory an
// earlier scaled copy gave back, which has room for a larger one: the copy
// after it, even larger, is drawn into the same memory (every pixel drawn,
// none left from the one before); one too large for every buffer given back
// takes a new one, and only a few buffers wait for the next copy.
TEST(Pictures, LargeScaledCopiesTakeTheMemoryOfThoseThatWent)
{
    using platform::LargeImageBuffers;
    LargeImageBuffers::releaseWaiting();
    QImage source(400, 300, QImage::Format_RGB32);
    {
        QPainter painter(&source);
        QLinearGradient gradient(0, 0, 400, 300);
        gradient.setColorAt(0, QColor(200, 30, 60));
        gradient.setColorAt(1, QColor(20, 90, 210));
        painter.fillRect(source.rect(), gradient);
    }
    const uchar* memory = nullptr;
    {
        const QImage first = Picture::smoothlyScaled(source, QSize(1280, 900));
        memory = first.constBits();
    }
    EXPECT_EQ(LargeImageBuffers::waiting(), 1u);
    const QImage larger = Picture::smoothlyScaled(source, QSize(1600, 1000));
    EXPECT_EQ(larger.constBits(), memory);
    EXPECT_EQ(LargeImageBuffers::waiting(), 0u);
    // Made while the first is held: memory of its own, the same pixels.
    const QImage fresh = Picture::smoothlyScaled(source, QSize(1600, 1000));
    EXPECT_NE(fresh.constBits(), memory);
    EXPECT_EQ(larger, fresh);
    {
        const QImage muchLarger = Picture::smoothlyScaled(source, QSize(2600, 1800));
        EXPECT_NE(muchLarger.constBits(), memory);
        EXPECT_NE(muchLarger.constBits(), fresh.constBits());
    }
    // A small image is an ordinary one.
    EXPECT_EQ(LargeImageBuffers::waiting(), 1u);
    EXPECT_FALSE(Picture::smoothlyScaled(source, QSize(600, 450)).isNull());
    EXPECT_EQ(LargeImageBuffers::waiting(), 1u);
    std::vector<QImage> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(Picture::smoothlyScaled(source, QSize(1300 + 50 * i, 900 + 40 * i)));
    held.clear();
    EXPECT_EQ(LargeImageBuffers::waiting(), LargeImageBuffers::kWaitingMost);
    LargeImageBuffers::releaseWaiting();
}

// A smooth scale maps each pixel's centre onto the source as the painter's
// smooth drawing does, and repeats the source's edges: on a harsh card, at
// each size, enlarged and reduced, across the painter's runs of 2048
// pixels, from sources two pixels wide or one row high, opaque and
// translucent, every pixel within a level or two of the painter's (a
// fraction of a pixel off would be many levels off).
TEST(Pictures, ASmoothScaleIsThePaintersBilinearDrawing)
{
    struct Case {
        QSize source;
        QSize size;
    };
    const Case cases[] = {
        {{640, 400}, {1281, 801}}, {{640, 400}, {2600, 1700}}, {{640, 400}, {500, 513}}, {{640, 400}, {1280, 800}},
        {{2, 3}, {7, 9}},          {{3, 1}, {11, 4}},           {{5, 5}, {5, 5}},        {{320, 200}, {4301, 5}},
    };
    for (const bool alpha : {false, true}) {
        for (const Case& scale : cases) {
            SCOPED_TRACE(testing::Message() << (alpha ? "alpha " : "opaque ") << scale.source.width() << "x"
                                            << scale.source.height() << " to " << scale.size.width() << "x"
                                            << scale.size.height());
            const QImage source = harshCard(scale.source, alpha);
            EXPECT_LE(largestChannelDifference(scaledInOneRun(source, scale.size), paintersScale(source, scale.size)),
                      3);
        }
    }
    // A source a pixel wide is left to the painter.
    QImage narrow(1, 40, QImage::Format_RGB32);
    narrow.fill(Qt::red);
    QImage into(QSize(8, 80), QImage::Format_RGB32);
    EXPECT_FALSE(platform::scaleRowsBilinear(narrow, into.bits(), into.bytesPerLine(), into.size(), 0, 80));
    EXPECT_EQ(Picture::smoothlyScaled(narrow, QSize(8, 80)), paintersScale(narrow, QSize(8, 80)));
}

// A large smooth scale, its lower half drawn on a second thread, gives the
// pixels of the scale drawn whole on one: no seam where the halves meet, at
// odd and even heights, enlarged and reduced, opaque and translucent.
TEST(Pictures, ALargeScaleDrawnOnTwoThreadsIsTheScaleDrawnWhole)
{
    for (const bool alpha : {false, true}) {
        const QImage source = harshCard(QSize(640, 400), alpha);
        for (const QSize size : {QSize(1281, 801), QSize(1300, 1024), QSize(500, 513), QSize(900, 2001)}) {
            SCOPED_TRACE(testing::Message() << (alpha ? "alpha " : "opaque ") << size.width() << "x" << size.height());
            const QImage shared = Picture::smoothlyScaled(source, size);
            ASSERT_EQ(shared.size(), size);
            EXPECT_EQ(largestChannelDifference(shared, scaledInOneRun(source, size)), 0);
        }
    }
}

namespace {

// The bytes of address space the process has mapped.
rlim_t addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::stoull(line.substr(7))) * 1024;
    }
    return 0;
}

} // namespace

// The first large smooth scale of a process that can make no more threads
// (its address space is full to the last few megabytes, as under a limit the
// user set, so no thread gets a stack) is drawn whole on the calling thread:
// the helper it would share the scale with never comes, and the scale never
// waits for it. Run in a process of its own, where no helper exists yet.
TEST(Pictures, ALargeScaleWithoutAThreadForItsHelperIsDrawnOnTheCallingThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QImage source = harshCard(QSize(320, 200), false);
    const QSize size(600, 601);
    const QImage whole = scaledInOneRun(source, size);
    EXPECT_EXIT(
        {
            // A scale that waits for a helper that never comes ends here.
            ::alarm(10);
            // Room for the scaled image (1.4 MB) and the drawing, none for
            // the stack of a new thread (8 MB, or more).
            ::rlimit room {};
            ::getrlimit(RLIMIT_AS, &room);
            room.rlim_cur = addressSpaceInUse() + 4 * 1024 * 1024;
            if (::setrlimit(RLIMIT_AS, &room) != 0)
                std::_Exit(2);
            try {
                std::thread([] {}).join();
                std::_Exit(3); // a thread could still be made: nothing is shown
            } catch (const std::system_error&) {
            }
            const QImage shared = Picture::smoothlyScaled(source, size);
            std::_Exit(shared.size() == size && largestChannelDifference(shared, whole) == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A small picture stretched over a large area (a piece of a box) is stretched
// once per size, from the first paint at that size on, and an area whose
// columns (or rows) are all alike is stretched as one column (row) repeated,
// kept whole or, during a live resize, stretched unsmoothed: the pixels the
// painter gives when it stretches the area itself, at both ratios, straight
// on the surface and on clipped ones at other places of the device, the
// first time and when it is kept.
TEST(Pictures, SmallPicturesStretchedOverLargeAreasAreStretchedOnce)
{
    // Translucent colours that vary across and down, only down (every column
    // alike), only across (every row alike), or not at all.
    const auto pixelAt = [](int x, int y) {
        return Color::fromHSV((x * 7 + y * 3) % 24 / 24.0, 0.7, 0.9, (x * y * 5) % 256);
    };
    struct Kind {
        const char* name;
        std::function<Color(int, int)> pixel;
    };
    const Kind kinds[] = {{"varied", pixelAt},
                          {"columns alike", [&](int, int y) { return pixelAt(5, y); }},
                          {"rows alike", [&](int x, int) { return pixelAt(x, 9); }},
                          {"one colour", [&](int, int) { return pixelAt(5, 9); }}};
    struct Case {
        QRect area;
        QRect source;
    };
    const Case cases[] = {{{3, 5, 300, 200}, {8, 8, 8, 32}},
                          {{0, 0, 640, 13}, {0, 0, 24, 8}},
                          {{7, 9, 8, 400}, {0, 8, 8, 32}},
                          {{1, 2, 333, 129}, {0, 0, 24, 48}},
                          {{5, 11, 150, 301}, {8, 0, 8, 48}}};
    const auto drawEveryCase = [&](bool live) {
        for (const Kind& kind : kinds) {
            const auto picture = Picture::create(24, 48, true);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 24; ++x)
                    picture->setPixel(x, y, kind.pixel(x, y));
            const QImage& pixels = std::as_const(*picture).image();
            for (const qreal ratio : {1.0, 2.0}) {
                for (const Case& c : cases) {
                    SCOPED_TRACE(testing::Message() << kind.name << (live ? " live " : " ") << ratio << "x "
                                                    << c.area.width() << "x" << c.area.height());
                    QImage drawn = testsupport::colourfulImage(QSize(700, 450), ratio);
                    QImage painted = drawn.copy();
                    const auto drawArea = [&](platform::Graphics& g) {
                        g.drawPicture(picture.get(), c.area.x(), c.area.y(), c.area.width(), c.area.height(),
                                      c.source.x(), c.source.y(), c.source.width(), c.source.height());
                    };
                    {
                        platform::PainterGraphics g(&drawn);
                        drawArea(g);
                        for (int time = 0; time < 3; ++time)
                            drawArea(*g.clip(30, 20, 500, 400));
                        drawArea(*g.clip(3, 7, 600, 430));
                    }
                    {
                        QPainter painter(&painted);
                        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                        painter.drawImage(QRectF(c.area), pixels, QRectF(c.source));
                        painter.save();
                        painter.translate(30, 20);
                        painter.setClipRect(QRect(0, 0, 500, 400));
                        for (int time = 0; time < 3; ++time)
                            painter.drawImage(QRectF(c.area), pixels, QRectF(c.source));
                        painter.restore();
                        painter.translate(3, 7);
                        painter.setClipRect(QRect(0, 0, 600, 430));
                        painter.drawImage(QRectF(c.area), pixels, QRectF(c.source));
                    }
                    EXPECT_EQ(drawn, painted);
                }
            }
        }
    };
    drawEveryCase(false);
    platform::beginLiveResize();
    drawEveryCase(true);
    platform::endLiveResize();
    // A size is stretched when it is first asked for, then kept.
    const auto picture = Picture::create(24, 48, true);
    picture->image().fill(QColor(10, 200, 30, 140));
    const QImage kept = picture->stretchedArea(QRect(8, 8, 8, 32), QSize(310, 200), 2.0, true);
    EXPECT_EQ(kept.size(), QSize(620, 400));
    EXPECT_EQ(picture->stretchedArea(QRect(8, 8, 8, 32), QSize(310, 200), 2.0, true).cacheKey(), kept.cacheKey());
}

// A translucent picture keeps its pixels premultiplied, as the painter draws
// them: a colour reads back as near as its opacity lets it (to within half
// of 255 / opacity on each channel), and a fully transparent pixel has none.
testing::AssertionResult looksLike(const Color& read, const Color& written)
{
    const int opacity = 255 - written.alpha;
    const double slack = opacity == 0 ? 255 : 0.5 + 127.5 / opacity;
    const auto near = [&](int a, int b) { return std::abs(a - b) <= slack; };
    if (read.alpha == written.alpha && near(read.red, written.red) && near(read.green, written.green) &&
        near(read.blue, written.blue))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << RecordingGraphics::colorText(read).toStdString() << " read for "
                                       << RecordingGraphics::colorText(written).toStdString();
}

TEST(Looks, DisabledAndPressedPixels)
{
    auto icon = Picture::create(2, 1, true);
    icon->setPixel(0, 0, hsvPixel(0, 0.5, 0.8, 0));
    icon->setPixel(1, 0, hsvPixel(0, 0.5, 0.8, 100));
    icon->horizontalResolution = icon->verticalResolution = 144;

    auto disabled = M::makeDisabledApperance(icon);
    ASSERT_TRUE(disabled);
    EXPECT_TRUE(looksLike(disabled->pixel(0, 0), Color(204, 122, 122, 114)));
    EXPECT_EQ(disabled->pixel(1, 0).alpha, 214);
    EXPECT_NEAR(disabled->pixel(0, 0).saturation(), 0.4, 0.01);
    EXPECT_EQ(disabled->horizontalResolution, 144);

    auto pressedSource = Picture::create(1, 1, true);
    pressedSource->setPixel(0, 0, hsvPixel(0, 0.5, 0.8, 40));
    auto pressed = M::makePressedApperance(pressedSource);
    EXPECT_TRUE(looksLike(pressed->pixel(0, 0), Color(153, 77, 77, 40)));

    // Out-of-range results are clamped; the source is never changed.
    auto grey = Picture::create(1, 1, true);
    grey->setPixel(0, 0, Color(10, 10, 10, 200));
    const Color greyRead = grey->pixel(0, 0);
    EXPECT_TRUE(looksLike(greyRead, Color(10, 10, 10, 200)));
    EXPECT_EQ(M::makeDisabledApperance(grey)->pixel(0, 0).alpha, 255);
    EXPECT_EQ(M::makePressedApperance(grey)->pixel(0, 0), Color(0, 0, 0, 200));
    EXPECT_EQ(grey->pixel(0, 0), greyRead);
    EXPECT_EQ(M::makeDisabledApperance(nullptr), nullptr);
}

TEST(Looks, MaskedPictureLooksLightenTheMask)
{
    auto icon = Picture::create(2, 2, false);
    icon->image().fill(QColor(204, 102, 102));
    auto disabled = M::makeDisabledApperance(icon);
    EXPECT_FALSE(icon->mask(false)); // the shared source is left as it was
    EXPECT_EQ(disabled->mask(false)->pixel(0, 0).red, 115); // a missing mask counts as black; + 0.45
    auto pressed = M::makePressedApperance(icon);
    EXPECT_FALSE(icon->mask(false));
    EXPECT_EQ(pressed->mask(false)->pixel(0, 0).red, 0);
    EXPECT_FALSE(disabled->hasAlphaChannel());
}

TEST(Copies, AreaReachingOutsideIsTransparentAndSourceKeepsItsMask)
{
    auto strip = Picture::create(25, 8, true);
    strip->image().fill(QColor(255, 0, 0, 255));
    auto copy = M::getPictureRectCopy(strip, 10, 0, 20, 8, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->width(), 20);
    EXPECT_EQ(copy->pixel(14, 3), Color(255, 0, 0, 0));
    EXPECT_EQ(copy->pixel(15, 3).alpha, 255);

    auto masked = Picture::create(25, 8, false);
    masked->mask(true);
    auto maskedCopy = M::getPictureRectCopy(masked, 10, 0, 20, 8, false);
    EXPECT_EQ(maskedCopy->mask(false)->pixel(15, 3).red, 255); // invisible outside
    EXPECT_EQ(maskedCopy->mask(false)->pixel(14, 3).red, 0);
    EXPECT_TRUE(masked->mask(false));
    EXPECT_FALSE(M::getPictureRectCopy(masked, 0, 0, 5, 5, true)->mask(false));

    auto half = Picture::create(4, 4, true);
    half->image().fill(QColor(0, 0, 0, 128));
    EXPECT_EQ(M::getPictureRectCopy(half, 0, 0, 4, 4, true)->pixel(1, 1).alpha, 0);

    EXPECT_EQ(M::getPictureRectCopy(strip, 0, 0, 0, 5, false), nullptr);
    EXPECT_EQ(M::getPictureRectCopy(strip, 0, 0, 5, -1, false), nullptr);
    EXPECT_EQ(M::getPictureRectCopy(nullptr, 0, 0, 5, 5, false), nullptr);
    EXPECT_EQ(M::convertToPictureWithAlphaChannel(strip), strip);
    auto converted = M::convertToPictureWithAlphaChannel(masked);
    EXPECT_TRUE(converted->hasAlphaChannel());
    EXPECT_EQ(converted->pixel(0, 0).alpha, 0);
}

TEST(Copies, DrawAreaIntoImages)
{
    auto source = Picture::create(10, 6, true);
    source->image().fill(QColor(0, 0, 255, 255));
    auto destination = M::smartNewPicture(20, 20, 8);
    EXPECT_TRUE(destination->hasAlphaChannel());
    M::drawImageRectAreaIntoImage(destination, 5, 5, source, std::nullopt, std::nullopt, 4.0);
    EXPECT_EQ(destination->pixel(8, 10), Color(0, 0, 255, 0));
    EXPECT_EQ(destination->pixel(9, 10).alpha, 255);
    EXPECT_EQ(destination->pixel(8, 11).alpha, 255);
    M::drawImageRectAreaIntoImage(nullptr, 0, 0, source);

    auto opaque = Picture::create(20, 20, false);
    M::drawImageRectAreaIntoImage(opaque, 2, 2, source);
    EXPECT_EQ(opaque->pixel(2, 2), Color(0, 0, 255, 0));
    EXPECT_EQ(opaque->mask(false)->pixel(2, 2).red, 0);
}

TEST(HighDensity, DisplaySizeAndChoice)
{
    auto normal = Picture::create(32, 24, true);
    auto twin = Picture::create(64, 48, true);
    EXPECT_EQ(M::displayWidth(twin.get()), 64);
    twin->horizontalResolution = 144;
    EXPECT_FALSE(M::isRetinaPicture(twin.get()));
    EXPECT_EQ(M::setRetinaPicture(twin), twin);
    EXPECT_EQ(M::displayWidth(twin.get()), 32);
    EXPECT_EQ(M::displayHeight(twin.get()), 24);
    EXPECT_EQ(M::displayWidth(nullptr), 0);
    // The offscreen test screen is a standard display.
    EXPECT_FALSE(M::isRetinaDisplay());
    EXPECT_EQ(M::chooseImageByScreenDPI(normal, twin), normal);
    EXPECT_EQ(M::chooseImageByScreenDPI(nullptr, twin), nullptr);
}

TEST(HighDensity, AllParentsEnabled)
{
    platform::Window window;
    platform::Control grandparent, parent, child;
    window.addControl(&grandparent);
    window.addControl(&parent, &grandparent);
    window.addControl(&child, &parent);
    child.setEnabled(false);
    EXPECT_TRUE(M::allParentsEnabled(nullptr));
    EXPECT_TRUE(M::allParentsEnabled(&child));
    grandparent.setEnabled(false);
    EXPECT_FALSE(M::allParentsEnabled(&child));
    EXPECT_TRUE(M::allParentsEnabled(&grandparent));
}

TEST(CanvasBase, DebugLineWhileTheLogIsOn)
{
    TAK_UI_WindowsNoFlickerCanvas canvas(QStringLiteral("TAK_UI_SizeManagedCanvas1"));
    int painted = 0;
    canvas.paint = [&](platform::Graphics&) { ++painted; };
    RecordingGraphics g(316, 346);
    canvas.Event_Paint(g);
    EXPECT_EQ(painted, 1);

    {
        testsupport::CapturedLog log;
        canvas.Event_Paint(g);
        EXPECT_TRUE(log.Log().text().endsWith(QStringLiteral("TAK_UI_SizeManagedCanvas1: paint WINNOFC start: 316,346\n")));
        EXPECT_EQ(painted, 2);
    }

    int opened = 0;
    canvas.open = [&] { ++opened; };
    canvas.Event_Open();
    EXPECT_EQ(opened, 1);
    canvas.setDefaultCanvasBehavior(true);
    EXPECT_TRUE(canvas.defaultCanvasBehavior());
}
