// The bracket's geometry: 16 boxes laid out from the view's size at every
// layout, the content they span and when the bracket scrolls sideways.
#include "BracketTestSupport.h"

#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"
#include "views/bracket/Stage2Cell.h"
#include "views/bracket/Stage2Table.h"

using namespace brackettest;

namespace {

struct Built {
    explicit Built(int width, int height)
    {
        view.setBounds(0, 0, width, height);
        stage2::buildTable(view);
        view.layoutIfNeeded();
    }
    const TAK_UI_Rect& rect(int box) const { return *view.subViewsRectArray[size_t(box)]; }
    TestStage2View view;
};

} // namespace

TEST(Stage2Layout, DeclaredSizePlacesEveryBoxAt290By80)
{
    Built b(666, 438);
    const Stage2View::Geometry g = Stage2View::geometryFor(666, 438);
    EXPECT_DOUBLE_EQ(g.boxWidth, 290); // a quarter, 166.5, raised to 290
    EXPECT_DOUBLE_EQ(g.columnGap, 23.785714285714285);
    EXPECT_DOUBLE_EQ(g.boxHeight, 80.4);
    EXPECT_DOUBLE_EQ(g.rowGap, 26.8);

    ASSERT_EQ(b.view.subViewsRectArray.size(), 16u);
    EXPECT_DOUBLE_EQ(b.rect(15).x, 941.3571428571429);
    EXPECT_DOUBLE_EQ(b.rect(15).y, 80.4);
    EXPECT_DOUBLE_EQ(b.rect(2).x, 1882.7142857142858);
    EXPECT_DOUBLE_EQ(b.rect(2).y, 0);
    EXPECT_DOUBLE_EQ(b.rect(5).x, 0);
    EXPECT_DOUBLE_EQ(b.rect(5).y, 321.6);
    // The boxes themselves, in whole pixels.
    EXPECT_EQ(b.view.getSubViewAtIndex(15)->left(), 941);
    EXPECT_EQ(b.view.getSubViewAtIndex(15)->top(), 80);
    EXPECT_EQ(b.view.getSubViewAtIndex(2)->left(), 1882);
    EXPECT_EQ(b.view.getSubViewAtIndex(5)->top(), 321);
    for (int k = 0; k < 16; ++k) {
        EXPECT_DOUBLE_EQ(b.rect(k).w, 290) << k;
        EXPECT_DOUBLE_EQ(b.rect(k).h, 80.4) << k;
        EXPECT_EQ(b.view.getSubViewAtIndex(k)->width(), 290) << k;
        EXPECT_EQ(b.view.getSubViewAtIndex(k)->height(), 80) << k;
    }
    // The content: from the origin to column 6's right edge and the bottom
    // row's lower edge.
    EXPECT_DOUBLE_EQ(b.view.contentSizeRect->x, 0);
    EXPECT_DOUBLE_EQ(b.view.contentSizeRect->y, 0);
    EXPECT_DOUBLE_EQ(b.view.contentSizeRect->w, 2172);
    EXPECT_NEAR(b.view.contentSizeRect->h, 402, 1);
}

TEST(Stage2Layout, BoxesFormATwoSidedBracket)
{
    Built b(1200, 620);
    const Stage2View::Geometry g = Stage2View::geometryFor(1200, 620);
    const double pitch = g.boxWidth + g.columnGap;
    const double ch = g.boxHeight;
    // Columns by box: round of 16 outermost, the final and third place in
    // the middle.
    const int column[16] = {0, 0, 6, 6, 0, 0, 6, 6, 1, 1, 5, 5, 2, 4, 3, 3};
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(b.rect(k).x, pitch * column[k], 1e-9) << k;
    // Each box of a later round is centred between the two that feed it.
    const int feeds[6][3] = {{0, 1, 8}, {4, 5, 9}, {2, 3, 10}, {6, 7, 11}, {8, 9, 12}, {10, 11, 13}};
    for (const auto& f : feeds) {
        EXPECT_NEAR(b.rect(f[2]).y_med(), (b.rect(f[0]).y_med() + b.rect(f[1]).y_med()) / 2, 1e-9) << f[2];
    }
    // The semi-finals' row at 2.5 box heights; the final one box height above
    // it, third place one below.
    EXPECT_NEAR(b.rect(12).y_med(), 2.5 * ch, 1e-9);
    EXPECT_NEAR(b.rect(15).y_med(), 1.5 * ch, 1e-9);
    EXPECT_NEAR(b.rect(14).y_med(), 3.5 * ch, 1e-9);
    // Round-of-16 rows one row pitch apart; the bracket ends at H - 36.
    for (int k : {1, 4, 5})
        EXPECT_NEAR(b.rect(k).y - b.rect(k == 1 ? 0 : k - 1).y, ch + g.rowGap, 1e-9) << k;
    EXPECT_NEAR(b.rect(7).y + ch, 620 - 36, 1e-9);
}

