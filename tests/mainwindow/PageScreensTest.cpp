// The five pages as the user sees them, with the finished tournament's
// results, at the window's default size and a large one; run once on a
// standard screen and once with QT_SCALE_FACTOR=2 on a high-density one.
//
// - After a page switch, what the paints left on the screen is the whole
//   window drawn afresh: changes gathered into later paints leave nothing
//   stale behind.
// - Every control of the page draws the very pixels it draws through the
//   slow reference paths: a translucent fill made as a picture with a grey
//   mask and composed pixel by pixel, a scaled picture scaled afresh at every
//   paint and drawn straight from the picture.
#include "MainWindowFixture.h"
#include "RealShapedResults.h"
#include "WindowInput.h"

#include "mainwindow/ToolbarUpdateButton.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/windows/Canvas.h"
#include "plist/plistDict.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include <QDir>
#include <QBackingStore>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

using namespace mainwindowtest;
using namespace testsupport;

namespace {

using platform::Color;
using platform::Picture;

// A picture as it looks, composed the slow way: the mask read pixel by pixel.
QImage composedSlowly(const Picture& picture)
{
    const std::shared_ptr<Picture> mask = const_cast<Picture&>(picture).mask(false);
    if (picture.hasAlphaChannel() || !mask)
        return picture.image();
    QImage composed = picture.image().convertToFormat(QImage::Format_ARGB32);
    const QImage& grey = mask->image();
    for (int y = 0; y < composed.height(); ++y) {
        for (int x = 0; x < composed.width(); ++x) {
            const QRgb pixel = composed.pixel(x, y);
            const int level = (x < grey.width() && y < grey.height()) ? qGray(grey.pixel(x, y)) : 0;
            composed.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), 255 - level));
        }
    }
    return composed;
}

// Draws through the slow reference paths (see the top of the file).
class ReferenceGraphics : public platform::PainterGraphics {
public:
    ReferenceGraphics(QPainter* painter, int width, int height)
        : PainterGraphics(painter, width, height)
    {
    }

    void fillRect(int x, int y, int width, int height) override
    {
        const Color color = foreColor();
        if (color.alpha == 0 || width <= 0 || height <= 0) {
            PainterGraphics::fillRect(x, y, width, height);
            return;
        }
        const std::shared_ptr<Picture> translucent = Picture::create(width, height, false);
        translucent->image().fill(QColor(color.red, color.green, color.blue));
        translucent->mask(true)->image().fill(QColor(color.alpha, color.alpha, color.alpha));
        painter()->drawImage(QRectF(x, y, width, height), composedSlowly(*translucent),
                             QRectF(0, 0, width, height));
    }

    void drawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight) override
    {
        if (!picture || width == 0 || height == 0 || sourceWidth <= 0 || sourceHeight <= 0)
            return;
        const QRect source(sourceX, sourceY, sourceWidth, sourceHeight);
        const QImage image = composedSlowly(*picture);
        const bool scaled = width != sourceWidth || height != sourceHeight;
        if (scaled && width > 0 && height > 0 && qint64(sourceWidth) * sourceHeight >= 256 * 256 &&
            image.rect().contains(source)) {
            const qreal ratio = painter()->device()->devicePixelRatioF();
            QImage copy = platform::Picture::smoothlyScaled(image.copy(source),
                                                            QSize(qRound(width * ratio), qRound(height * ratio)));
            copy.setDevicePixelRatio(ratio);
            painter()->drawImage(QPointF(x, y), copy);
            return;
        }
        painter()->drawImage(QRectF(x, y, width, height), image, QRectF(source));
    }

    std::unique_ptr<Graphics> clip(int x, int y, int width, int height) override;

private:
    class Clipped;
};

// A clipped surface restores the painter when it goes.
class ReferenceGraphics::Clipped : public ReferenceGraphics {
public:
    using ReferenceGraphics::ReferenceGraphics;
    ~Clipped() override { painter()->restore(); }
};

