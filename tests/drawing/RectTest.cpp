/*
 * Checks the rectangle's arithmetic against worked numbers, with no window or drawing involved.
 * Edges are inclusive, so the far edge is start plus size minus one, and the intersection, border
 * and anchor cases all build on that rule. The same rectangle, x 10, y 20, 30 wide and 40 high,
 * returns in most tests, so its edges 10 to 39 and 20 to 59 explain most of the expected values.
 */
#include "TestSupport.h"
#include "toolkit/drawing/TAK_UI_Rect.h"

#include <gtest/gtest.h>

TEST(Rect, EdgesAreInclusiveAndNegativeSizesCoverTheSameColumns)
{
    const TAK_UI_Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.x_min(), 10);
    EXPECT_EQ(r.x_med(), 25);
    EXPECT_EQ(r.x_max(), 39);
    EXPECT_EQ(r.y_min(), 20);
    EXPECT_EQ(r.y_med(), 40);
    EXPECT_EQ(r.y_max(), 59);
    EXPECT_TRUE(r.IsPointInside(10, 20));
    EXPECT_TRUE(r.IsPointInside(39, 59));
    EXPECT_FALSE(r.IsPointInside(9, 20));
    EXPECT_FALSE(r.IsPointInside(40, 59));
    EXPECT_FALSE(r.IsPointInside(39, 60));

    // A negative width reaches left from x, so 40 and -30 cover columns 10 to 39 like the
    // rectangle above. The middle differs: 24.5 is halfway between 10 and 39, while the positive
    // form gives 10 + 30 / 2 = 25.
    const TAK_UI_Rect negative(40, 20, -30, 40);
    EXPECT_EQ(negative.x_min(), 10);
    EXPECT_EQ(negative.x_max(), 39);
    EXPECT_EQ(negative.x_med(), 24.5);

    // With no width the last column, 10 + 0 - 1 = 9, lies before the first, so no point is inside.
    TAK_UI_Rect empty(10, 0, 0, 10);
    EXPECT_EQ(empty.x_max(), 9);
    EXPECT_FALSE(empty.IsPointInside(10, 5));
    EXPECT_FALSE(empty.isGeometricallyVisible());
    empty.set_x_med(7);
    EXPECT_EQ(empty.x, 7);
    EXPECT_EQ(empty.x_med(), 7);

    EXPECT_TRUE(TAK_UI_Rect(5, 5, 1, 1).IsPointInside(5, 5));
    // Half a pixel ends at 5 + 0.5 - 1 = 4.5, short of the point at 5.
    EXPECT_FALSE(TAK_UI_Rect(5, 5, 0.5, 1).IsPointInside(5, 5));
}

TEST(Rect, VisibilityIsTheSignedProductOfRoundedSizes)
{
    EXPECT_TRUE(TAK_UI_Rect(0, 0, -5, -5).isGeometricallyVisible());
    EXPECT_FALSE(TAK_UI_Rect(0, 0, -5, 5).isGeometricallyVisible());
    // 0.4 rounds to 0, which makes the product 0.
    EXPECT_FALSE(TAK_UI_Rect(0, 0, 0.4, 10).isGeometricallyVisible());
}

TEST(Rect, IntersectionsOfOnePixelAndNone)
{
    // a covers columns 10 to 39, b starts on 39 and c on 40, so b shares one column with a and c
    // none.
    const TAK_UI_Rect a(10, 0, 30, 10);
    const TAK_UI_Rect b(39, 0, 22, 10);
    const TAK_UI_Rect c(40, 0, 21, 10);
    EXPECT_TRUE(a.isIntersectingWithRect(&b));
    auto common = a.intersectionWithRect(&b);
    ASSERT_TRUE(common);
    EXPECT_EQ(common->x, 39);
    EXPECT_EQ(common->w, 1);
    EXPECT_FALSE(a.isIntersectingWithRect(&c));
    EXPECT_EQ(a.intersectionWithRect(&c), nullptr);
    EXPECT_FALSE(a.isIntersectingWithRect(nullptr));

    const TAK_UI_Rect n(40, 20, -30, 40);
    // Intersecting a rectangle with itself turns a negative width positive, 39 - 10 + 1 = 30,
    // while copyRect keeps the sign.
    auto normalised = n.intersectionWithRect(&n);
    EXPECT_EQ(normalised->x, 10);
    EXPECT_EQ(normalised->w, 30);
    auto copy = n.copyRect();
    EXPECT_EQ(copy->x, 40);
    EXPECT_EQ(copy->w, -30);
    EXPECT_EQ(TAK_UI_Rect::rectFromIntersectionOfRects(&n, nullptr), nullptr);
    EXPECT_EQ(TAK_UI_Rect::rectFromRect(nullptr), nullptr);
}

