// A table with its scroll bar on a real (headless) window: real pointer and
// wheel events, a resize by code, and a picture of the result.
#include "ScrollViewsTestSupport.h"
#include "TestSupport.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

namespace {

using platform::Color;

// A team row in the look of the group tables: a dark translucent band,
// lighter at odd positions, tinted blue when selected, with the name in white.
class TeamRowCell : public TAK_UI_TableCellView {
public:
    explicit TeamRowCell(const QString& team)
        : TAK_UI_TableCellView(team)
    {
    }

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override
    {
        const int x = int(rect.x);
        const int y = int(rect.y);
        const int w = int(rect.w);
        const int h = int(rect.h);
        if (selected)
            g.setForeColor(Color(0, 80, 225, 38));
        else if (alternateBackground)
            g.setForeColor(Color(24, 24, 24, 127));
        else
            g.setForeColor(Color(4, 4, 4, 114));
        g.fillRect(x, y, w, h);
        g.setForeColor(Color(255, 255, 255));
        g.setTextSize(16);
        g.setBold(false);
        g.drawString(name(), x + 16, y + h / 2 + 6);
    }
};

// A group header: a light band with the group's name in bold.
class GroupHeaderCell : public TAK_UI_TableCellView {
public:
    explicit GroupHeaderCell(const QString& group)
        : TAK_UI_TableCellView(group)
    {
    }

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override
    {
        g.setForeColor(Color(230, 230, 230, 40));
        g.fillRect(int(rect.x), int(rect.y), int(rect.w), int(rect.h));
        g.setForeColor(Color(20, 20, 20));
        g.setTextSize(13);
        g.setBold(true);
        g.drawString(name(), int(rect.x) + 10, int(rect.y) + 17);
    }
};

class TestWindow : public TAK_UI_RSWindow {};

} // namespace

TEST(TableWindow, PointerWheelAndResizeByCode)
{
    TestWindow window;
    window.setBackgroundColor(Qt::white);
    window.setBounds(0, 0, 420, 360);
    TestTable table(QStringLiteral("table"));
    table.setBounds(10, 10, 385, 340);
    table.edgeLockRight = table.edgeLockBottom = true;
    TAK_UI_RSScrollbar bar(QStringLiteral("bar"));
    bar.setBounds(395, 10, 15, 340);
    bar.edgeLockLeft = false;
    bar.edgeLockRight = bar.edgeLockBottom = true;
    bar.setLineStep(10);
    window.addControl(&table);
    window.addControl(&bar);

    // What the main window does when the table opens.
    table.open = [&] {
        table.backgroundImage = Default_desktop_off();
        table.backgroundImageScaleMode = 7;
        table.backgroundImageAlignH = 0;
        table.backgroundImageAlignV = 0;
        table.vScrollBar = &bar;
        bar.valueChanged = [&] { table.vScrollChanged(true); };
    };
    std::vector<int> clicks;
    std::vector<int> doubleClicks;
    table.cellClicked = [&](int32_t index) { clicks.push_back(index); };
    table.cellDoubleClicked = [&](int32_t index) { doubleClicks.push_back(index); };

    // Four groups of four teams: 4 x (24 + 4 x 48) = 864 pixels.
    const char* groups[4][5] = {{"Group A", "Zodada", "Croatia", "Mexico", "Cameroon"},
                                {"Group B", "Spain", "Netherlands", "Chile", "Australia"},
                                {"Group C", "Colombia", "Greece", "Ivory Coast", "Japan"},
                                {"Group D", "Uruguay", "Costa Rica", "England", "Italy"}};
    table.empty(false);
    for (const auto& group : groups) {
        table.addSection(std::make_shared<GroupHeaderCell>(QString::fromLatin1(group[0])));
        for (int i = 1; i < 5; ++i)
            table.addRow(std::make_shared<TeamRowCell>(QString::fromLatin1(group[i])));
    }
    table.allowMultipleSelection = true;

    window.show();
    window.open();
    QApplication::processEvents();
    QWidget* peer = table.peer();
    ASSERT_NE(peer, nullptr);
    peer->repaint();
    EXPECT_TRUE(bar.enabled());
    EXPECT_EQ(bar.maximum(), 864 - 340);
    EXPECT_EQ(bar.pageStep(), 340);

    // Clicks on "Croatia" (2) and "Cameroon" (4) select both.
    QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint(60, 24 + 48 + 20));
    QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint(60, 24 + 3 * 48 + 20));
    EXPECT_EQ(clicks, (std::vector<int>{2, 4}));
    EXPECT_TRUE(table.getCellItem(2)->selected);
    EXPECT_TRUE(table.getCellItem(4)->selected);
    QTest::mouseDClick(peer, Qt::LeftButton, {}, QPoint(60, 24 + 2 * 48 + 20));
    EXPECT_EQ(doubleClicks, std::vector<int>{3});

    // Two notches of the wheel down: the desktop's lines per notch (3) of
    // line steps each.
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    QWheelEvent wheel(QPointF(60, 60), peer->mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(peer, &wheel);
    EXPECT_EQ(bar.value(), 60);
    EXPECT_EQ(table.scrollPositionY, 60);

    // The user drags the bar near its end.
    auto* barPeer = qobject_cast<QScrollBar*>(bar.peer());
    ASSERT_NE(barPeer, nullptr);
    barPeer->setValue(500);
    EXPECT_EQ(table.scrollPositionY, 500);

    const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
    QDir().mkpath(folder);
    window.contentWidget()->grab().toImage().save(folder + QStringLiteral("/scrollviews-table-scrolled.png"));

    // Taller by code: the table and its bar follow, and the next paint
    // brings the position into the smaller range.
    window.setBounds(0, 0, 420, 560);
    QApplication::processEvents();
    EXPECT_EQ(table.height(), 540);
    EXPECT_EQ(bar.height(), 540);
    EXPECT_EQ(bar.left(), 395);
    peer->repaint();
    EXPECT_EQ(bar.maximum(), 864 - 540);
    EXPECT_EQ(table.scrollPositionY, 324);
    EXPECT_EQ(barPeer->value(), 324);

    barPeer->setValue(0);
    const QImage image = window.contentWidget()->grab().toImage();
    image.save(folder + QStringLiteral("/scrollviews-table.png"));

    // Pixels in the table (10, 10): the frame's left column, a selected row
    // tinted blue, an unselected one in grey over the backdrop.
    auto at = [&](int x, int y) { return image.pixelColor(10 + x, 10 + y); };
    EXPECT_EQ(at(0, 300), QColor(95, 95, 95));
    const QColor selectedRow = at(300, 24 + 48 + 5);
    const QColor plainRow = at(300, 24 + 10);
    EXPECT_GT(selectedRow.blue(), selectedRow.red() + 60);
    EXPECT_LT(std::abs(plainRow.blue() - plainRow.red()), 60);
}
