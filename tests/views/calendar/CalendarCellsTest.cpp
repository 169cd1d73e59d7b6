// Drawing arithmetic of the calendar's match row and section header. The
// recording surface measures every text as 0 wide and 0 high, so each string
// call shows the anchor point the cell chose (shadows 2 pixels lower first).
#include "TablesTestSupport.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include "resources/artwork/Artwork.h"
#include "views/calendar/MatchRowCell.h"
#include "views/calendar/MatchesSectionHeaderCell.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tablestest;
using platform::Picture;

namespace {

// A row of match 8 (group A) at the width of the surface, with flags of
// recognisable sizes.
std::shared_ptr<MatchRowCell> sampleRow()
{
    auto row = std::make_shared<MatchRowCell>();
    row->matchNumber = 8;
    row->stageColor = platform::Color::rgb(23, 105, 56);
    row->stage_or_date = QStringLiteral("A");
    row->time = QStringLiteral("17:00");
    row->city = QStringLiteral("Sao Paulo");
    row->stadium = QStringLiteral("Arena");
    row->team1 = QStringLiteral("Zodada");
    row->team2 = QStringLiteral("Croatia");
    row->result1 = QStringLiteral("3");
    row->result2 = QStringLiteral("1");
    row->flag1 = Picture::create(36, 24, true);
    row->flag2 = Picture::create(30, 20, true);
    row->flag1_S = Picture::create(24, 16, true);
    row->flag2_S = Picture::create(20, 14, true);
    row->flag1_L = Picture::create(48, 32, true);
    row->flag2_L = Picture::create(45, 30, true);
    return row;
}

QStringList drawRow(MatchRowCell& row, int surfaceWidth, int rowHeight)
{
    auto g = anchorSurface(surfaceWidth, 600);
    row.drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, surfaceWidth, rowHeight));
    return g->calls;
}

class CalendarCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The artwork the cells draw: present in the resources folder.
        ASSERT_NE(score_box_on(), nullptr);
        ASSERT_NE(score_box_off(), nullptr);
        ASSERT_NE(flag_effect_sx(), nullptr);
        ASSERT_NE(groupinfo_effect_1(), nullptr);
        ASSERT_NE(groupinfo_effect_2(), nullptr);
        ASSERT_EQ(score_box_on()->width(), 38);
        ASSERT_EQ(score_box_on()->height(), 26);
        ASSERT_EQ(flag_effect_sx()->width(), 32);
    }
};

} // namespace

TEST_F(CalendarCells, RowOfASmallTableStepByStep)
{
    auto row = sampleRow();
    // 700 wide, 68 high: number box 70 wide; middle column from 70, 602
    // wide, centre cx 371, cy 34; team positions 185.5 and 556.5; d -9; the
    // score line 6 below the centre.
    const QStringList expected{
        "color(4,4,4,114)", "fillRect(0,0,700,68)",
        "color(255,255,255,0)", "color(23,105,56,0)", "fillRect(0,0,70,68)", "color(255,255,255,0)",
        "bold(1)", "size(11)",
        "color(0,0,0,0)", "string(\"8\",35,5)", "color(255,255,255,0)", "string(\"8\",35,3)",
        "bold(0)", "size(24)",
        "color(0,0,0,0)", "string(\"A\",35,36)", "color(255,255,255,0)", "string(\"A\",35,34)",
        "bold(0)", "size(11)",
        "color(0,0,0,0)", "string(\"17:00\",35,66)", "color(255,255,255,0)", "string(\"17:00\",35,64)",
        "picture(32x64,0,0,70,68,0,0,32,64)",
        "color(255,255,255,0)", "size(10)",
        "color(0,0,0,0)", "string(\"Sao Paulo\",363,8)", "color(255,255,255,0)", "string(\"Sao Paulo\",363,6)",
        "color(0,0,0,0)", "string(\"::\",371,8)", "color(255,255,255,0)", "string(\"::\",371,6)",
        "color(0,0,0,0)", "string(\"Arena\",379,8)", "color(255,255,255,0)", "string(\"Arena\",379,6)",
        // Flags centred on (185, 25) and (556, 25), overlays 2 pixels larger.
        "picture(36x24,167,13,36,24,0,0,36,24)", "picture(32x22,166,12,38,26,0,0,32,22)",
        "picture(30x20,541,15,30,20,0,0,30,20)", "picture(32x22,540,14,32,22,0,0,32,22)",
        // Names one flag height below their flag's middle.
        "color(255,255,255,0)", "size(14)",
        "color(0,0,0,0)", "string(\"Zodada\",185,51)", "color(255,255,255,0)", "string(\"Zodada\",185,49)",
        "color(0,0,0,0)", "string(\"Croatia\",556,47)", "color(255,255,255,0)", "string(\"Croatia\",556,45)",
        // Score boxes ending at 363 and starting at 379, middle on 40.
        "picture(38x26,325,27,38,26,0,0,38,26)", "picture(38x26,379,27,38,26,0,0,38,26)",
        "size(12)",
        "color(0,0,0,0)", "string(\"-\",371,42)", "color(255,255,255,0)", "string(\"-\",371,40)",
        "color(0,0,0,0)", "bold(1)",
        "size(16)", "string(\"3\",344,40)", "size(16)", "string(\"1\",398,40)",
        "color(255,255,255,0)", "line(0,67,699,67)"};
    EXPECT_EQ(drawRow(*row, 700, 68), expected);
}

