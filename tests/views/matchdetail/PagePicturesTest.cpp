// Pictures of the match detail page (header, a stand-in of the detail
// toolbar, and the table showing one pane) at two window widths, set up as
// the main window sets up its detail table; saved under build/test-output/.
#include "MatchDetailFixture.h"

#include "platform/graphics/Graphics.h"
#include "plist/plistDict.h"
#include "resources/artwork/Artwork.h"
#include "views/matchdetail/MatchDetailHeaderView.h"
#include "views/matchdetail/MatchDetailPage.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace matchdetailtest {
namespace {

using namespace matchdetail;

// The page is stacked from these heights: the header takes rows 0 to 141, the toolbar 142 to 174,
// and the table starts at 175. The drawing and the pixel checks both use them, so a change moves
// both together.
constexpr int kHeaderHeight = 142;
constexpr int kToolbarHeight = 33;
constexpr int kScrollBarWidth = 16;

// One header and one table serve all pictures of a test, so each render sets their bounds and
// contents again.
class PagePicturesTest : public MatchDetailTest {
protected:
    void SetUp() override
    {
        MatchDetailTest::SetUp();
        table.backgroundImage = Default_desktop_off();
        table.backgroundImageAlignH = 0;
        table.backgroundImageAlignV = 2;
        table.backgroundImageScaleMode = 7;
        // The main window's row heights, chosen before every draw.
        table.willDrawView = [this](platform::Graphics& g, TAK_UI_Rect&) {
            if (app->pref_CurrentDetailPanelId.compare(QStringLiteral("scorers"), Qt::CaseInsensitive) == 0)
                table.defaultRowCellHeight = std::min(320, table.height());
            else
                table.defaultRowCellHeight = table.width() < 750 ? 24 : (g.width() > 1150 ? 44 : 30);
        };
    }

    // The page of the shown match and pane, as wide as the window.
    QImage renderPage(int windowWidth, int tableHeight)
    {
        // The controls point at this local object, so they must not be kept beyond the call.
        const ViewData shown = data();
        MatchDetailControls controls;
        controls.data = &shown;
        controls.matchIndex = &app->pref_CurrentDetailMatchIndex;
        controls.paneId = &app->pref_CurrentDetailPanelId;
        controls.header = &header;
        controls.table = &table;
        // Building leaves the table without shown rows, so the switch has to follow. It also
        // stores the pane id in its own spelling, which the toolbar drawing compares exactly.
        buildDetailOfMatch(controls, app->pref_CurrentDetailMatchIndex);
        switchDetailPanel(controls, app->pref_CurrentDetailPanelId);

        const int height = kHeaderHeight + kToolbarHeight + tableHeight;
        QImage page(windowWidth, height, QImage::Format_ARGB32);
        page.fill(QColor(40, 40, 40));
        QPainter painter(&page);
        // The window's backdrop behind the transparent header.
        const platform::PicturePtr backdrop = Default_desktop_off();
        if (backdrop) {
            const QImage image = backdrop->composedImage();
            // The larger ratio makes the image cover the whole page. An image of 1000 by 500 on a
            // page of 666 by 454 gives 0.666 and 0.908, so it is drawn 908 wide from x = -121.
            // What overhangs is cut equally left and right, or at the top.
            const double scale = std::max(double(windowWidth) / image.width(), double(height) / image.height());
            const QSizeF size(image.width() * scale, image.height() * scale);
            painter.drawImage(QRectF(QPointF((windowWidth - size.width()) / 2, height - size.height()), size), image);
        }
        {
            // The block ends this wrapper before the painter is used directly again.
            platform::PainterGraphics g(&painter, windowWidth, kHeaderHeight);
            header.setBounds(0, 0, windowWidth, kHeaderHeight);
            header.drawIntoGraphics(&g);
        }
        drawToolbarStandIn(painter, windowWidth);

        const int tableWidth = windowWidth - kScrollBarWidth;
        // The bounds must be set before the picture is taken, because the row height callback
        // reads the table's width and height.
        table.setBounds(0, 0, tableWidth, tableHeight);
        const platform::PicturePtr picture = table.getAsPicture(tableWidth, tableHeight, 32);
        // An ASSERT macro cannot be used in a function that returns a value, so a missing picture
        // is reported here and then skipped.
        EXPECT_TRUE(picture);
        if (picture)
            painter.drawImage(0, kHeaderHeight + kToolbarHeight, picture->composedImage());
        painter.fillRect(QRect(tableWidth, kHeaderHeight + kToolbarHeight, kScrollBarWidth, tableHeight),
                         QColor(222, 222, 222));
        return page;
    }

