// The button's drawing arithmetic (background composition, icon, caption,
// menu indicator) and its sizing by content, on recording surfaces.
#include "ButtonTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using buttontest::TestButton;
using platform::Color;
using platform::Picture;
using platform::RecordingGraphics;

namespace {

// A detached, opened button that draws as if its window were active.
struct DrawnButton {
    // Open to the tests, which set caps, menu part, icon and state on it between construction and
    // draw().
    TestButton button;
    DrawnButton(int w, int h, const QString& caption)
    {
        button.style = -1; // no style: nothing drawn but what a test sets
        button.setBounds(0, 0, w, h);
        button.autoDeactivate = false;
        button.initialize();
        button.setCaption(caption);
    }
    // The recorded calls of one drawing, without the colour changes unless asked.
    QStringList draw(double charWidth, int lineHeight, int ascent, bool colours = false)
    {
        // A new surface for each drawing, with fixed font measures: a caption is its number of
        // characters times charWidth wide, so expected positions can be worked out by hand.
        RecordingGraphics g(button.width(), button.height());
        g.charWidth = charWidth;
        g.lineHeight = lineHeight;
        g.ascent = ascent;
        button.drawIntoGraphics(&g);
        if (colours)
            return g.calls;
        // Colour changes are dropped so that tests of positions can compare the whole list of
        // calls.
        QStringList kept;
        for (const QString& call : g.calls)
            if (!call.startsWith(QLatin1String("color(")))
                kept << call;
        return kept;
    }
};

platform::PicturePtr iconOf(int w, int h, bool retina = false, const QColor& colour = QColor(30, 140, 220))
{
    auto icon = Picture::create(w, h, true);
    icon->image().fill(colour);
    // A resolution of 144 marks the picture as double-resolution; such an icon of 64 x 64 is
    // expected at 32 x 32 below.
    if (retina)
        icon->horizontalResolution = icon->verticalResolution = 144;
    return icon;
}

// A strip whose pixels tell where they came from: red is the column, green
// the state (row band), blue 7.
platform::PicturePtr codedStrip(int width, int stateHeight)
{
    // Eight bands, one per state, numbered from 1: with a stateHeight of 2, rows 8 and 9 get green
    // 5. Red is one byte, so the columns stay distinct up to a width of 256.
    auto strip = Picture::create(width, stateHeight * 8, true);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < stateHeight * 8; ++y)
            strip->setPixel(x, y, Color(uint8_t(x), uint8_t(y / stateHeight + 1), 7));
    return strip;
}

// Describes the top row as runs of neighbouring strip columns, each written first-last@state:
// "0-69@1 98-119@1" means columns 0 to 69 and then 98 to 119, both from the band of state 1. The
// state is read at the start of a run, so a change of state shows only where the columns jump as
// well.
QString columnsOf(const platform::PicturePtr& picture)
{
    QStringList spans;
    int start = 0;
    // Goes one step past the last column to close the last run; the width is tested first, so no
    // pixel outside the picture is read.
    for (int x = 1; x <= picture->width(); ++x) {
        const bool breaks = x == picture->width() || picture->pixel(x, 0).red != picture->pixel(x - 1, 0).red + 1;
        if (breaks) {
            spans << QStringLiteral("%1-%2@%3")
                         .arg(picture->pixel(start, 0).red)
                         .arg(picture->pixel(x - 1, 0).red)
                         .arg(picture->pixel(start, 0).green);
            start = x;
        }
    }
    return spans.join(QLatin1Char(' '));
}

} // namespace