TEST_F(CalendarCells, RowOfAMediumWideTablePutsFlagsBesideTheNames)
{
    auto row = sampleRow();
    // 1000 wide, 85 high: middle column 100 to 959, cx 530, cy 42.5; team
    // positions 265 and 795.
    const QStringList calls = drawRow(*row, 1000, 85);
    EXPECT_EQ(only(calls, QStringLiteral("picture(3")),
              (QStringList{"picture(32x64,0,0,100,85,0,0,32,64)",
                           // flag 1 from 116, flag 2 ending at 943, middles on 42
                           "picture(36x24,116,30,36,24,0,0,36,24)", "picture(32x22,116,29,38,26,0,0,32,22)",
                           "picture(30x20,913,32,30,20,0,0,30,20)", "picture(32x22,911,31,32,22,0,0,32,22)",
                           "picture(38x26,484,29,38,26,0,0,38,26)", "picture(38x26,538,29,38,26,0,0,38,26)"}));
    const QStringList names = only(calls, QStringLiteral("string(\"Zodada\"")) + only(calls, QStringLiteral("string(\"Croatia\""));
    EXPECT_EQ(names, (QStringList{"string(\"Zodada\",307,44)", "string(\"Zodada\",307,42)",
                                  "string(\"Croatia\",759,44)", "string(\"Croatia\",759,42)"}));
    EXPECT_TRUE(calls.contains(QStringLiteral("string(\"3\",503,42)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("string(\"1\",557,42)")));
}

TEST_F(CalendarCells, RowSizesFollowTheWidthClasses)
{
    struct Case {
        int width;
        QString stage;
        QString time;
        QString result;
        QStringList sizes; // number, stage or date, time, venue, names, "-", results
        QString firstFlag;
    };
    const std::vector<Case> cases{
        {749, "A", "17:00", "3", {"11", "24", "11", "10", "14", "12", "16", "16"}, "36x24"},
        {750, "A", "17:00", "3", {"12", "35", "13", "11", "16", "12", "16", "16"}, "36x24"},
        {983, "6/12", "5:00 PM", "1(4)", {"12", "18", "12", "11", "16", "12", "11", "11"}, "36x24"},
        {984, "A", "17:00", "10", {"12", "35", "13", "11", "18", "12", "16", "16"}, "36x24"},
        {1150, "A", "17:00", "3", {"12", "35", "13", "11", "20", "12", "16", "16"}, "48x32"},
        {1151, "7/1", "5:00 PM", "3", {"13", "20", "14", "12", "20", "12", "16", "16"}, "48x32"},
        {600, "6/12", "17:00", "2(10)", {"11", "14", "11", "10", "14", "12", "11", "11"}, "36x24"},
    };
    for (const Case& c : cases) {
        auto row = sampleRow();
        row->stage_or_date = c.stage;
        row->time = c.time;
        row->result1 = row->result2 = c.result;
        const QStringList calls = drawRow(*row, c.width, 85);
        QStringList sizes;
        for (const QString& call : only(calls, QStringLiteral("size(")))
            sizes << call.mid(5).chopped(1);
        EXPECT_EQ(sizes, c.sizes) << c.width;
        const QStringList flags = only(calls, QStringLiteral("picture(") + c.firstFlag);
        EXPECT_EQ(flags.size(), 1) << c.width;
        // The small flags are never drawn.
        EXPECT_TRUE(only(calls, QStringLiteral("picture(24x16")).isEmpty()) << c.width;
    }
}

TEST_F(CalendarCells, RowLooksBySelectionPositionAndResults)
{
    auto row = sampleRow();
    row->result1.clear();
    row->result2 = QStringLiteral("2");
    row->selected = true;
    row->alternateBackground = true;
    QStringList calls = drawRow(*row, 700, 68);
    // Blue tint whatever the position; number box at 0.25 over it.
    EXPECT_EQ(calls.mid(0, 5), (QStringList{"color(0,80,225,38)", "fillRect(0,0,700,68)", "color(255,255,255,0)",
                                            "color(23,105,56,63)", "fillRect(0,0,70,68)"}));
    // One empty box for the empty result, no digits over it.
    const platform::PicturePtr off = score_box_off();
    const platform::PicturePtr on = score_box_on();
    EXPECT_TRUE(only(calls, QStringLiteral("string(\"\",344")).isEmpty());
    EXPECT_TRUE(calls.contains(QStringLiteral("string(\"2\",398,40)")));

    row->selected = false;
    calls = drawRow(*row, 700, 68);
    EXPECT_EQ(calls.mid(0, 2), (QStringList{"color(24,24,24,127)", "fillRect(0,0,700,68)"}));
    row->alternateBackground = false;
    calls = drawRow(*row, 700, 68);
    EXPECT_EQ(calls.mid(0, 2), (QStringList{"color(4,4,4,114)", "fillRect(0,0,700,68)"}));
    EXPECT_EQ(calls.at(3), QStringLiteral("color(23,105,56,0)"));
}

TEST_F(CalendarCells, RowScoreBoxesFollowTheirResults)
{
    // The two score box pictures have the same size; tell them apart by
    // drawing each on its own surface.
    auto row = sampleRow();
    row->result1.clear();
    row->result2.clear();
    const QStringList empty = drawRow(*row, 700, 68);
    row->result1 = QStringLiteral("1");
    const QStringList half = drawRow(*row, 700, 68);
    EXPECT_EQ(only(empty, QStringLiteral("picture(38x26")), only(half, QStringLiteral("picture(38x26")));
    EXPECT_EQ(only(empty, QStringLiteral("size(")).size(), 6);
    EXPECT_EQ(only(half, QStringLiteral("size(")).size(), 7);

    // Pixels: the present box (light) and the empty one differ at their middle.
    QImage image(700, 68, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        platform::PainterGraphics g(&image);
        row->drawIntoGraphicsRect(&g, TAK_UI_Rect::make(0, 0, 700, 68));
    }
    EXPECT_NE(image.pixelColor(325 + 5, 40), image.pixelColor(379 + 32, 40));
}

TEST_F(CalendarCells, RowWithoutPicturesOrAreaIsSafe)
{
    auto row = std::make_shared<MatchRowCell>();
    row->team1 = QStringLiteral("1A");
    const QStringList calls = drawRow(*row, 700, 68);
    // No flag and no overlay, the name on the middle line less d.
    EXPECT_TRUE(only(calls, QStringLiteral("picture(32x22")).isEmpty());
    EXPECT_TRUE(calls.contains(QStringLiteral("string(\"1A\",185,25)")));

    for (const auto& [gw, gh, rw, rh] : std::vector<std::array<int, 4>>{{0, 100, 700, 68}, {700, 0, 700, 68},
                                                                        {700, 100, 0, 68}, {700, 100, 700, 0}}) {
        auto g = anchorSurface(gw, gh);
        auto full = sampleRow();
        full->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, rw, rh));
        EXPECT_TRUE(g->calls.isEmpty()) << gw << " " << gh << " " << rw << " " << rh;
        auto header = std::make_shared<MatchesSectionHeaderCell>();
        header->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, rw, rh));
        EXPECT_TRUE(g->calls.isEmpty());
    }
}

