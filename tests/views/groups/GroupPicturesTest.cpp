// Pictures of the group tables at the three width classes, set up as the
// main window sets up its group table, saved under build/test-output/.
#include "TablesTestSupport.h"

#include "resources/artwork/Artwork.h"
#include "views/groups/GroupsTableBuilder.h"

#include <QColor>
#include <QImage>

using namespace tablestest;

TEST_F(TablesTest, GroupTablesAtThreeWidths)
{
    using namespace xml;
    setResults({{0, record(event(1, 10, "GS") + event(2, 20, "GS") + event(1, 30, "GP") + event(1, 70, "GS"))},
                {1, record(event(2, 50, "GS"))},
                {2, record(event(1, 10, "GS") + event(2, 80, "GS"))},
                {3, record("")}});
    TAK_UI_ScrollViewTable table;
    // The main window's group table: its backdrop centred and scaled to cover
    // the table, the content centred, and the heights of the width class
    // before each draw.
    table.backgroundImage = Default_desktop_off();
    table.backgroundImageAlignH = 0;
    table.backgroundImageAlignV = 0;
    table.backgroundImageScaleMode = 7;
    table.setContentAlign(2, 2, false);
    table.willDrawView = [&](platform::Graphics&, TAK_UI_Rect&) {
        const int w = table.width();
        table.defaultRowCellHeight = w < 750 ? 28 : (w > 1150 ? 72 : 42);
        table.defaultSectionCellHeight = w < 750 ? 24 : (w > 1150 ? 42 : 32);
    };
    GroupsTableBuilder::build(data(), table);
    GroupsTableBuilder::update(data(), table, false);
    table.getCellItem(3)->selected = true;

    struct Size {
        int width;
        int sectionHeight;
        int rowHeight;
    };
    for (const Size& size : {Size{700, 24, 28}, Size{1000, 32, 42}, Size{1300, 42, 72}}) {
        const QImage image = renderTable(table, size.width, 1000);
        ASSERT_FALSE(image.isNull());
        savePicture(image, QStringLiteral("groups-%1.png").arg(size.width));
        // Group A's band at the top (past the spacer) is green at its left
        // and the figures area is darker than the name area.
        const int content = 8 + 8 * (size.sectionHeight + 4 * size.rowHeight);
        const int top = content <= 1000 ? (1000 - content) / 2 : 0;
        const QColor band = image.pixelColor(size.width / 20, top + 4 + size.sectionHeight / 2);
        EXPECT_GT(band.green(), band.red() + 30) << size.width;
        const QColor figures = image.pixelColor(size.width * 3 / 4, top + 4 + 2);
        EXPECT_LT(figures.green(), image.pixelColor(size.width / 20, top + 4 + 2).green()) << size.width;
    }
}
