// Drawing one match box: its regions, texts, pictures, size classes and
// selected look, recorded call by call.
#include "BracketTestSupport.h"

#include "platform/graphics/Picture.h"
#include "resources/artwork/Artwork.h"
#include "views/bracket/Stage2Cell.h"

#include <QRegularExpression>

using namespace brackettest;
using platform::Picture;

namespace {

// A box with flags of its own per size, named in the recordings.
std::shared_ptr<Stage2Cell> boxOfSize(int width, int height)
{
    // All six flags differ in size, so a wrong pick shows in the recorded width and height as well
    // as in the name. The unequal medium widths, 36 and 30, also start the two team names at
    // different x positions.
    auto box = std::make_shared<Stage2Cell>();
    box->setWidth(width);
    box->setHeight(height);
    box->flag1_S = Picture::create(20, 14, true);
    box->flag2_S = Picture::create(22, 14, true);
    box->flag1_M = Picture::create(36, 24, true);
    box->flag2_M = Picture::create(30, 20, true);
    box->flag1_L = Picture::create(48, 32, true);
    box->flag2_L = Picture::create(46, 32, true);
    box->team1 = QStringLiteral("AB");
    box->team2 = QStringLiteral("XYZ");
    return box;
}

QStringList draw(const Stage2Cell& box, const TAK_UI_Rect::Ptr& rect, int surfaceWidth, int surfaceHeight)
{
    DetailRecordingGraphics g(surfaceWidth, surfaceHeight);
    g.name(score_box_on(), QStringLiteral("on"));
    g.name(score_box_off(), QStringLiteral("off"));
    g.name(groupinfo_effect_1(), QStringLiteral("gloss1"));
    g.name(groupinfo_effect_2(), QStringLiteral("gloss2"));
    g.name(flag_effect_sx(), QStringLiteral("overlay"));
    const char* flagNames[] = {"flag1S", "flag2S", "flag1M", "flag2M", "flag1L", "flag2L"};
    const platform::PicturePtr flags[] = {box.flag1_S, box.flag2_S, box.flag1_M, box.flag2_M, box.flag1_L, box.flag2_L};
    for (int i = 0; i < 6; ++i) {
        // A box may lack a flag; registering it would put a null key among the names.
        if (flags[i])
            g.name(flags[i], QString::fromLatin1(flagNames[i]));
    }
    // The cast lets the helpers take a const box. Writing through it is defined only because
    // boxOfSize creates the boxes as non-const objects.
    const_cast<Stage2Cell&>(box).drawIntoGraphicsRect(&g, rect);
    return g.calls;
}

QStringList draw(const Stage2Cell& box)
{
    // With the box at the origin of a surface of its own size, recorded coordinates are also
    // positions within the box.
    return draw(box, TAK_UI_Rect::make(0, 0, box.width(), box.height()), box.width(), box.height());
}

// The last "size(n)" set before the first drawing of the text.
QString sizeBefore(const QStringList& calls, const QString& text)
{
    // The text is escaped because a result such as "1(4)" holds pattern characters. The closing
    // quote makes the whole text match, so looking for "1" does not stop at "17:00" or "1(4)".
    const qsizetype at = calls.indexOf(
        QRegularExpression(QStringLiteral("^string\\(\"%1\",.*").arg(QRegularExpression::escape(text))));
    if (at < 0)
        return QStringLiteral("not drawn");
    // Searches backwards from the text, so sizes set for later texts do not count. For a text with
    // a shadow, the entry found first is the shadow, which is drawn at the same size. A size must
    // have been set before the text.
    return calls[calls.lastIndexOf(QRegularExpression(QStringLiteral("^size\\(.*")), at)];
}

} // namespace