TEST_F(CalendarCells, HeaderCentresItsTitleRightOfTheNumberBoxes)
{
    auto header = std::make_shared<MatchesSectionHeaderCell>();
    header->title = QStringLiteral("Thursday, 12 June 2014");
    header->bgColor = platform::Color::rgb(143, 143, 143);
    header->matchNumber = QStringLiteral("99");
    auto g = anchorSurface(700, 400);
    header->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 40, 700, 20));
    // Band, then the title 1 above the middle of (70, 40, 630, 20) with its
    // shadow 1 below it, then the overlay over everything.
    EXPECT_EQ(g->calls, (QStringList{"color(143,143,143,0)", "fillRect(0,40,700,20)", "color(255,255,255,0)",
                                     "size(13)", "bold(1)", "color(0,0,0,0)",
                                     "string(\"Thursday, 12 June 2014\",385,51)", "color(255,255,255,0)",
                                     "string(\"Thursday, 12 June 2014\",385,49)",
                                     "picture(16x32,0,40,700,20,0,0,16,32)"}));

    auto wide = anchorSurface(1000, 400);
    header->drawIntoGraphicsRect(wide.get(), TAK_UI_Rect::make(0, 0, 1000, 24));
    EXPECT_TRUE(wide->calls.contains(QStringLiteral("string(\"Thursday, 12 June 2014\",550,11)")));

    header->title.clear();
    auto empty = anchorSurface(700, 400);
    header->drawIntoGraphicsRect(empty.get(), TAK_UI_Rect::make(0, 0, 700, 20));
    EXPECT_EQ(only(empty->calls, QStringLiteral("string(\"\"")).size(), 2);

    for (const auto& [width, size] : std::vector<std::pair<int, int>>{{749, 13}, {750, 14}, {1150, 14}, {1151, 16}})
        EXPECT_EQ(MatchesSectionHeaderCell::titleSize(width), size) << width;
}
