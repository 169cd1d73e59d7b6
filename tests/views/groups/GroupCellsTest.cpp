// Drawing arithmetic of the group header and the team row. The recording
// surface measures every text as 0 wide and 0 high, so each string call
// shows the anchor point the cell chose (shadows 2 pixels lower first).
#include "TablesTestSupport.h"

#include "platform/graphics/Picture.h"
#include "resources/artwork/Artwork.h"
#include "views/groups/GroupRowCell.h"
#include "views/groups/GroupsSectionHeaderCell.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace tablestest;
using platform::Picture;

namespace {

// Gives a header whose captions all differ, so a recorded string call can be traced to its column.
// The colour matches the stage colour of sampleRow, and each call returns a new cell, so a test
// can change its own without touching another.
std::shared_ptr<GroupsSectionHeaderCell> sampleHeader()
{
    auto header = std::make_shared<GroupsSectionHeaderCell>();
    header->groupName = QStringLiteral("Group A");
    header->groupColor = platform::Color::rgb(23, 105, 56);
    header->mp = QStringLiteral("MP");
    header->mw = QStringLiteral("W");
    header->md = QStringLiteral("D");
    header->ml = QStringLiteral("L");
    header->gf = QStringLiteral("GF");
    header->ga = QStringLiteral("GA");
    header->pt = QStringLiteral("Pts");
    return header;
}

// The figures are consistent with each other: 2 wins, 1 draw and 0 losses make 3 matches and 7
// points. The value 2 stands both for mw and for ga, so only the x of the call tells those two
// apart in the expected lists.
std::shared_ptr<GroupRowCell> sampleRow()
{
    auto row = std::make_shared<GroupRowCell>();
    row->team = QStringLiteral("Zodada");
    row->stageColor = platform::Color::rgb(23, 105, 56);
    // Each size is a picture of different dimensions, so the recorded picture call shows which of
    // the three the cell picked.
    row->flag_S = Picture::create(24, 16, true);
    row->flag_M = Picture::create(36, 24, true);
    row->flag_L = Picture::create(48, 32, true);
    row->mp = 3;
    row->mw = 2;
    row->md = 1;
    row->ml = 0;
    row->gf = 10;
    row->ga = 2;
    row->pt = 7;
    return row;
}

// The x of every text drawn (shadow and text alike), in order.
QList<int> textXs(const QStringList& calls)
{
    QList<int> xs;
    // The fields are counted from the end, so a comma inside the text could not shift the result:
    // string("Group A",182,14) gives 182.
    for (const QString& call : only(calls, QStringLiteral("string(")))
        xs << call.section(QLatin1Char(','), -2, -2).toInt();
    return xs;
}

class GroupCells : public ::testing::Test {
protected:
    // The expected lists include pictures taken from the artwork. A failed assertion here keeps
    // the test body from running, so missing artwork shows up as such and not as a long difference
    // between call lists.
    void SetUp() override
    {
        ASSERT_NE(groupinfo_effect_1(), nullptr);
        ASSERT_NE(flag_effect_sx(), nullptr);
    }
};

} // namespace

