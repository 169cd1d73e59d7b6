// The connector lines: exact elbows for given ends, the eight connectors of a
// laid-out bracket in their colours, drawn under the boxes, following the
// scroll position and the content alignment.
#include "BracketTestSupport.h"

#include "views/bracket/Stage2Table.h"

#include <QRegularExpression>

#include <array>
#include <initializer_list>

using namespace brackettest;
using platform::Color;

namespace {

const Color kGrey = Color::rgb(128, 128, 128);
const Color kGold = Color::rgb(230, 190, 0);

QStringList lines(std::initializer_list<std::array<int, 4>> segments)
{
    QStringList out;
    for (const auto& s : segments)
        out << QStringLiteral("line(%1,%2,%3,%4)").arg(s[0]).arg(s[1]).arg(s[2]).arg(s[3]);
    return out;
}

QStringList connection(TestStage2View& view, double x1, double y1, double x2, double y2, double x3, double y3,
                       bool reversed)
{
    DetailRecordingGraphics g(666, 438);
    view.drawConnection(g, x1, y1, x2, y2, x3, y3, reversed, kGrey, kGold);
    return g.calls;
}

} // namespace

TEST(Stage2Connectors, ElbowsForGivenEnds)
{
    TestStage2View view;
    view.contentAlignOffsetY = -18;

    // Boxes (0, 0, 290, 80) and (0, 110, 290, 80) into (320, 55, 290, 80):
    // ends (289, 40) and (289, 150), common end (320, 95).
    EXPECT_EQ(connection(view, 289, 40, 289, 150, 320, 95, false),
              (QStringList{"pen(2)", "color(128,128,128,0)"} +
               lines({{289, 58, 305, 58}, {305, 58, 305, 113}, {305, 113, 320, 113}}) +
               QStringList{"color(230,190,0,0)"} +
               lines({{289, 167, 305, 167}, {305, 167, 305, 114}, {305, 114, 320, 114}})));

    // The mirror image: boxes at x 960 into (640, 55, 290, 80), leftwards;
    // the middle column 944.5 is drawn at 944.
    EXPECT_EQ(connection(view, 960, 40, 960, 150, 929, 95, true),
              (QStringList{"pen(2)", "color(128,128,128,0)"} +
               lines({{959, 58, 944, 58}, {944, 58, 944, 113}, {944, 113, 930, 113}}) +
               QStringList{"color(230,190,0,0)"} +
               lines({{959, 167, 944, 167}, {944, 167, 944, 114}, {944, 114, 930, 114}})));

    // Scrolled 100 pixels: every x 100 smaller.
    view.scrollPositionX = 100;
    EXPECT_EQ(callsStartingWith(connection(view, 289, 40, 289, 150, 320, 95, false), QStringLiteral("line")),
              (lines({{189, 58, 205, 58}, {205, 58, 205, 113}, {205, 113, 220, 113},
                      {189, 167, 205, 167}, {205, 167, 205, 114}, {205, 114, 220, 114}})));
}