TEST(Rect, BorderBandsAndCorners)
{
    const TAK_UI_Rect r(10, 20, 30, 40);
    // Bands reach 2 pixels outward and 3 inward: columns 8 to 13 and 36 to 41, rows 18 to 23 and
    // 56 to 61.
    for (auto [px, py] : {std::pair{8, 30}, {13, 30}, {36, 30}, {41, 30}, {20, 18}, {20, 61}})
        EXPECT_TRUE(r.IsPointOnBorder(px, py, 2, 3)) << px << "," << py;
    for (auto [px, py] : {std::pair{7, 30}, {14, 24}, {35, 55}, {42, 30}})
        EXPECT_FALSE(r.IsPointOnBorder(px, py, 2, 3)) << px << "," << py;
    EXPECT_TRUE(r.IsPointOnTopBorder(8, 18, 2, 3));
    EXPECT_TRUE(r.IsPointOnTopBorder(41, 23, 2, 3));
    EXPECT_FALSE(r.IsPointOnTopBorder(41, 24, 2, 3));
    EXPECT_TRUE(r.IsPointOnTopLeftCorner(13, 23, 2, 3));
    EXPECT_FALSE(r.IsPointOnTopLeftCorner(14, 23, 2, 3));
    EXPECT_TRUE(r.IsPointOnBorder(10, 30, 0, 0));
    EXPECT_TRUE(r.IsPointOnBorder(39, 30, 0, 0));
    EXPECT_FALSE(r.IsPointOnBorder(11, 30, 0, 0));
    // Bands wider than the rectangle: the inner part is empty, so every point
    // of the grown rectangle is on the border.
    EXPECT_TRUE(TAK_UI_Rect(0, 0, 6, 6).IsPointOnBorder(3, 3, 0, 4));
}

TEST(Rect, AnchoredMovesAndResizes)
{
    struct Case {
        const char* what;
        double x, y, w, h;
    };
    TAK_UI_Rect r(10, 20, 30, 40);
    // Anchor 3 puts the last column on the target, 100 - 30 + 1 = 71, and anchor 2 the middle, 100
    // - 15 = 85.
    r.moveTo(100, 0, 3, 0);
    EXPECT_EQ(r.x, 71);
    EXPECT_EQ(r.y, 0);
    r = TAK_UI_Rect(10, 20, 30, 40);
    r.moveTo(100, 100, 2, 2);
    EXPECT_EQ(r.x, 85);
    EXPECT_EQ(r.y, 80);

    r = TAK_UI_Rect(10, 20, 30, 40);
    // The anchored edge stays: 39 - 50 + 1 = -10.
    r.resizeTo(50, 60, 3, 3);
    EXPECT_EQ(r.x, -10);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.x_max(), 39);
    EXPECT_EQ(r.y_max(), 59);
    r = TAK_UI_Rect(10, 20, 30, 40);
    // The middle 25 stays, so x becomes 25 - 35 / 2 = 7.5.
    r.resizeTo(35, 40, 2, 0);
    EXPECT_EQ(r.x, 7.5);
    r = TAK_UI_Rect(10, 20, 30, 40);
    r.resizeTo(20, 40, 2, 0);
    EXPECT_EQ(r.x, 15);
    EXPECT_EQ(r.x_med(), 25);
    r = TAK_UI_Rect(10, 20, 30, 40);
    r.resizeTo(20, 40, 1, 1);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);

    TAK_UI_Rect n(40, 20, -30, 40);
    n.moveBy(5, -5);
    EXPECT_EQ(n.x, 45);
    EXPECT_EQ(n.y, 15);
    EXPECT_EQ(n.w, -30);
}

TEST(Rect, TextForm)
{
    EXPECT_EQ(TAK_UI_Rect(1, 2, 3.5, 4).toString(),
              QStringLiteral("x: 1 y: 2 w: 3.5 h: 4\rx_min: 1 y_min: 2 x_mid: 2.75 y_mid: 4 x_max: 3.5 y_max: 5"));
}