    // A plain band with the pane names where the detail toolbar stands.
    void drawToolbarStandIn(QPainter& painter, int width)
    {
        const QRect band(0, kHeaderHeight, width, kToolbarHeight);
        QLinearGradient gradient(band.topLeft(), band.bottomLeft());
        gradient.setColorAt(0, QColor(226, 226, 226));
        gradient.setColorAt(1, QColor(186, 186, 186));
        painter.fillRect(band, gradient);
        QFont font;
        font.setPixelSize(11);
        painter.setFont(font);
        const int paneWidth = 90;
        // The four boxes are centred: at width 666 the first starts at 153, and the others follow
        // every 90 pixels, each 86 wide with a gap of 4.
        const int left = (width - 4 * paneWidth) / 2;
        for (std::size_t k = 0; k < kPaneIds.size(); ++k) {
            const QRect pane(left + int(k) * paneWidth, kHeaderHeight + 6, paneWidth - 4, 21);
            const bool shown = kPaneIds[k] == app->pref_CurrentDetailPanelId;
            painter.fillRect(pane, shown ? QColor(120, 120, 120) : QColor(244, 244, 244));
            painter.setPen(shown ? Qt::white : Qt::black);
            painter.drawText(pane, Qt::AlignCenter, kPaneIds[k]);
        }
    }

    static void save(const QImage& image, const QString& fileName)
    {
        const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
        // Creates missing parent folders too, and succeeds when the folder is already there.
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + fileName)) << fileName.toStdString();
    }

    // The scroll bar strip, at 222, would count as light too, so a search for text must stay left
    // of it and below the toolbar.
    static bool light(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

    MatchDetailHeader header;
    DetailTable table;
};

TEST_F(PagePicturesTest, FourPanesOfAFinishedMatchAtTwoWidths)
{
    loadResults({ { 0, finishedOpeningMatch() } }, {}, true);
    // Two events carry media: their rows show the detail mark.
    const auto events = app->eventsOfMatch(0);
    events->index(2)->SetString("MU", "http://media.example/goal-29.mp4");
    events->index(6)->SetString("PU", "http://media.example/penalty-71.html");

    struct Size {
        int window;
        int table;
    };
    for (const Size& size : { Size { 666, 279 }, Size { 1200, 520 } }) {
        for (const QString& pane : kPaneIds) {
            SCOPED_TRACE((pane + QString::number(size.window)).toStdString());
            app->pref_CurrentDetailPanelId = pane;
            app->pref_CurrentDetailMatchIndex = 0;
            const QImage page = renderPage(size.window, size.table);
            ASSERT_FALSE(page.isNull());
            save(page, QStringLiteral("matchdetail-%1-%2.png").arg(pane).arg(size.window));

            // The header: the grey number box at the left of the top band,
            // group A's colour in the stage box at its right.
            const platform::Color stage = App::colorOfStage(QStringLiteral("G_A"));
            // The point lies 4 pixels in from the right edge, so it follows the window's width.
            // Blue is not compared.
            const QColor stageBox = page.pixelColor(size.window - 4, 32);
            EXPECT_NEAR(stageBox.green(), stage.green, 40);
            EXPECT_NEAR(stageBox.red(), stage.red, 40);
            // Some white text on the table's first row or cell.
            const int rowTop = kHeaderHeight + kToolbarHeight;
            bool text = false;
            // Searches rows 175 to 234, and both loops stop at the first light pixel.
            for (int y = rowTop; y < rowTop + 60 && !text; ++y) {
                for (int x = 0; x < size.window - kScrollBarWidth && !text; ++x)
                    text = light(page.pixelColor(x, y));
            }
            EXPECT_TRUE(text);
        }
    }
}

// Nothing is loaded beyond the empty results from SetUp, and 63 is the last match. No pixels are
// checked: the test proves that the page renders without data and saves the pictures for viewing.
TEST_F(PagePicturesTest, OpenFinalWithoutData)
{
    app->pref_CurrentDetailMatchIndex = 63;
    for (const QString& pane : { QStringLiteral("scorers"), QStringLiteral("events") }) {
        app->pref_CurrentDetailPanelId = pane;
        const QImage page = renderPage(666, 279);
        ASSERT_FALSE(page.isNull());
        save(page, QStringLiteral("matchdetail-final-%1-666.png").arg(pane));
    }
}

} // namespace
} // namespace matchdetailtest