TEST(Stage2Layout, BoxWidthIsAQuarterWithinItsBoundsAndGapsKeepGrowing)
{
    struct Case {
        int width;
        double boxWidth, columnGap;
    };
    const Case cases[] = {
        {630, 290, 22.5},   {666, 290, 23.785714285714285},  {1160, 290, 41.42857142857143},
        {1200, 300, 42.857142857142854}, {1480, 370, 52.857142857142854}, {2000, 370, 71.42857142857143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Built b(c.width, 438);
        EXPECT_DOUBLE_EQ(b.rect(0).w, c.boxWidth);
        EXPECT_DOUBLE_EQ(b.rect(8).x, c.boxWidth + c.columnGap);
    }
    // The box height follows the height alone.
    for (int width : {666, 2000}) {
        Built b(width, 560);
        EXPECT_DOUBLE_EQ(b.rect(0).h, 104.8);
        EXPECT_EQ(b.view.getSubViewAtIndex(0)->height(), 104);
    }
}

TEST(Stage2Layout, TheBarScrollsUpTo3295PixelsWide)
{
    struct Case {
        int width;
        int contentWidth;
        bool scrolls;
        int alignOffsetX;
    };
    // Wide views centre the bracket: a negative offset moves it right.
    const Case cases[] = {
        {666, 2172, true, 0}, {3295, 3296, true, 0}, {3296, 3296, false, 0}, {4000, 3447, false, -276},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TestStage2View view;
        view.setBounds(0, 0, c.width, 438);
        TAK_UI_RSScrollbar bar;
        view.hScrollBar = &bar;
        view.setContentAlign(2, 2, false);
        stage2::buildTable(view);
        platform::RecordingGraphics g(c.width, 438);
        view.paintInto(g);
        EXPECT_EQ(view.contentSizeRect->w, c.contentWidth);
        EXPECT_EQ(bar.enabled(), c.scrolls);
        EXPECT_EQ(bar.maximum(), c.scrolls ? c.contentWidth - c.width : 0);
        EXPECT_EQ(view.contentAlignOffsetX, c.alignOffsetX);
        view.hScrollBar = nullptr;
    }
}

TEST(Stage2Layout, RelaysOutAtEveryPaintFromTheCurrentSize)
{
    TestStage2View view;
    view.setBounds(0, 0, 666, 438);
    stage2::buildTable(view);
    platform::RecordingGraphics small(666, 438);
    view.paintInto(small);
    const TAK_UI_Rect::Ptr before = view.subViewsRectArray[15];
    view.setBounds(0, 0, 1600, 1000);
    platform::RecordingGraphics large(1600, 1000);
    view.paintInto(large);
    EXPECT_NE(view.subViewsRectArray[15], before);
    EXPECT_DOUBLE_EQ(view.subViewsRectArray[15]->w, 370);
    EXPECT_DOUBLE_EQ(view.subViewsRectArray[15]->h, 192.8);
    EXPECT_EQ(view.getSubViewAtIndex(15)->width(), 370);
    EXPECT_EQ(view.getSubViewAtIndex(15)->height(), 192);
}

TEST(Stage2Layout, EdgeCasesOfTheBoxList)
{
    // Nothing to place before the bracket is built.
    TestStage2View empty;
    empty.setBounds(0, 0, 666, 438);
    empty.layoutIfNeeded();
    EXPECT_TRUE(empty.subViewsRectArray.empty());

    // A view lower than the 36-pixel margin gets flat boxes, never boxes of
    // a negative height.
    Built flat(666, 20);
    for (int k = 0; k < 16; ++k) {
        EXPECT_DOUBLE_EQ(flat.rect(k).h, 0) << k;
        EXPECT_EQ(flat.view.getSubViewAtIndex(k)->height(), 0) << k;
        EXPECT_GE(flat.rect(k).y, 0) << k;
    }

    // A sub-view beyond the sixteen keeps its own place.
    Built extra(666, 438);
    auto other = std::make_shared<TAK_UI_TableCellView>();
    other->setBounds(5, 6, 7, 8);
    extra.view.addSubView(other);
    extra.view.layoutIfNeeded();
    ASSERT_EQ(extra.view.subViewsRectArray.size(), 17u);
    EXPECT_DOUBLE_EQ(extra.rect(16).x, 5);
    EXPECT_DOUBLE_EQ(extra.rect(16).h, 8);
    EXPECT_DOUBLE_EQ(extra.rect(15).x, 941.3571428571429);
}

TEST(Stage2Layout, TheEuroSizePlacementGivesBoxesAQuarterOfAnyWidth)
{
    struct Case {
        int width;
        double boxWidth;
        double column6;
    };
    // Below and above the bounds of the usual placement.
    for (const Case c : {Case {666, 166.5, 1141.7142857142858}, Case {2000, 500, 3428.5714285714284}}) {
        Built b(c.width, 438);
        b.view.layoutSubViewsEUROSIZE();
        const Stage2View::Geometry g = Stage2View::geometryFor(c.width, 438, false);
        EXPECT_DOUBLE_EQ(g.boxWidth, c.boxWidth) << c.width;
        EXPECT_DOUBLE_EQ(g.columnGap, c.width / 4.0 / 7) << c.width;
        for (int k = 0; k < 16; ++k) {
            double x = 0, y = 0;
            Stage2View::boxOrigin(g, k, x, y);
            EXPECT_DOUBLE_EQ(b.rect(k).x, x) << c.width << " box " << k;
            EXPECT_DOUBLE_EQ(b.rect(k).y, y) << c.width << " box " << k;
            EXPECT_DOUBLE_EQ(b.rect(k).w, c.boxWidth) << c.width << " box " << k;
            EXPECT_DOUBLE_EQ(b.rect(k).h, 80.4) << c.width << " box " << k;
            EXPECT_EQ(b.view.getSubViewAtIndex(k)->width(), int(c.boxWidth)) << c.width << " box " << k;
        }
        EXPECT_DOUBLE_EQ(b.rect(2).x, c.column6) << c.width;
        EXPECT_EQ(b.view.getSubViewAtIndex(2)->left(), int(c.column6)) << c.width;
    }
}
