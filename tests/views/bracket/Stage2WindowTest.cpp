// The bracket on a real (headless) window, set up as the main window sets it
// up: its horizontal bar, clicks and double-clicks on boxes, scrolling, and
// pictures of the filled bracket at three sizes.
#include "BracketTestSupport.h"

#include "resources/artwork/Artwork.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"
#include "views/bracket/Stage2Cell.h"
#include "views/bracket/Stage2Table.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

using namespace brackettest;

namespace {

class BracketWindow : public TAK_UI_RSWindow {};

QString outputFolder()
{
    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(folder);
    return folder;
}

class Stage2OnWindow : public BracketTest {
protected:
    void SetUp() override
    {
        BracketTest::SetUp();
        window.setBackgroundColor(Qt::white);
        window.setBounds(0, 0, 666, 453);
        view.setBounds(0, 0, 666, 438);
        view.edgeLockRight = view.edgeLockBottom = true;
        bar.setBounds(0, 438, 666, 15);
        bar.edgeLockTop = false;
        bar.edgeLockRight = bar.edgeLockBottom = true;
        bar.setLineStep(10);
        window.addControl(&view);
        window.addControl(&bar);
        // What the main window does when the bracket opens.
        view.open = [this] {
            view.backgroundImage = Default_desktop_off();
            view.backgroundImageAlignH = 0;
            view.backgroundImageAlignV = 2;
            view.backgroundImageScaleMode = 7;
            view.hScrollBar = &bar;
            view.setContentAlign(2, 2, true);
            view.clipSubViews = true;
        };
        bar.valueChanged = [this] { view.hScrollChanged(true); };
        view.subViewDoubleClicked = [this](int32_t index) {
            doubleClickedTags.push_back(view.getSubViewAtIndex(index)->tag.toInt());
        };

        loadResults(playedUpToTheSemiFinals());
        stage2::buildTable(view);
        stage2::updateTable(view, data(), true);
        window.show();
        window.open();
        QApplication::processEvents();
        peer = view.peer();
        barPeer = qobject_cast<QScrollBar*>(bar.peer());
        ASSERT_NE(peer, nullptr);
        ASSERT_NE(barPeer, nullptr);
        peer->repaint();
    }

    QImage picture(const QString& name)
    {
        peer->repaint();
        const QImage image = window.contentWidget()->grab().toImage();
        image.save(outputFolder() + QLatin1Char('/') + name);
        return image;
    }

    void resize(int width, int height)
    {
        window.setBounds(0, 0, width, height + 15);
        QApplication::processEvents();
        ASSERT_EQ(view.width(), width);
        ASSERT_EQ(view.height(), height);
    }

    BracketWindow window;
    TestStage2View view { QStringLiteral("Stage2") };
    TAK_UI_RSScrollbar bar { QStringLiteral("ScrollBarStage2") };
    std::vector<int> doubleClickedTags;
    QWidget* peer = nullptr;
    QScrollBar* barPeer = nullptr;
};

} // namespace

TEST_F(Stage2OnWindow, ClicksSelectBoxesAndDoubleClicksReportTheirMatch)
{
    EXPECT_TRUE(bar.enabled());
    EXPECT_EQ(bar.maximum(), 2172 - 666);
    EXPECT_EQ(bar.pageStep(), 666);

    // Box 8 (the first quarter-final) lies at 313..603 x 71..151 of the view.
    QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_TRUE(view.getSubViewAtIndex(8)->selected);
    QTest::mouseDClick(peer, Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_EQ(doubleClickedTags, std::vector<int>{56});
    // Between the boxes nothing is reported.
    QTest::mouseDClick(peer, Qt::LeftButton, {}, QPoint(300, 60));
    EXPECT_EQ(doubleClickedTags, std::vector<int>{56});
    picture(QStringLiteral("bracket-666x438-selected.png"));

    // The user drags the bar: the final comes into sight and takes the clicks.
    barPeer->setValue(600);
    EXPECT_EQ(view.scrollPositionX, 600);
    EXPECT_EQ(view.findSubViewIndexByPoint(400, 140), 15);
    QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint(400, 140));
    EXPECT_TRUE(view.getSubViewAtIndex(15)->selected);
    EXPECT_FALSE(view.getSubViewAtIndex(8)->selected);
    QTest::mouseDClick(peer, Qt::LeftButton, {}, QPoint(400, 140));
    EXPECT_EQ(doubleClickedTags, (std::vector<int>{56, 63}));

    // Two notches of a sideways wheel: three line steps of the bar each.
    QWheelEvent wheel(QPointF(60, 60), peer->mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(-240, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(peer, &wheel);
    EXPECT_EQ(bar.value(), 600 + 2 * QApplication::wheelScrollLines() * bar.lineStep());
    EXPECT_EQ(view.scrollPositionX, bar.value());
}

TEST_F(Stage2OnWindow, PicturesAtThreeSizes)
{
    const QImage declared = picture(QStringLiteral("bracket-666x438.png"));
    // The frame's left column, and a box's dark tint over the backdrop.
    EXPECT_EQ(declared.pixelColor(0, 200), QColor(95, 95, 95));

    // Medium boxes, scrolled to the middle of the bracket.
    resize(1400, 640);
    peer->repaint();
    barPeer->setValue(bar.maximum() / 2);
    picture(QStringLiteral("bracket-1400x640-middle.png"));

    // Large boxes, the whole bracket centred in a wide view.
    resize(3400, 1000);
    const QImage whole = picture(QStringLiteral("bracket-3400x1000.png"));
    EXPECT_FALSE(bar.enabled());
    EXPECT_EQ(view.getSubViewAtIndex(15)->width(), 370);
    EXPECT_EQ(view.getSubViewAtIndex(15)->height(), 192);
    // The final's line towards the left semi-final is gold, between the
    // boxes at the final's middle height (view y 307).
    const QColor gold = whole.pixelColor(1480, 307);
    EXPECT_GT(gold.red(), 200);
    EXPECT_GT(gold.green(), 150);
    EXPECT_LT(gold.blue(), 80);
}