TEST(ButtonDrawing, CaptionAndIconBlock)
{
    struct Case {
        const char* name;
        int w, h;
        QString caption;
        double charWidth;
        platform::PicturePtr icon;
        // In these cases refX 3 puts the icon before the caption, 4 after it and 2 at the right
        // edge; refY 3 puts it above the caption and 2 at the bottom.
        int refX, refY;
        // A picture call lists the picture's size, then the target x, y, width and height, then
        // the same four for the source. A string call gives the text, its left edge and its
        // baseline.
        QStringList expected;
    };
    // Icon and caption are centred as one block. "ABCDE" is 5 * 8 = 40 wide and alone starts at
    // (100 - 40) / 2 = 30; with a 16-pixel icon the block is 56 wide and starts at 22, so the
    // caption follows at 38, or the icon at 62 when it comes second. The baseline 15 is 4 rows of
    // space plus the ascent of 11. An icon at the edge stands at 100 - 16 = 84 and 23 - 10 = 13
    // and leaves the caption centred.
    const Case cases[] = {
        {"caption alone", 100, 23, QStringLiteral("ABCDE"), 8, nullptr, 0, 0,
         {QStringLiteral("string(\"ABCDE\",30,15)")}},
        {"icon before the caption", 100, 23, QStringLiteral("ABCDE"), 8, iconOf(16, 16), 3, 0,
         {QStringLiteral("picture(16x16,22,4,16,16,0,0,16,16)"), QStringLiteral("string(\"ABCDE\",38,15)")}},
        {"icon after the caption", 100, 23, QStringLiteral("ABCDE"), 8, iconOf(16, 16), 4, 0,
         {QStringLiteral("picture(16x16,62,4,16,16,0,0,16,16)"), QStringLiteral("string(\"ABCDE\",22,15)")}},
        {"icon above the caption", 118, 50, QStringLiteral("ABCDEF"), 10, iconOf(32, 32), 0, 3,
         {QStringLiteral("picture(32x32,43,2,32,32,0,0,32,32)"), QStringLiteral("string(\"ABCDEF\",29,44)")}},
        {"double-resolution icon at half size", 118, 50, QStringLiteral("ABCDEF"), 10, iconOf(64, 64, true), 0, 3,
         {QStringLiteral("picture(64x64,43,2,32,32,0,0,64,64)"), QStringLiteral("string(\"ABCDEF\",29,44)")}},
        {"icon at the right edge, bottom", 100, 23, QStringLiteral(""), 8, iconOf(16, 10), 2, 2,
         {QStringLiteral("picture(16x10,84,13,16,10,0,0,16,10)"), QStringLiteral("string(\"\",50,15)")}},
    };
    for (const Case& c : cases) {
        DrawnButton drawn(c.w, c.h, c.caption);
        drawn.button.setIcon(c.icon);
        drawn.button.iconPositionRefX = c.refX;
        drawn.button.iconPositionRefY = c.refY;
        EXPECT_EQ(drawn.draw(c.charWidth, 14, 11), c.expected) << c.name;
    }
}

TEST(ButtonDrawing, OffsetsAndMenuPartShiftTheContent)
{
    DrawnButton drawn(100, 23, QStringLiteral("ABCDE"));
    TestButton& b = drawn.button;
    b.menuType = 2;
    b.leftCapMenuWidth = 20;
    // This type draws no indicator, so the list holds just the icon and the caption.
    b.menuIndicatorType = 4;
    // Offsets are added after the placing: the caption moves from 40 to 43 and its baseline from
    // 15 to 13, the icon from 20 to 21 and from the top edge to row 2.
    b.captionPositionOffsetX = 3;
    b.captionPositionOffsetY = -2;
    b.setIcon(iconOf(10, 10));
    b.iconPositionRefX = 1;
    b.iconPositionRefY = 1;
    b.iconPositionOffsetX = 1;
    b.iconPositionOffsetY = 2;
    // Content area 80 wide from x 20: the caption at 20 + 20, the icon at its left edge.
    EXPECT_EQ(drawn.draw(8, 14, 11),
              (QStringList{QStringLiteral("picture(10x10,21,2,10,10,0,0,10,10)"),
                           QStringLiteral("string(\"ABCDE\",43,13)")}));
}