TEST(Stage2Connectors, EightConnectorsUnderTheBoxesAtTheDeclaredSize)
{
    TestStage2View view;
    view.setBounds(0, 0, 666, 438);
    view.setContentAlign(2, 2, false);
    view.clipSubViews = true;
    stage2::buildTable(view);
    DetailRecordingGraphics g(666, 438);
    view.paintInto(g);
    // The content (402 high) is centred vertically in the view.
    EXPECT_EQ(view.contentAlignOffsetY, -18);

    const QStringList& calls = g.calls;
    const qsizetype background = calls.indexOf(QStringLiteral("fillRect(0,0,666,438)"));
    const qsizetype firstPen = calls.indexOf(QStringLiteral("pen(2)"));
    const qsizetype firstBox = calls.indexOf(QRegularExpression(QStringLiteral("^clip\\(.*")));
    ASSERT_GE(background, 0);
    ASSERT_GT(firstPen, background);
    ASSERT_GT(firstBox, firstPen);

    // Between the background and the first box: 8 connectors of 6 lines,
    // then the pen back to 1 for the frame.
    const QStringList connectors = calls.mid(firstPen, firstBox - firstPen);
    EXPECT_EQ(callsStartingWith(connectors, QStringLiteral("line(")).size(), 48);
    EXPECT_EQ(connectors.last(), QStringLiteral("pen(1)"));
    EXPECT_EQ(g.penWidth(), 1);

    // Connector 1 from the layout's rectangles: boxes 0 and 1 end at x 289
    // (y 40.2 and 147.4), box 8 starts at 313.79 (y 93.8); 18 pixels lower.
    EXPECT_EQ(connectors.mid(0, 9),
              (QStringList{"pen(2)", "color(128,128,128,0)"} +
               lines({{289, 58, 301, 58}, {301, 58, 301, 111}, {301, 111, 313, 111}}) +
               QStringList{"color(128,128,128,0)"} +
               lines({{289, 164, 301, 164}, {301, 164, 301, 112}, {301, 112, 313, 112}})));

    // Colours in drawing order: six grey connectors, then the final's lines
    // gold and third place's dark grey, towards each semi-final.
    QStringList colours = callsStartingWith(connectors, QStringLiteral("color("));
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("color(128,128,128,0)");
    for (int i = 0; i < 2; ++i)
        expected << QStringLiteral("color(230,190,0,0)") << QStringLiteral("color(120,120,120,0)");
    EXPECT_EQ(colours, expected);

    // Connector 7 runs leftwards from the final's left edge (x 941.36) to the
    // left semi-final's right edge (x 627.57 + 289); connector 8 rightwards.
    const QStringList toLeftSemi = callsStartingWith(connectors, QStringLiteral("line(")).mid(36, 6);
    EXPECT_EQ(toLeftSemi.first(), QStringLiteral("line(940,138,928,138)"));
    const QStringList toRightSemi = callsStartingWith(connectors, QStringLiteral("line(")).mid(42, 6);
    EXPECT_TRUE(toRightSemi.first().startsWith(QStringLiteral("line(1230,138,")));
}

TEST(Stage2Connectors, FollowTheScrollPositionWithTheBoxes)
{
    auto firstLineAndBox = [](int scroll) {
        TestStage2View view;
        view.setBounds(0, 0, 666, 438);
        view.setContentAlign(2, 2, false);
        view.clipSubViews = true;
        stage2::buildTable(view);
        view.scrollPositionX = scroll;
        DetailRecordingGraphics g(666, 438);
        view.paintInto(g);
        const QString line = callsStartingWith(g.calls, QStringLiteral("line(")).first();
        const QString box = g.calls[g.calls.indexOf(QRegularExpression(QStringLiteral("^clip\\(.*")))];
        return line + QLatin1Char(' ') + box.left(box.indexOf(QLatin1Char(')')) + 1);
    };
    EXPECT_TRUE(firstLineAndBox(0).startsWith(QStringLiteral("line(289,58,301,58) clip(0,18,290,80)")))
        << firstLineAndBox(0).toStdString();
    EXPECT_TRUE(firstLineAndBox(100).startsWith(QStringLiteral("line(189,58,201,58) clip(-100,18,290,80)")))
        << firstLineAndBox(100).toStdString();
}

TEST(Stage2Connectors, NoLinesBeforeTheBracketIsBuilt)
{
    for (int width : {666, 2000}) {
        TestStage2View view;
        view.setBounds(0, 0, width, 438);
        DetailRecordingGraphics g(width, 438);
        view.paintInto(g);
        // Only the frame's four sides.
        EXPECT_EQ(callsStartingWith(g.calls, QStringLiteral("line(")).size(), 4) << width;
        EXPECT_FALSE(g.calls.contains(QStringLiteral("pen(2)")));
    }
}
