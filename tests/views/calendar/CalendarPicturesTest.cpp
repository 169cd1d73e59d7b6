// Pictures of the whole calendar at the three width classes, set up as the
// main window sets up its calendar table, saved under build/test-output/.
#include "TablesTestSupport.h"

#include "resources/artwork/Artwork.h"
#include "views/calendar/MatchesTableBuilder.h"

#include <QColor>
#include <QImage>

using namespace tablestest;

namespace {

class CalendarPictures : public TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        using namespace xml;
        setResults({{0, record(event(1, 10, "GS") + event(2, 20, "GS") + event(1, 30, "GP") + event(1, 70, "GS"))},
                    {1, record(event(2, 50, "GS"))},
                    {2, record(event(1, 10, "GS") + event(2, 80, "GS") + event(1, 121, "GPPS")
                               + event(1, 121, "GPPS") + event(2, 121, "GPPS"))},
                    {3, record("")}});
        // The main window's calendar: its backdrop at the top, scaled to
        // cover the table, and the heights of the width class before each draw.
        table.backgroundImage = Default_desktop_off();
        table.backgroundImageAlignH = 0;
        table.backgroundImageAlignV = -1;
        table.backgroundImageScaleMode = 7;
        table.willDrawView = [this](platform::Graphics&, TAK_UI_Rect&) {
            const int w = table.width();
            table.defaultRowCellHeight = w < 750 ? 68 : (w > 1150 ? 94 : 85);
            table.defaultSectionCellHeight = w < 750 ? 20 : (w > 1150 ? 28 : 24);
        };
    }

    TAK_UI_ScrollViewTable table;
};

bool greenish(const QColor& c)
{
    return c.green() > c.red() + 30 && c.green() > c.blue() + 20;
}

bool greyish(const QColor& c)
{
    return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 90;
}

} // namespace

TEST_F(CalendarPictures, ByDateAtThreeWidths)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, false);
    table.getCellItem(5)->selected = true;
    struct Size {
        int width;
        int sectionHeight;
    };
    for (const Size& size : {Size{700, 20}, Size{1000, 24}, Size{1300, 28}}) {
        const QImage image = renderTable(table, size.width, 640);
        ASSERT_FALSE(image.isNull());
        savePicture(image, QStringLiteral("calendar-by-date-%1.png").arg(size.width));
        // The first day's band under the 4-pixel spacer, and the opening
        // match's number box in group A's green.
        EXPECT_TRUE(greyish(image.pixelColor(size.width / 20, 4 + 3))) << size.width;
        const int rowTop = 4 + size.sectionHeight;
        EXPECT_TRUE(greenish(image.pixelColor(4, rowTop + 20))) << size.width;
    }
}

TEST_F(CalendarPictures, ByStageFilteredAtThreeWidths)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, QStringLiteral("a"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, false);
    for (int width : {700, 1000, 1300}) {
        const QImage image = renderTable(table, width, 640);
        ASSERT_FALSE(image.isNull());
        savePicture(image, QStringLiteral("calendar-by-stage-%1.png").arg(width));
    }
}