TEST(ButtonDrawing, DisabledLookOfCaptionAndIndicatorAsksTheDirectParentOnly)
{
    platform::Window window;
    platform::Control grandparent("grandparent"), parent("parent");
    TestButton b;
    window.addControl(&grandparent);
    window.addControl(&parent, &grandparent);
    window.addControl(&b, &parent);
    b.setBounds(0, 0, 120, 23);
    b.autoDeactivate = false;
    b.initialize();
    b.setCaption(QStringLiteral("Menu"));
    b.menuType = 1;
    b.menuIndicatorSize = 1;

    // Records one drawing on its own surface, so calls from the drawing before never mix in.
    auto drawCalls = [&] {
        RecordingGraphics g(120, 23);
        b.drawIntoGraphics(&g);
        return g.calls;
    };
    parent.setEnabled(false);
    QStringList calls = drawCalls();
    EXPECT_EQ(b.getState(), 2);
    // The disabled caption is the text colour with 127 added to each component, here to black.
    EXPECT_TRUE(calls.contains(QStringLiteral("color(127,127,127,0)")));
    // The indicator is drawn last. Its picture holds six bands of 10 rows, a normal and a disabled
    // one for each size: size 1 takes row 20 when enabled and row 30 when disabled.
    EXPECT_EQ(calls.last(), QStringLiteral("picture(9x60,108,7,9,10,0,30,9,10)"));

    // A disabled grandparent: disabled background row, enabled caption and indicator.
    parent.setEnabled(true);
    grandparent.setEnabled(false);
    calls = drawCalls();
    EXPECT_EQ(b.getState(), 2);
    EXPECT_FALSE(calls.contains(QStringLiteral("color(127,127,127,0)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("color(0,0,0,0)")));
    EXPECT_EQ(calls.last(), QStringLiteral("picture(9x60,108,7,9,10,0,20,9,10)"));

    // Components above 255 are held at 255.
    b.textColor = Color(200, 10, 130);
    grandparent.setEnabled(true);
    parent.setEnabled(false);
    // 200 + 127 and 130 + 127 pass 255 and are held there, while 10 + 127 gives 137.
    EXPECT_TRUE(drawCalls().contains(QStringLiteral("color(255,137,255,0)")));
}

TEST(ButtonDrawing, MenuIndicatorPlaces)
{
    struct Case {
        int menuType, type, size, position, offsetX;
        QString expected; // empty: no indicator
    };
    // The source row is the size times 20. Menu type 1 places the indicator near the right edge of
    // the button, type 2 centres it in the left part of 20 columns, and type 3 in the right part,
    // which begins at 120 - 22 = 98, so 6 columns in is 104. An offset of 2 moves 107 to 109.
    // Position 7 is none of the three places and gives row 0. Menu types 0 and 7, indicator types
    // 4 and 6 and size 3 draw nothing.
    const Case cases[] = {
        {1, 0, 1, 1, 0, QStringLiteral("picture(9x60,108,3,9,10,0,20,9,10)")},
        {1, 0, 1, 0, 0, QStringLiteral("picture(9x60,108,7,9,10,0,20,9,10)")},
        {1, 0, 1, 2, 0, QStringLiteral("picture(9x60,108,10,9,10,0,20,9,10)")},
        {1, 0, 0, 1, 0, QStringLiteral("picture(9x60,107,4,9,10,0,0,9,10)")},
        {1, 1, 2, 2, 0, QStringLiteral("picture(9x60,106,8,9,10,0,40,9,10)")},
        {1, 5, 0, 7, 2, QStringLiteral("picture(9x60,109,0,9,10,0,0,9,10)")},
        {2, 0, 0, 0, 0, QStringLiteral("picture(9x60,6,7,9,10,0,0,9,10)")},
        {3, 0, 0, 0, 0, QStringLiteral("picture(9x60,104,7,9,10,0,0,9,10)")},
        {1, 4, 0, 0, 0, QString()},
        {0, 0, 0, 0, 0, QString()},
        {1, 6, 0, 0, 0, QString()},
        {1, 0, 3, 0, 0, QString()},
        {7, 0, 0, 0, 0, QString()},
    };
    for (const Case& c : cases) {
        DrawnButton drawn(120, 23, QString());
        TestButton& b = drawn.button;
        b.menuType = c.menuType;
        b.leftCapMenuWidth = 20;
        b.rightCapMenuWidth = 22;
        b.menuIndicatorType = c.type;
        b.menuIndicatorSize = c.size;
        b.menuIndicatorPosition = c.position;
        b.menuIndicatorPositionOffsetX = c.offsetX;
        const QStringList calls = drawn.draw(8, 14, 11);
        // With no style and no strip there is no background picture, so what remains is the
        // indicator.
        const QStringList pictures = calls.filter(QStringLiteral("picture("));
        if (c.expected.isEmpty())
            EXPECT_TRUE(pictures.isEmpty()) << c.menuType << c.type << c.size;
        else
            EXPECT_EQ(pictures, QStringList{c.expected}) << c.menuType << c.type << c.size << c.position;
    }
}

TEST(ButtonDrawing, EmbossedCaptionWhenPressedOutsideTheMenuPart)
{
    DrawnButton drawn(100, 23, QStringLiteral("ABCDE"));
    TestButton& b = drawn.button;
    b.embossCaptionWhenPressed = true;
    b.textColor = Color(10, 20, 30);
    // State 8 is the pressed look of a button whose value is on.
    b.forceApperanceState(8);
    // The first recorded call is left out. The grey copy is drawn first and one row lower, at 16,
    // so that the caption in its own colour lies over it at 15.
    EXPECT_EQ(drawn.draw(8, 14, 11, true).mid(1),
              (QStringList{QStringLiteral("color(90,90,90,0)"), QStringLiteral("string(\"ABCDE\",30,16)"),
                           QStringLiteral("color(10,20,30,0)"), QStringLiteral("string(\"ABCDE\",30,15)")}));
    b.movingInsideMenuArea = true;
    EXPECT_EQ(drawn.draw(8, 14, 11).filter(QStringLiteral("string(")),
              QStringList{QStringLiteral("string(\"ABCDE\",30,15)")});
}

TEST(ButtonDrawing, IconLooksForDisabledAndPressedStates)
{
    DrawnButton drawn(40, 40, QString());
    TestButton& b = drawn.button;
    b.setIcon(iconOf(16, 16));
    b.forceApperanceState(2);
    // The looks are made while drawing, and just the one the state needs: after this drawing in
    // state 2 there is a disabled look but no pressed one.
    drawn.draw(8, 14, 11);
    ASSERT_TRUE(b.iconDisabled());
    // Alpha counts transparency here, so the larger value is the fainter picture.
    EXPECT_GT(b.iconDisabled()->pixel(3, 3).alpha, b.icon()->pixel(3, 3).alpha); // made translucent
    EXPECT_FALSE(b.iconPressed());

    b.forceApperanceState(8);
    b.movingInsideMenuArea = true; // a press in the menu part keeps the normal icon
    drawn.draw(8, 14, 11);
    EXPECT_FALSE(b.iconPressed());
    b.movingInsideMenuArea = false;
    drawn.draw(8, 14, 11);
    ASSERT_TRUE(b.iconPressed());
    // The pressed look is darker than the icon.
    EXPECT_LT(b.iconPressed()->pixel(3, 3).blue, b.icon()->pixel(3, 3).blue);

    // A new icon drops the looks made from the old one: the next drawing
    // makes them from the new icon.
    b.setIcon(iconOf(16, 16, false, QColor(220, 40, 30)));
    EXPECT_FALSE(b.iconPressed());
    EXPECT_FALSE(b.iconDisabled());
    drawn.draw(8, 14, 11);
    ASSERT_TRUE(b.iconPressed());
    // The first icon had more blue than red and this one more red than blue, so the comparison
    // tells which icon the look was made from.
    EXPECT_GT(b.iconPressed()->pixel(3, 3).red, b.iconPressed()->pixel(3, 3).blue);
    b.forceApperanceState(2);
    drawn.draw(8, 14, 11);
    ASSERT_TRUE(b.iconDisabled());
    EXPECT_GT(b.iconDisabled()->pixel(3, 3).red, b.iconDisabled()->pixel(3, 3).blue);

    // The same picture given again (a page switch gives every toolbar
    // button its icon) is no new icon: the looks made from it stay.
    const platform::PicturePtr madeDisabled = b.iconDisabled();
    const platform::PicturePtr madePressed = b.iconPressed();
    const platform::PicturePtr given = iconOf(16, 16);
    b.setIcon(given);
    drawn.draw(8, 14, 11);
    ASSERT_TRUE(b.iconDisabled());
    const platform::PicturePtr disabledOfGiven = b.iconDisabled();
    b.setIcon(given);
    // Compares the pictures' identity, not their pixels: a look made anew with the same colours
    // would fail.
    EXPECT_EQ(b.iconDisabled(), disabledOfGiven);
    EXPECT_NE(b.iconDisabled(), madeDisabled);
    EXPECT_FALSE(b.iconPressed() && b.iconPressed() == madePressed);

    // Looks given by the button's owner stay with a new icon.
    const platform::PicturePtr ownPressed = iconOf(16, 16, false, QColor(0, 200, 0));
    b.setIconPressed(ownPressed);
    b.setIcon(iconOf(16, 16));
    EXPECT_FALSE(b.iconDisabled());
    ASSERT_TRUE(b.iconPressed());
    // Green 200 is the owner's picture; a look made from the default icon would start from green
    // 140.
    EXPECT_EQ(b.iconPressed()->pixel(3, 3).green, 200);
}

TEST(ButtonDrawing, BackgroundIsComposedFromTheStripColumns)
{
    DrawnButton drawn(100, 23, QString());
    TestButton& b = drawn.button;
    b.setSourceImage(codedStrip(120, 2));
    // Divides the 120 columns into left cap 0-5, centre 6-69, right cap 70-75, left menu cap 76-97
    // and right menu cap 98-119.
    b.leftCapWidth = b.rightCapWidth = 6;
    b.leftCapMenuWidth = b.rightCapMenuWidth = 22;

    b.menuType = 3;
    platform::PicturePtr composed = b.getImageForState(1);
    ASSERT_TRUE(composed);
    // The right menu cap takes the place of the right cap: 6 + 64 + 22 = 92.
    EXPECT_EQ(composed->width(), 92);
    EXPECT_EQ(composed->height(), 2);
    EXPECT_EQ(columnsOf(composed), QStringLiteral("0-69@1 98-119@1"));

    b.menuType = 0;
    // Drops the picture composed for the previous menu type, so that the next call composes one
    // for the new type.
    b.cachedImageForState.reset();
    composed = b.getImageForState(5);
    // Without a menu part both menu caps are left out: 6 + 64 + 6 = 76.
    EXPECT_EQ(composed->width(), 76);
    EXPECT_EQ(columnsOf(composed), QStringLiteral("0-75@5"));

    b.menuType = 2;
    b.cachedImageForState.reset();
    composed = b.getImageForState(1);
    // On the left, the menu cap replaces the left cap and comes first, although it lies behind the
    // right cap in the strip.
    EXPECT_EQ(columnsOf(composed), QStringLiteral("76-97@1 6-75@1"));

    // Drawn as a nine-slice picture with the menu part as a fixed cap.
    RecordingGraphics g(100, 23);
    // A type without an indicator, so the pictures recorded are the background's slices alone.
    b.menuIndicatorType = 4;
    b.resizeMode = 3;
    // Without top and bottom caps three slices remain of nine. The 22 columns of the menu part and
    // the 6 of the right cap keep their width, and the 64 between them stretch to 100 - 22 - 6 =
    // 72.
    b.topCapHeight = b.bottomCapHeight = 0;
    b.drawIntoGraphics(&g);
    EXPECT_EQ(g.calls.filter(QStringLiteral("picture(")),
              (QStringList{QStringLiteral("picture(92x2,0,0,22,23,0,0,22,2)"),
                           QStringLiteral("picture(92x2,22,0,72,23,22,0,64,2)"),
                           QStringLiteral("picture(92x2,94,0,6,23,86,0,6,2)")}));
}

TEST(ButtonDrawing, MenuPartShowsItsOwnStateAndTheCacheFollowsPartStates)
{
    DrawnButton drawn(100, 23, QString());
    TestButton& b = drawn.button;
    b.setSourceImage(codedStrip(120, 2));
    b.leftCapWidth = b.rightCapWidth = 6;
    b.leftCapMenuWidth = b.rightCapMenuWidth = 22;
    b.menuType = 3;

    // With the pointer in the menu part, that part takes the hover or pressed row while the rest
    // keeps its resting row.
    b.movingInsideMenuArea = true;
    platform::PicturePtr hover = b.getImageForState(3);
    EXPECT_EQ(columnsOf(hover), QStringLiteral("0-69@1 98-119@3"));
    EXPECT_EQ(b.getImageForState(3), hover); // same part states: no new picture

    b.pressing = true;
    EXPECT_EQ(columnsOf(b.getImageForState(4)), QStringLiteral("0-69@1 98-119@4"));
    b.setValue(true);
    // With the value on, the rows are those of states 5 to 8: the rest of the button goes from 1
    // to 5 and the pressed menu part from 4 to 8.
    EXPECT_EQ(columnsOf(b.getImageForState(8)), QStringLiteral("0-69@5 98-119@8"));
    b.setValue(false);

    b.movingInsideMenuArea = false; // pressed outside the menu part: all pressed
    EXPECT_EQ(columnsOf(b.getImageForState(4)), QStringLiteral("0-69@4 98-119@4"));
    b.movingInsideMenuArea = true;
    // The disabled state covers both parts, wherever the pointer is.
    EXPECT_EQ(columnsOf(b.getImageForState(2)), QStringLiteral("0-69@2 98-119@2"));

    // The corner case of state 1 with the pointer left in the menu part
    // shows the normal row, never a row outside the strip.
    b.pressing = false;
    EXPECT_EQ(columnsOf(b.getImageForState(1)), QStringLiteral("0-69@1 98-119@1"));
    // Switching this off leaves the menu part's own hover row in place.
    b.enableMouseOverState = false;
    EXPECT_EQ(columnsOf(b.getImageForState(3)), QStringLiteral("0-69@1 98-119@3"));
}

TEST(ButtonDrawing, StripNarrowerThanItsCapsDrawsNoBackground)
{
    DrawnButton drawn(100, 23, QStringLiteral("A"));
    TestButton& b = drawn.button;
    b.setSourceImage(codedStrip(30, 2));
    b.leftCapWidth = b.rightCapWidth = 6;
    b.leftCapMenuWidth = b.rightCapMenuWidth = 22;
    // The caps need 6 + 6 + 22 + 22 = 56 columns and the strip has 30, so no picture is composed;
    // the caption is still drawn, at (100 - 8) / 2 = 46.
    EXPECT_FALSE(b.getImageForState(1));
    EXPECT_EQ(drawn.draw(8, 14, 11), QStringList{QStringLiteral("string(\"A\",46,15)")});
}

// ---- Sizing by content ---------------------------------------------------------------

TEST(ButtonSizing, ContentSizeWithMenuPartIconAndExtras)
{
    struct Case {
        const char* name;
        int menuType;
        QString caption;
        int iconSize, refX, refY;
        int width, height;
    };
    // The width is 3 * 11 for the caption plus 12 extra, 45, and 22 more for a menu part on either
    // side; the height is the line of 14 plus 4. An icon beside the caption adds its 16 to the
    // width, and the taller of icon and line counts: 16 + 4 = 20. An icon above adds to the
    // height: 16 + 14 + 4 = 34. Placed apart it adds nothing. An empty caption keeps the height of
    // one line.
    const Case cases[] = {
        {"caption", 0, QStringLiteral("abc"), 0, 0, 0, 45, 18},
        {"right menu part", 3, QStringLiteral("abc"), 0, 0, 0, 67, 18},
        {"left menu part only", 2, QStringLiteral("abc"), 0, 0, 0, 67, 18},
        {"icon beside", 0, QStringLiteral("abc"), 16, 3, 0, 61, 20},
        {"icon above", 0, QStringLiteral("abc"), 16, 0, 3, 45, 34},
        {"icon beside and above", 0, QStringLiteral("abc"), 16, 4, 4, 61, 34},
        {"icon placed apart", 0, QStringLiteral("abc"), 16, 0, 0, 45, 18},
        {"empty caption", 0, QString(), 0, 0, 0, 12, 18},
    };
    for (const Case& c : cases) {
        TestButton b;
        b.setBounds(0, 0, 90, 23);
        // Measures on a recording surface instead of real fonts, which makes the sizes exact.
        b.measuring = std::make_unique<RecordingGraphics>(90, 23);
        b.measuring->charWidth = 11;
        b.measuring->lineHeight = 14;
        b.menuType = c.menuType;
        // Both menu caps are set in every case, so the menu type alone decides whether 22 is
        // added.
        b.leftCapMenuWidth = 22;
        b.rightCapMenuWidth = 22;
        b.resizeByContentExtraWidth = 12;
        b.resizeByContentExtraHeight = 4;
        b.setCaption(c.caption);
        if (c.iconSize)
            b.setIcon(iconOf(c.iconSize, c.iconSize));
        b.iconPositionRefX = c.refX;
        b.iconPositionRefY = c.refY;
        EXPECT_EQ(b.getWidthByContent(), c.width) << c.name;
        EXPECT_EQ(b.getHeightByContent(), c.height) << c.name;
    }
}

TEST(ButtonSizing, InitialResizeGrowsToContentOnlyWhenAsked)
{
    // The content needs 3 * 11 + 12 = 45: a width of 200 is not shrunk, 30 grows to 45, and 30
    // stays when the resize is not asked for. The height is left alone in all three.
    for (const auto& [formWidth, expected, asked] :
         {std::tuple{200, 200, true}, std::tuple{30, 45, true}, std::tuple{30, 30, false}}) {
        TestButton b;
        b.setBounds(0, 0, formWidth, 23);
        b.measuring = std::make_unique<RecordingGraphics>(formWidth, 23);
        b.measuring->charWidth = 11;
        b.resizeByContentExtraWidth = 12;
        b.setCaption(QStringLiteral("abc"));
        b.setInitialResizeToContentWidth(asked);
        b.initialize();
        EXPECT_EQ(b.width(), expected) << formWidth;
        EXPECT_EQ(b.height(), 23);
    }
}

TEST(ButtonSizing, MeasuresWithTheRealFontsOutsidePainting)
{
    TestButton b;
    b.setBounds(0, 0, 10, 10);
    b.resizeByContentExtraWidth = 12;
    b.setCaption(QStringLiteral("Calendar"));
    // No measuring surface is set here, so the result depends on the installed fonts; the checks
    // therefore compare sizes and name no exact width.
    const int regular = b.getWidthByContent();
    b.textSize = 30;
    b.bold = true;
    EXPECT_GT(b.getWidthByContent(), regular);
    EXPECT_GT(b.getHeightByContent(), 30);
    b.resizeToContent(false);
    EXPECT_EQ(b.width(), b.getWidthByContent());
}