TEST(Stage2Cell, DrawsAMediumBoxRegionByRegion)
{
    // The score box pictures are dereferenced below for their measurements, so the test has to
    // stop here if the artwork did not load.
    ASSERT_TRUE(score_box_on() && score_box_off() && groupinfo_effect_1() && groupinfo_effect_2() &&
                flag_effect_sx());
    auto box = boxOfSize(320, 200);
    box->date = QStringLiteral("D");
    box->city = QStringLiteral("C");
    box->stadium = QStringLiteral("Stadium never shown");
    box->matchNumber = 49;
    box->stage_or_date = QStringLiteral("8");
    box->time = QStringLiteral("17:00");
    box->stageColor = platform::Color::rgb(0, 81, 157);
    box->result1 = QStringLiteral("1");

    const int sw = score_box_on()->width();
    const int sh = score_box_on()->height();
    auto score = [&](const char* name, int centreY) {
        return QStringLiteral("%1(%2,%3,%4,%5)")
            .arg(QLatin1String(name))
            .arg(296 - sw / 2)
            .arg(centreY - sh / 2)
            .arg(sw)
            .arg(sh);
    };
    // Text metrics of the recording: 8 pixels a character, 15 high, ascent 12.
    const QStringList expected = {
        "bold(0)",
        // Background and top band (0, 0, 320, 48).
        "color(16,16,16,38)", "fillRect(0,0,320,200)", "color(160,160,160,38)", "fillRect(0,0,320,48)",
        "color(255,255,255,0)", "size(12)",
        // "D :: C" centred on (160, 24), its shadow 2 pixels lower first.
        "color(0,0,0,0)", "string(\"D :: C\",136,30)", "color(255,255,255,0)", "string(\"D :: C\",136,28)",
        "gloss1(0,0,320,48)",
        // Number box (0, 48, 64, 152): the number's top at 51, the letter
        // centred on (32, 124), the time's bottom at 196.
        "color(0,81,157,0)", "fillRect(0,48,64,152)", "color(255,255,255,0)", "size(12)",
        "color(0,0,0,0)", "string(\"49\",24,65)", "color(255,255,255,0)", "string(\"49\",24,63)",
        "bold(0)", "size(26)",
        "color(0,0,0,0)", "string(\"8\",28,130)", "color(255,255,255,0)", "string(\"8\",28,128)",
        "bold(0)", "size(12)",
        "color(0,0,0,0)", "string(\"17:00\",12,195)", "color(255,255,255,0)", "string(\"17:00\",12,193)",
        "gloss2(0,48,64,152)",
        // Name area (64, 48, 208, 152): flags at x 68 on the lines y 86 and
        // 162, each overlay 2 pixels larger; names 4 pixels after the flag.
        "flag1M(68,74,36,24)", "overlay(68,73,38,26)", "flag2M(68,152,30,20)", "overlay(68,151,32,22)",
        "color(255,255,255,0)", "bold(0)", "size(14)",
        "color(0,0,0,0)", "string(\"AB\",108,92)", "color(255,255,255,0)", "string(\"AB\",108,90)",
        "color(0,0,0,0)", "string(\"XYZ\",102,168)", "color(255,255,255,0)", "string(\"XYZ\",102,166)",
        // Score area (272, 48, 48, 152): the on box behind the present result,
        // the off box behind the empty one, which has no text over it.
        score("on", 86), score("off", 162),
        "color(0,0,0,0)", "bold(1)", "size(16)", "string(\"1\",292,90)",
    };
    // Compares the complete recording, so an extra call, a missing one or a changed order fails,
    // including a shadow drawn after its text. The positions follow from the metrics above: "D ::
    // C" has 6 characters, 48 pixels, and centred on 160 starts at 136. "AB" starts at 68 + 36 + 4
    // = 108, and "XYZ", after the narrower flag, at 68 + 30 + 4 = 102.
    EXPECT_EQ(draw(*box), expected);
}