std::unique_ptr<platform::Graphics> ReferenceGraphics::clip(int x, int y, int width, int height)
{
    painter()->save();
    painter()->translate(x, y);
    painter()->setClipRect(QRect(0, 0, width, height), Qt::IntersectClip);
    auto child = std::make_unique<Clipped>(painter(), std::max(0, width), std::max(0, height));
    copyStateTo(*child);
    return child;
}

// The control painted over the backdrop, through the program's drawing or
// through the reference paths.
QImage paintControl(platform::Canvas& canvas, bool reference)
{
    const QSize size(canvas.width(), canvas.height());
    // What is under the control: every colour, so that the blending of
    // translucent pixels shows.
    QImage image = testsupport::colourfulImage(size, canvas.peer()->devicePixelRatioF());
    QPainter painter(&image);
    // As the control's peer sets its painter.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (reference) {
        ReferenceGraphics g(&painter, size.width(), size.height());
        canvas.Event_Paint(g);
    } else {
        platform::PainterGraphics g(&painter, size.width(), size.height());
        canvas.Event_Paint(g);
    }
    return image;
}

// The first pixel where the two differ, for the message.
QString firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel (%1, %2): %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    return {};
}

// What the paints left on the screen: the offscreen platform paints a window
// into an image, its backing store's device.
QImage onScreen(QWidget& window)
{
    auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

void save(const QImage& image, const QString& name)
{
    const QString dir = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class PageScreens : public MainWindowFixture {
protected:
    void startWithTheFinishedTournament()
    {
        std::filesystem::create_directories(folder());
        testsupport::writeFile(folder() / "results.xml", updatetest::realShapedResults());
        start();
        ASSERT_EQ(app->matchesResults->count(), 64);
        activateWindow(window());
    }
};

} // namespace

TEST_F(PageScreens, EveryPageIsDrawnWholeAndAsTheReferencePathsDrawIt)
{
    startWithTheFinishedTournament();
    Window7& w = window();
    struct Page {
        const char* name;
        TAK_UI_ToolbarButton& button;
    };
    const Page pages[] = {{"calendar", w.ToolbarButton_Matches()}, {"groups", w.ToolbarButton_Groups()},
                          {"stage2", w.ToolbarButton_Stage2()}, {"matchdetail", w.ToolbarButton_MatchDetail()},
                          {"options", w.ToolbarButton_Options()}};
    const qreal ratio = w.peer()->devicePixelRatioF();
    for (const QSize size : {QSize(w.width(), w.height()), QSize(1000, 760)}) {
        w.setBounds(0, 40, size.width(), size.height());
        waitUntilIdle();
        for (const Page& page : pages) {
            const QString name = QStringLiteral("screen-%1-%2x%3@%4x")
                                     .arg(QLatin1String(page.name))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(ratio);
            SCOPED_TRACE(name.toStdString());
            clickOn(page.button);
            waitUntilIdle();
            ASSERT_EQ(App::instance().pref_CurrentPanelId, QLatin1String(page.name));

            const QImage screen = onScreen(*w.peer());
            const QImage fresh = w.peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            save(fresh, name);
            if (screen != fresh) {
                save(screen, name + QStringLiteral("-screen"));
                ADD_FAILURE() << "the screen is not the window drawn afresh: "
                              << firstDifference(screen, fresh).toStdString();
            }

            int compared = 0;
            for (platform::Control* control : w.controls()) {
                auto* canvas = dynamic_cast<platform::Canvas*>(control);
                if (!canvas || !canvas->peer() || !canvas->peer()->isVisible() || canvas->width() < 1 ||
                    canvas->height() < 1)
                    continue;
                const QImage drawn = paintControl(*canvas, false);
                const QImage reference = paintControl(*canvas, true);
                ++compared;
                if (drawn != reference) {
                    save(drawn, name + QLatin1Char('-') + canvas->name());
                    save(reference, name + QLatin1Char('-') + canvas->name() + QStringLiteral("-reference"));
                    ADD_FAILURE() << canvas->name().toStdString() << " draws other pixels than the reference: "
                                  << firstDifference(drawn, reference).toStdString();
                }
            }
            EXPECT_GT(compared, 20);
        }
    }
}

// While the user drags the window's edge, each step is drawn at once; when
// the drag ends the window shows the finished drawing of its size, the same
// as a fresh one.
TEST_F(PageScreens, ALiveResizeEndsWithTheFinishedDrawing)
{
    startWithTheFinishedTournament();
    Window7& w = window();
    for (TAK_UI_ToolbarButton* button : {&w.ToolbarButton_Matches(), &w.ToolbarButton_MatchDetail()}) {
        clickOn(*button);
        waitUntilIdle();
        QWidget& frame = *w.peer();
        const QSize start = frame.size();
        for (int step = 1; step <= 6; ++step) {
            // As the window manager resizes the window: the frame, not by code.
            frame.resize(start + QSize(7, 5) * step);
            waitUntilIdle();
        }
        // The drawing of the last size comes once the drag has rested (the
        // window's resized event), however long that takes on a busy machine.
        const auto fresh = [&] { return frame.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        waitUntil([&] { return waitUntilIdle() && firstDifference(onScreen(frame), fresh()).isEmpty(); });
        EXPECT_EQ(firstDifference(onScreen(frame), fresh()), QString()) << App::instance().pref_CurrentPanelId.toStdString();
    }
}

namespace {
// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

// Changes asked for one after the other are drawn together once the event
// is done; the download's progress on the update button shows at once, while
// the download keeps the program busy.
TEST_F(PageScreens, ChangesAreDrawnTogetherAndTheDownloadProgressAtOnce)
{
    startWithTheFinishedTournament();
    Window7& w = window();
    waitUntilIdle();
    TAK_UI_ToolbarButton& button = w.ToolbarButton_UpdateResults();
    PaintCounter counter(button.peer());

    button.setCaption(QStringLiteral("1"));
    button.Refresh(true);
    button.setCaption(QStringLiteral("2"));
    button.Refresh(true);
    EXPECT_EQ(counter.paints, 0);
    waitUntilIdle();
    EXPECT_EQ(counter.paints, 1);

    ToolbarUpdateButton progress(button);
    progress.setCaption(QStringLiteral("57%"));
    progress.refreshNow();
    EXPECT_EQ(counter.paints, 2);
    // What the screen shows is the button with its progress.
    const qreal ratio = w.peer()->devicePixelRatioF();
    const QRect area(button.peer()->mapTo(w.peer(), QPoint(0, 0)) * ratio, button.peer()->size() * ratio);
    const QImage fresh = w.peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(firstDifference(onScreen(*w.peer()).copy(area), fresh.copy(area)), QString());
}

// The window made inactive by another window and active again: the bars
// and buttons that show the window's state are drawn again, once each time
// (the window's background changes colour under them too), the page views
// that look the same either way are not, and the screen is the window drawn
// afresh.
TEST_F(PageScreens, AnActivationChangeRedrawsWhatShowsItOnly)
{
    startWithTheFinishedTournament();
    Window7& w = window();
    clickOn(w.ToolbarButton_Matches());
    waitUntilIdle();
    PaintCounter table(w.TableMatches().peer());
    PaintCounter bar(w.TAK_UI_ToolbarBottom().peer());

    QWidget other;
    other.setGeometry(1200, 0, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !w.peer()->isActiveWindow(); }));
    waitUntilIdle();
    EXPECT_EQ(bar.paints, 1);
    other.hide();
    activateWindow(w);
    waitUntilIdle();
    EXPECT_EQ(bar.paints, 2);
    EXPECT_EQ(table.paints, 0);
    const QImage fresh = w.peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(firstDifference(onScreen(*w.peer()), fresh), QString());
}