// The seven columns of 48 take the right 336 pixels and leave 364 for the name, centred at 182.
// Each caption is anchored at its column's centre: 364 + 24 = 388 for the first, then 48 further
// for each one up to 676. The band is 24 high, so texts sit at 12 and their shadows at 14.
TEST_F(GroupCells, HeaderOfASmallTableStepByStep)
{
    auto header = sampleHeader();
    auto g = anchorSurface(700, 400);
    header->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, 700, 24));
    // N = 364 and L = 48: the shades cover 364-699, 412-651 and 556-651.
    const QStringList expected{
        "color(23,105,56,0)", "fillRect(0,0,700,24)", "color(0,0,0,242)", "fillRect(364,0,336,24)",
        // The two narrower shades leave the current colour as they found it.
        "color(0,0,0,242)", "fillRect(412,0,240,24)", "color(0,0,0,242)",
        "color(0,0,0,242)", "fillRect(556,0,96,24)", "color(0,0,0,242)",
        "size(12)", "color(255,255,255,0)",
        "color(0,0,0,0)", "string(\"Group A\",182,14)", "color(255,255,255,0)", "string(\"Group A\",182,12)",
        "size(11)",
        "color(0,0,0,0)", "string(\"MP\",388,14)", "color(255,255,255,0)", "string(\"MP\",388,12)",
        "color(0,0,0,0)", "string(\"W\",436,14)", "color(255,255,255,0)", "string(\"W\",436,12)",
        "color(0,0,0,0)", "string(\"D\",484,14)", "color(255,255,255,0)", "string(\"D\",484,12)",
        "color(0,0,0,0)", "string(\"L\",532,14)", "color(255,255,255,0)", "string(\"L\",532,12)",
        "color(0,0,0,0)", "string(\"GF\",580,14)", "color(255,255,255,0)", "string(\"GF\",580,12)",
        "color(0,0,0,0)", "string(\"GA\",628,14)", "color(255,255,255,0)", "string(\"GA\",628,12)",
        "color(255,255,0,0)",
        "color(0,0,0,0)", "string(\"Pts\",676,14)", "color(255,255,0,0)", "string(\"Pts\",676,12)",
        "picture(16x32,0,0,700,24,0,0,16,32)"};
    // The whole list is compared, so an added, missing or reordered call fails, even one that only
    // sets a colour.
    EXPECT_EQ(g->calls, expected);
}

// The row shares the header's column centres, 388 to 676, but its name starts from a fixed 84
// beside the flag instead of the middle of the name area. With a height of 28 the texts sit at 14
// and their shadows at 16.
TEST_F(GroupCells, RowOfASmallTableStepByStep)
{
    auto row = sampleRow();
    auto g = anchorSurface(700, 400);
    row->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, 700, 28));
    const QStringList expected{
        "color(255,255,255,25)", "fillRect(0,0,700,28)", "color(23,105,56,127)", "fillRect(0,0,700,28)",
        // The three shades leave the current colour as they found it.
        "color(0,0,0,242)", "fillRect(364,0,336,28)", "color(23,105,56,127)",
        "color(0,0,0,242)", "fillRect(412,0,240,28)", "color(23,105,56,127)",
        "color(0,0,0,242)", "fillRect(556,0,96,28)", "color(23,105,56,127)",
        // The small flag centred at (42, 14), its overlay 2 pixels larger.
        "picture(24x16,30,6,24,16,0,0,24,16)", "picture(32x22,29,5,26,18,0,0,32,22)",
        "size(12)", "color(255,255,255,0)",
        "color(0,0,0,0)", "string(\"Zodada\",84,16)", "color(255,255,255,0)", "string(\"Zodada\",84,14)",
        "size(14)",
        "color(0,0,0,0)", "string(\"3\",388,16)", "color(255,255,255,0)", "string(\"3\",388,14)",
        "color(0,0,0,0)", "string(\"2\",436,16)", "color(255,255,255,0)", "string(\"2\",436,14)",
        "color(0,0,0,0)", "string(\"1\",484,16)", "color(255,255,255,0)", "string(\"1\",484,14)",
        "color(0,0,0,0)", "string(\"0\",532,16)", "color(255,255,255,0)", "string(\"0\",532,14)",
        "color(0,0,0,0)", "string(\"10\",580,16)", "color(255,255,255,0)", "string(\"10\",580,14)",
        "color(0,0,0,0)", "string(\"2\",628,16)", "color(255,255,255,0)", "string(\"2\",628,14)",
        "color(255,255,0,0)",
        "color(0,0,0,0)", "string(\"7\",676,16)", "color(255,255,0,0)", "string(\"7\",676,14)"};
    EXPECT_EQ(g->calls, expected);
}

// Header and row are separate cells that must agree on the column positions at every width. Both
// are drawn 30 high because the height is part of the recorded fills compared below.
TEST_F(GroupCells, CaptionsStandOverTheirFigures)
{
    for (int width : {700, 999, 1151, 1600}) {
        auto g = anchorSurface(width, 400);
        sampleHeader()->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, width, 30));
        auto r = anchorSurface(width, 400);
        sampleRow()->drawIntoGraphicsRect(r.get(), TAK_UI_Rect::make(0, 0, width, 30));
        // The first two entries are the name's shadow and text, which the cells place differently
        // (182 and 84 at width 700), so they are skipped.
        EXPECT_EQ(textXs(g->calls).mid(2), textXs(r->calls).mid(2)) << width;
        // The same three shading layers: the fills after the header's band
        // and after the row's two tints.
        const QStringList headerShades = only(g->calls, QStringLiteral("fillRect(")).mid(1, 3);
        const QStringList rowShades = only(r->calls, QStringLiteral("fillRect(")).mid(2, 3);
        EXPECT_EQ(headerShades, rowShades) << width;
    }
}