TEST(Stage2Cell, IsDrawnAtTheRectangleItIsGiven)
{
    auto box = boxOfSize(320, 200);
    // The box keeps its medium size, so the positions are those of the region test moved by (100,
    // 50): the first flag goes from (68, 74) to (168, 124).
    const QStringList calls = draw(*box, TAK_UI_Rect::make(100, 50, 320, 200), 600, 400);
    EXPECT_TRUE(calls.contains(QStringLiteral("fillRect(100,50,320,200)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("flag1M(168,124,36,24)")));
}

TEST(Stage2Cell, SizeClassesPickFlagsAndNameSizes)
{
    struct Case {
        int width, height;
        const char* flags; // the two flags drawn
        int nameSize;
    };
    // The cases stand on both sides of each bound. Height 99 gives small flags and 100 medium
    // ones. Large needs both 361 in width and 181 in height, since losing one pixel in either
    // falls back to medium. A medium box 279 wide sets its names at 13 instead of 14, while small
    // boxes use 12 at all the widths tried.
    const Case cases[] = {
        {300, 99, "S", 12},  {300, 100, "M", 14}, {361, 181, "L", 16}, {360, 181, "M", 14},
        {361, 180, "M", 14}, {279, 150, "M", 13}, {279, 99, "S", 12},  {290, 80, "S", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto box = boxOfSize(c.width, c.height);
        const QStringList calls = draw(*box);
        const QString size = QString::fromLatin1(c.flags);
        // Two flags in total and one of the expected size for each side together rule out a flag
        // of another size drawn as well.
        EXPECT_EQ(callsStartingWith(calls, QStringLiteral("flag")).size(), 2);
        EXPECT_EQ(callsStartingWith(calls, QStringLiteral("flag1") + size).size(), 1);
        EXPECT_EQ(callsStartingWith(calls, QStringLiteral("flag2") + size).size(), 1);
        EXPECT_EQ(sizeBefore(calls, QStringLiteral("AB")), QStringLiteral("size(%1)").arg(c.nameSize));
        EXPECT_EQ(sizeBefore(calls, QStringLiteral("XYZ")), QStringLiteral("size(%1)").arg(c.nameSize));
    }
    // The class follows the box's own size, not the rectangle's.
    auto box = boxOfSize(290, 80);
    // A box of 400 x 300 would be in the large class, so the small flag shows that the rectangle
    // has no say in it.
    const QStringList calls = draw(*box, TAK_UI_Rect::make(0, 0, 400, 300), 400, 300);
    EXPECT_EQ(callsStartingWith(calls, QStringLiteral("flag1S")).size(), 1);
}

TEST(Stage2Cell, TextSizesFollowTheLengthOfResultsStageAndTime)
{
    struct Case {
        const char* result;
        const char* stage;
        const char* time;
        int resultSize, stageSize, timeSize;
    };
    // Sizes drop with the number of characters. Results of one or two characters get 16 and one of
    // four gets 11; stages of one or two get 26 and one of three gets 14; times of four or five
    // get 12 and one of seven gets 10. Lengths in between, such as a result of three, are not
    // pinned down here.
    const Case cases[] = {
        {"1", "F", "20:00", 16, 26, 12},
        {"10", "QF", "9:00", 16, 26, 12},
        {"1(4)", "R16", "8:00 PM", 11, 14, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        auto box = boxOfSize(320, 200);
        box->result2 = QString::fromLatin1(c.result);
        box->stage_or_date = QString::fromLatin1(c.stage);
        box->time = QString::fromLatin1(c.time);
        const QStringList calls = draw(*box);
        EXPECT_EQ(sizeBefore(calls, box->result2), QStringLiteral("size(%1)").arg(c.resultSize));
        EXPECT_EQ(sizeBefore(calls, box->stage_or_date), QStringLiteral("size(%1)").arg(c.stageSize));
        EXPECT_EQ(sizeBefore(calls, box->time), QStringLiteral("size(%1)").arg(c.timeSize));
        // Side 1 has no result: the off box above, the on box below.
        const QStringList scoreBoxes = calls.filter(QRegularExpression(QStringLiteral("^(on|off)\\(")));
        // Has to be fatal, as the next two lines index the list.
        ASSERT_EQ(scoreBoxes.size(), 2);
        EXPECT_TRUE(scoreBoxes[0].startsWith(QStringLiteral("off(")));
        EXPECT_TRUE(scoreBoxes[1].startsWith(QStringLiteral("on(")));
    }
}

TEST(Stage2Cell, SelectedBoxIsTintedBlueOverAFadedStageColour)
{
    auto box = boxOfSize(290, 80);
    box->stageColor = platform::Color::rgb(250, 186, 0);
    box->selected = true;
    // With only the colour calls kept, the first is the one set for the background, ahead of the
    // first fillRect.
    const QStringList selected = callsStartingWith(draw(*box), QStringLiteral("color("));
    EXPECT_EQ(selected[0], QStringLiteral("color(0,80,225,38)"));
    // Selection leaves the red, green and blue of the stage colour alone and raises its fourth
    // number from 0 to 63.
    EXPECT_TRUE(selected.contains(QStringLiteral("color(250,186,0,63)")));

    // Drawing the same box again shows that the selected look is not carried over from the earlier
    // drawing.
    box->selected = false;
    const QStringList plain = callsStartingWith(draw(*box), QStringLiteral("color("));
    EXPECT_EQ(plain[0], QStringLiteral("color(16,16,16,38)"));
    EXPECT_TRUE(plain.contains(QStringLiteral("color(250,186,0,0)")));
}

TEST(Stage2Cell, DrawsNothingWithoutAreaAndNoOverlayWithoutAFlag)
{
    auto box = boxOfSize(320, 200);
    // A surface without width, a rectangle without width and one of negative height must each
    // leave the recording entirely empty, without even the bold(0) that otherwise opens it.
    EXPECT_TRUE(draw(*box, TAK_UI_Rect::make(0, 0, 320, 200), 0, 200).isEmpty());
    EXPECT_TRUE(draw(*box, TAK_UI_Rect::make(0, 0, 0, 200), 320, 200).isEmpty());
    EXPECT_TRUE(draw(*box, TAK_UI_Rect::make(0, 0, 320, -5), 320, 200).isEmpty());

    // Flags whose files are missing: neither flag nor overlay; the names
    // move in to where the flags would start.
    box->flag1_M.reset();
    // A 320 x 200 box uses the medium flags, so these are the ones to remove. The small and large
    // ones stay set, and the missing overlay shows that they do not stand in.
    box->flag2_M.reset();
    const QStringList calls = draw(*box);
    EXPECT_TRUE(callsStartingWith(calls, QStringLiteral("overlay")).isEmpty());
    // The margin of 4 and the gap of 4 remain when the flag's width is gone: 64 + 4 + 0 + 4 = 72.
    // Both names now start at the same x, while their baselines stay at 90 and 166 as with flags.
    EXPECT_TRUE(calls.contains(QStringLiteral("string(\"AB\",72,90)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("string(\"XYZ\",72,166)")));
}