// Header and row draw on one surface, header first, which gives the four sizes their order. Texts
// measure 0 wide here, so no caption is too wide for its column and the sizes are those of the
// width class.
TEST_F(GroupCells, SizesAndFlagsFollowTheWidthClasses)
{
    struct Case {
        int width;
        QString nameSizes; // header name, captions; row name, figures
        QString flag;
    };
    // The widths lie on both sides of each limit: 750 and 1150 both belong to the middle class.
    const std::vector<Case> cases{{749, "12 11 12 14", "24x16"},
                                  {750, "16 13 16 18", "36x24"},
                                  {1150, "16 13 16 18", "36x24"},
                                  {1151, "20 15 20 22", "48x32"}};
    for (const Case& c : cases) {
        auto g = anchorSurface(c.width, 400);
        sampleHeader()->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, c.width, 30));
        sampleRow()->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 30, c.width, 40));
        QStringList sizes;
        for (const QString& call : only(g->calls, QStringLiteral("size(")))
            sizes << call.mid(5).chopped(1);
        EXPECT_EQ(sizes.join(QLatin1Char(' ')), c.nameSizes) << c.width;
        // The prefix with the flag's dimensions leaves out the header's picture and the flag's
        // overlay, which are recorded with other sizes.
        EXPECT_EQ(only(g->calls, QStringLiteral("picture(") + c.flag).size(), 1) << c.width;
    }
}

// Selection decides the first tint and alternateBackground the second, independently of each
// other.
TEST_F(GroupCells, RowTintsBySelectionAndPosition)
{
    auto row = sampleRow();
    // The row is captured by reference, so each call draws it with the flags it has at that
    // moment. The first four calls are the two tints, each a colour and its fill.
    const auto firstFills = [&] {
        auto g = anchorSurface(700, 400);
        row->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, 700, 28));
        return g->calls.mid(0, 4);
    };
    row->selected = true;
    row->alternateBackground = true;
    EXPECT_EQ(firstFills(), (QStringList{"color(0,80,225,38)", "fillRect(0,0,700,28)", "color(23,105,56,102)",
                                         "fillRect(0,0,700,28)"}));
    // alternateBackground is still true, so the first tint returns to white while the second stays
    // at 102 instead of the 127 of a plain row.
    row->selected = false;
    EXPECT_EQ(firstFills().at(0), QStringLiteral("color(255,255,255,25)"));
    EXPECT_EQ(firstFills().at(2), QStringLiteral("color(23,105,56,102)"));
}

TEST_F(GroupCells, NothingWithoutAreaAndNoFlagWithoutPicture)
{
    // Each case sets one of the four dimensions to 0: surface width, surface height, cell width,
    // cell height. Not even a colour may be set then.
    for (const auto& [gw, gh, rw, rh] : std::vector<std::array<int, 4>>{{0, 100, 700, 28}, {700, 0, 700, 28},
                                                                        {700, 100, 0, 28}, {700, 100, 700, 0}}) {
        auto g = anchorSurface(gw, gh);
        sampleHeader()->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, rw, rh));
        sampleRow()->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, rw, rh));
        EXPECT_TRUE(g->calls.isEmpty()) << gw << " " << gh << " " << rw << " " << rh;
    }
    auto row = sampleRow();
    // Width 700 uses the small flag, so clearing that one is enough. The overlay must go with it,
    // while the name keeps its place at 84.
    row->flag_S.reset();
    auto g = anchorSurface(700, 400);
    row->drawIntoGraphicsRect(g.get(), TAK_UI_Rect::make(0, 0, 700, 28));
    EXPECT_TRUE(only(g->calls, QStringLiteral("picture(32x22")).isEmpty());
    EXPECT_TRUE(g->calls.contains(QStringLiteral("string(\"Zodada\",84,14)")));
}
