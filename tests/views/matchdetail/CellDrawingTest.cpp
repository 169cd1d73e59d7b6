// The drawing arithmetic of the pane cells, on a recording surface whose
// characters are 8 pixels wide and whose lines are 15 high with ascent 12
// (a text centred on y has its baseline at y + 4.5, a text whose top is at
// y has it at y + 12; shadows are 2 pixels lower).
#include "MatchDetailFixture.h"

#include "platform/graphics/Picture.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchDetailFormations.h"
#include "views/matchdetail/MatchDetailScorers.h"
#include "views/matchdetail/MatchDetailStatistics.h"
#include "views/matchdetail/MatchTextInfoCell.h"

namespace matchdetailtest {
namespace {

using platform::Picture;
using platform::PicturePtr;

// The cells' drawing step, opened to the tests.
template <class Cell>
class Drawn : public Cell {
public:
    // The this-> is required: drawView comes from the template parameter Cell, and a plain name
    // would not be looked up in that dependent base. The surface and the rectangle are given
    // separately, so a test can hold the rectangle still while it changes the surface width.
    void drawAt(platform::Graphics& g, double x, double y, double w, double h)
    {
        TAK_UI_Rect r(x, y, w, h);
        this->drawView(g, r);
    }
};

// Drawn at its own pixel size, except where the large width class enlarges it.
PicturePtr picture(int w, int h)
{
    return Picture::create(w, h, true);
}

// A double-resolution picture: drawn at half its pixel size.
PicturePtr retina(int w, int h)
{
    // The recorded call shows both sizes: for 40 x 40 pixels the target is 20 x 20 while the
    // source part stays 40 x 40.
    return TAK_UI_Module::setRetinaPicture(Picture::create(w, h, true));
}

// Builds the line that StyleRecording keeps for a drawn string, y being the baseline. The arg
// calls run one after another, so s must hold no place marker such as %1, which a later call would
// fill with a coordinate.
QString text(const QString& s, int x, int y)
{
    return QStringLiteral("string(\"%1\",%2,%3)").arg(s).arg(x).arg(y);
}

// The black shadow two pixels down, then the text.
void expectShadowedText(const StyleRecording& g, const QString& s, int x, int y)
{
    // Only the first matching call is looked at. A missing one gives -1, which the next check
    // catches as well.
    const int at = int(g.calls.indexOf(text(s, x, y)));
    // A shadowed text takes four calls: shadow colour, shadow text, text colour, text. With the
    // text at index at, the group starts at at - 3, so a smaller index cannot be a complete group.
    // On failure ASSERT_GE leaves only this helper; the calling test goes on.
    ASSERT_GE(at, 3) << "missing " << text(s, x, y).toStdString() << " in\n"
                     << g.calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g.calls[at - 3], QStringLiteral("color(0,0,0,0)"));
    EXPECT_EQ(g.calls[at - 2], text(s, x, y + 2));
}

// The colour a shadowed text is drawn in (put back after its shadow).
QString colourOf(const StyleRecording& g, const QString& call)
{
    const int at = int(g.calls.indexOf(call));
    // The text's own colour is the call directly before it. A missing call gives an empty string,
    // which matches no expected colour.
    return at >= 1 ? g.calls[at - 1] : QString();
}

// Walks back to the nearest size change, because one size can serve several texts and need not
// stand directly before the one asked for. For a missing call at is -1, the loop does not run and
// the result is empty.
QString sizeBefore(const StyleRecording& g, const QString& call)
{
    const int at = int(g.calls.indexOf(call));
    for (int i = at; i >= 0; --i) {
        if (g.calls[i].startsWith(QStringLiteral("size(")))
            return g.calls[i];
    }
    return QString();
}

class CellDrawingTest : public MatchDetailTest {};

// Three cells get a text, so an empty recording comes from the missing area and not from a lack of
// content. Statistics and formations need none, as they would at least fill their background.
TEST_F(CellDrawingTest, RowsDrawNothingWithoutArea)
{
    Drawn<MatchDetailEvents> events;
    events.eventText = QStringLiteral("x");
    Drawn<MatchDetailStatistics> statistics;
    Drawn<MatchDetailFormations> formations;
    Drawn<MatchTextInfoCell> info;
    info.textInfo = QStringLiteral("x");
    Drawn<MatchDetailScorers> scorers;
    scorers.coachLabel = QStringLiteral("x");
    // w and h size the surface, rw and rh the rectangle handed to the cells.
    struct Surface {
        int w, h;
        double rw, rh;
    };
    // The first four entries each set one of the four extents to zero and leave the others usable.
    // The last has a negative width, which must count as no area too.
    const Surface surfaces[] = { { 0, 30, 650, 30 }, { 650, 0, 650, 30 }, { 650, 30, 0, 30 }, { 650, 30, 650, 0 },
                                 { 650, 30, -5, 30 } };
    for (const Surface& s : surfaces) {
        StyleRecording g(s.w, s.h);
        events.drawAt(g, 0, 0, s.rw, s.rh);
        statistics.drawAt(g, 0, 0, s.rw, s.rh);
        formations.drawAt(g, 0, 0, s.rw, s.rh);
        info.drawAt(g, 0, 0, s.rw, s.rh);
        scorers.drawAt(g, 0, 0, s.rw, s.rh);
        EXPECT_TRUE(g.calls.isEmpty()) << g.calls.join(QLatin1Char(' ')).toStdString();
    }
}

// Selection wins over alternation, so both selected cases expect the same colour. The rectangle
// starts at y 30 to show that the fill follows the row's place on the surface. The scorers cell is
// not in the list because its background ignores both flags.
TEST_F(CellDrawingTest, RowBackgroundsFollowSelectionThenAlternation)
{
    struct Case {
        bool selected, alternate;
        const char* colour;
    };
    const Case cases[] = { { false, false, "color(8,8,8,153)" },
                           { false, true, "color(32,32,32,153)" },
                           { true, false, "color(0,80,225,38)" },
                           { true, true, "color(0,80,225,38)" } };
    for (const Case& c : cases) {
        Drawn<MatchDetailEvents> events;
        Drawn<MatchDetailStatistics> statistics;
        Drawn<MatchDetailFormations> formations;
        Drawn<MatchTextInfoCell> info;
        // drawAt exists only in the Drawn classes, which share no base that declares it. Each row
        // therefore pairs a base pointer, used to set the flags, with a lambda that draws. Both
        // refer to the locals above and are valid only within this pass of the loop.
        std::vector<std::pair<TAK_UI_TableCellView*, std::function<void(platform::Graphics&)>>> rows {
            { &events, [&](platform::Graphics& g) { events.drawAt(g, 0, 30, 650, 24); } },
            { &statistics, [&](platform::Graphics& g) { statistics.drawAt(g, 0, 30, 650, 24); } },
            { &formations, [&](platform::Graphics& g) { formations.drawAt(g, 0, 30, 650, 24); } },
            { &info, [&](platform::Graphics& g) { info.drawAt(g, 0, 30, 650, 24); } },
        };
        for (auto& [cell, draw] : rows) {
            cell->selected = c.selected;
            cell->alternateBackground = c.alternate;
            StyleRecording g(650, 279);
            draw(g);
            ASSERT_GE(g.calls.size(), 2);
            // The background has to be the first thing painted, or it would cover the row's
            // content.
            EXPECT_EQ(g.calls[0], QLatin1String(c.colour));
            EXPECT_EQ(g.calls[1], QStringLiteral("fillRect(0,30,650,24)"));
        }
    }
}

// The surface width picks the width class while the rectangle stays 1000 wide, so the columns are
// the same in all cases and only sizes and pictures change. The cases stand on both sides of the
// limits: 749 and 750, 1150 and 1151.
TEST_F(CellDrawingTest, EventRowColumnsAndPicturesByWidthClass)
{
    Drawn<MatchDetailEvents> row;
    row.eventTime = QStringLiteral("45'");
    row.eventText = QStringLiteral("NEYMAR (10)");
    row.eventSymbol_S = picture(12, 12);
    row.eventSymbol_M = retina(40, 40); // drawn 20 x 20
    // The flag changes to its medium picture only at 1151, while symbol and detail mark change at
    // 750. The differing sizes show which picture was drawn.
    row.eventTeamFlag_S = picture(24, 16);
    row.eventTeamFlag_M = picture(30, 20);
    row.eventDetailSymbol_S = picture(12, 12);
    row.eventDetailSymbol_M = picture(16, 16);
    row.eventMediaURL = QStringLiteral("http://media.example/1");
    const PicturePtr overlay = flag_effect_sx();
    ASSERT_TRUE(overlay);
    // The frame's pixel size is read from the artwork, so the expectations do not fix it.
    const QString ov = QStringLiteral("%1x%2").arg(overlay->width()).arg(overlay->height());

    struct Case {
        int W;
        int size;
        // A picture call lists the pixel size, the target x, y, width and height, then the source
        // rectangle. The symbol column's middle is 160 and the row's is 15, so 12 x 12 lands at
        // 154, 9. At 1151 the 20 x 20 symbol grows by 1.25 to 25 x 25, and 147.5, 2.5 is cut to
        // 147, 2. The detail mark keeps its right end: 971 + 12 and 967 + 16 are both 983.
        QString symbol, flag, frame, detail;
    };
    // r = (0, 0, 1000, 30): time column 0..119, symbol 120..199, flag
    // 200..279, text from 280 to 999.
    const Case cases[] = {
        { 749, 12, "picture(12x12,154,9,12,12,0,0,12,12)", "picture(24x16,228,7,24,16,0,0,24,16)",
          QStringLiteral("picture(%1,227,6,26,18,").arg(ov), "picture(12x12,971,9,12,12,0,0,12,12)" },
        { 750, 14, "picture(40x40,150,5,20,20,0,0,40,40)", "picture(24x16,228,7,24,16,0,0,24,16)",
          QStringLiteral("picture(%1,227,6,26,18,").arg(ov), "picture(16x16,967,7,16,16,0,0,16,16)" },
        { 1150, 14, "picture(40x40,150,5,20,20,0,0,40,40)", "picture(24x16,228,7,24,16,0,0,24,16)",
          QStringLiteral("picture(%1,227,6,26,18,").arg(ov), "picture(16x16,967,7,16,16,0,0,16,16)" },
        { 1151, 16, "picture(40x40,147,2,25,25,0,0,40,40)", "picture(30x20,225,5,30,20,0,0,30,20)",
          QStringLiteral("picture(%1,224,4,32,22,").arg(ov), "picture(16x16,967,7,16,16,0,0,16,16)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        StyleRecording g(c.W, 300);
        row.drawAt(g, 0, 0, 1000, 30);
        // The minute ends 9 pixels left of its column's end, the text
        // starts 8 into its column; both centred on the row's middle.
        expectShadowedText(g, QStringLiteral("45'"), 111 - 24, 19);
        // The row's middle is 15, and 15 + 4.5 = 19.5 is cut to the baseline 19.
        expectShadowedText(g, QStringLiteral("NEYMAR (10)"), 288, 19);
        EXPECT_EQ(sizeBefore(g, text(QStringLiteral("45'"), 87, 19)), QStringLiteral("size(%1)").arg(c.size));
        const QStringList pictures = g.matching(QStringLiteral("picture("));
        // The order counts as well as the number: the frame follows the flag so that it lies on
        // top of it.
        ASSERT_EQ(pictures.size(), 4);
        EXPECT_EQ(pictures[0], c.symbol);
        EXPECT_EQ(pictures[1], c.flag);
        EXPECT_TRUE(pictures[2].startsWith(c.frame)) << pictures[2].toStdString();
        EXPECT_EQ(pictures[3], c.detail);
    }
}

TEST_F(CellDrawingTest, EventRowLeavesOutWhatItLacks)
{
    Drawn<MatchDetailEvents> row;
    // This one text accounts for both string calls counted below, its shadow and itself.
    row.eventText = QStringLiteral("Match kick off");
    row.eventSymbol_M = picture(20, 20);
    row.eventDetailSymbol_M = picture(16, 16); // but no address
    StyleRecording g(900, 300);
    // The columns scale with the row: at 800 wide the symbol column is 96..159 with its middle at
    // 128, and the row's middle is 60 + 15 = 75. A 20 x 20 symbol therefore lands at 118, 65.
    row.drawAt(g, 0, 60, 800, 30);
    // No minute, no flag and no frame, no detail mark: the symbol alone.
    EXPECT_EQ(g.matching(QStringLiteral("string(")).size(), 2);
    const QStringList pictures = g.matching(QStringLiteral("picture("));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0], QStringLiteral("picture(20x20,118,65,20,20,0,0,20,20)"));

    // An address with no mark for the width class draws no mark either.
    row.eventPageURL = QStringLiteral("http://page.example");
    // A surface of 700 asks for the small mark and only the medium one is set, which must not
    // stand in for it.
    StyleRecording small(700, 300);
    row.drawAt(small, 0, 60, 700, 24);
    EXPECT_TRUE(small.matching(QStringLiteral("16x16")).isEmpty());
}

TEST_F(CellDrawingTest, StatisticRowWorkedGeometry)
{
    Drawn<MatchDetailStatistics> row;
    row.statLabel = QStringLiteral("Goals");
    row.statTeam1Value = QStringLiteral("3 [1]");
    row.statTeam2Value = QStringLiteral("0");
    row.statSymbol_S = picture(12, 12);
    row.statSymbol_M = picture(16, 16);
    struct Case {
        int W;
        int size;
        // The symbol is centred on 850: 12 wide starts at 844, 16 wide at 842. At 1151 it becomes
        // 16 x 1.25 = 20 wide and starts at 840.
        QString symbol;
    };
    const Case cases[] = { { 749, 12, "picture(12x12,844,9,12,12,0,0,12,12)" },
                           { 750, 14, "picture(16x16,842,7,16,16,0,0,16,16)" },
                           { 1150, 14, "picture(16x16,842,7,16,16,0,0,16,16)" },
                           { 1151, 16, "picture(16x16,840,5,20,20,0,0,16,16)" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        StyleRecording g(c.W, 300);
        row.drawAt(g, 0, 0, 1000, 30);
        // Label column 0..599, value 1 600..799, symbol 800..899, value 2 from 900.
        expectShadowedText(g, QStringLiteral("Goals"), 16, 19);
        // Value 1 is right-aligned, its 5 characters taking 40 pixels up to 799. Value 2 starts at
        // its column's left edge, so both values lean towards the symbol between them.
        expectShadowedText(g, QStringLiteral("3 [1]"), 799 - 40, 19);
        expectShadowedText(g, QStringLiteral("0"), 900, 19);
        EXPECT_EQ(sizeBefore(g, text(QStringLiteral("Goals"), 16, 19)), QStringLiteral("size(%1)").arg(c.size));
        EXPECT_EQ(g.matching(QStringLiteral("picture(")), QStringList({ c.symbol }));
        // Label white, values yellow.
        EXPECT_EQ(colourOf(g, text(QStringLiteral("Goals"), 16, 19)), QStringLiteral("color(255,255,255,0)"));
        EXPECT_EQ(colourOf(g, text(QStringLiteral("0"), 900, 19)), QStringLiteral("color(255,230,67,0)"));
    }

    // A symbol of 15 x 15 becomes 18 x 18 in the large class; an absent
    // one leaves the row otherwise complete.
    row.statSymbol_M = picture(15, 15);
    StyleRecording large(1200, 300);
    row.drawAt(large, 0, 0, 1000, 30);
    // 15 x 1.25 = 18.75 is cut to 18 before the centring, which gives 850 - 9 = 841. Centring the
    // uncut size would give 840.
    EXPECT_EQ(large.matching(QStringLiteral("picture(")),
              QStringList({ QStringLiteral("picture(15x15,841,6,18,18,0,0,15,15)") }));
    // The small symbol is still set, so the medium class is also shown not to fall back to it.
    row.statSymbol_M.reset();
    row.statTeam2Value.clear();
    StyleRecording none(1000, 300);
    row.drawAt(none, 0, 0, 1000, 30);
    EXPECT_TRUE(none.matching(QStringLiteral("picture(")).isEmpty());
    // Label and value 1 remain with two string calls each; the cleared value 2 adds neither text
    // nor shadow.
    EXPECT_EQ(none.matching(QStringLiteral("string(")).size(), 4);
}

// Team 2's columns are those of team 1 in reverse order, so its name is right-aligned and its
// number left-aligned. The right-aligned texts end 5 pixels before the next column (80 - 5, 840 -
// 5), the left-aligned ones start 4 pixels into their own (160 + 4, 920 + 4).
TEST_F(CellDrawingTest, LineUpRowWorkedGeometryMirrorsTheTeams)
{
    Drawn<MatchDetailFormations> row;
    row.team1PlayerId = QStringLiteral("12");
    row.team1PlayerName = QStringLiteral("Julio CESAR");
    row.team2PlayerId = QStringLiteral("1");
    row.team2PlayerName = QStringLiteral("Stipe PLETIKOSA");
    row.team1PlayerRoleSymbol_S = picture(12, 12);
    row.team1PlayerRoleSymbol_M = picture(16, 16);
    row.team2PlayerRoleSymbol_M = picture(15, 15);

    StyleRecording g(1000, 300);
    row.drawAt(g, 0, 0, 1000, 30);
    // Number 1 column 0..79, symbol 1 80..159, name 1 160..499, name 2
    // 500..839, symbol 2 840..919, number 2 from 920.
    expectShadowedText(g, QStringLiteral("12"), 75 - 16, 19);
    expectShadowedText(g, QStringLiteral("Julio CESAR"), 164, 19);
    expectShadowedText(g, QStringLiteral("1"), 924, 19);
    expectShadowedText(g, QStringLiteral("Stipe PLETIKOSA"), 835 - 15 * 8, 19);
    // The symbol columns have their middles at 120 and 880. 120 - 8 is 112, while 880 - 7.5 =
    // 872.5 is cut to 872.
    EXPECT_EQ(g.matching(QStringLiteral("picture(")),
              QStringList({ QStringLiteral("picture(16x16,112,7,16,16,0,0,16,16)"),
                            QStringLiteral("picture(15x15,872,7,15,15,0,0,15,15)") }));
    // The size is set once for all four texts; a second size call would fail here.
    EXPECT_EQ(g.matching(QStringLiteral("size(")), QStringList({ QStringLiteral("size(14)") }));
    EXPECT_EQ(colourOf(g, text(QStringLiteral("12"), 59, 19)), QStringLiteral("color(255,230,67,0)"));
    EXPECT_EQ(colourOf(g, text(QStringLiteral("Julio CESAR"), 164, 19)), QStringLiteral("color(255,255,255,0)"));

    // Small: the small symbols; team 2 has none. Large: 1.25 times.
    StyleRecording small(749, 300);
    row.drawAt(small, 0, 0, 749, 24);
    EXPECT_EQ(small.matching(QStringLiteral("picture(")).size(), 1);
    EXPECT_EQ(small.matching(QStringLiteral("size(")), QStringList({ QStringLiteral("size(12)") }));
    StyleRecording large(1151, 300);
    row.drawAt(large, 0, 0, 1000, 44);
    // The row is 44 high here, so its middle is 22. The first symbol becomes 20 x 20 at 120 - 10,
    // 22 - 10; the second is cut from 18.75 to 18 and starts at 880 - 9, 22 - 9.
    EXPECT_EQ(large.matching(QStringLiteral("picture(")),
              QStringList({ QStringLiteral("picture(16x16,110,12,20,20,0,0,16,16)"),
                            QStringLiteral("picture(15x15,871,13,18,18,0,0,15,15)") }));

    // An empty name leaves its column empty.
    row.team2PlayerName.clear();
    StyleRecording empty(1000, 300);
    row.drawAt(empty, 0, 0, 1000, 30);
    // Three texts are left, each drawn twice.
    EXPECT_EQ(empty.matching(QStringLiteral("string(")).size(), 6);
}

TEST_F(CellDrawingTest, InformationRowCentresItsTextBlock)
{
    Drawn<MatchTextInfoCell> row;
    row.textInfo = QStringLiteral("Data not yet available.");
    struct Case {
        int W;
        int size;
    };
    for (const Case& c : { Case { 749, 12 }, Case { 750, 13 }, Case { 1150, 13 }, Case { 1151, 14 } }) {
        StyleRecording g(c.W, 300);
        row.drawAt(g, 0, 0, 650, 24);
        // The 23 characters take 184 pixels, and half of that is 92. The row's middle is 12, so
        // the baseline 16.5 is cut to 16.
        expectShadowedText(g, row.textInfo, 325 - 92, 16);
        EXPECT_EQ(g.matching(QStringLiteral("size(")), QStringList({ QStringLiteral("size(%1)").arg(c.size) }));
    }
    // Two lines: one block of 15 + 15, centred, drawn from its left edge.
    row.textInfo = QStringLiteral("ab\nc");
    StyleRecording g(650, 300);
    row.drawAt(g, 0, 0, 650, 24);
    // The block's top is 12 - 15 = -3, which puts the first baseline at 9. The wider line takes 16
    // pixels, hence the 8. Both lines are in one string call, where the recording writes the break
    // as a backslash and an n.
    expectShadowedText(g, QStringLiteral("ab\\nc"), 325 - 8, 9);
    // A text wider than the row is neither cut nor wrapped.
    row.textInfo = QString(100, QLatin1Char('x'));
    StyleRecording wide(650, 300);
    row.drawAt(wide, 0, 0, 650, 24);
    // 100 characters take 800 pixels, so the text starts at -75, outside the row, and is still
    // recorded whole.
    expectShadowedText(wide, row.textInfo, 325 - 400, 16);
}

TEST_F(CellDrawingTest, ScorersCellPlacesListsAroundTheBall)
{
    Drawn<MatchDetailScorers> cell;
    // Both lists end in a line break. This one is split so that each line can be right-aligned;
    // the second is drawn as one left-aligned block, and its final break therefore shows up in the
    // recorded text.
    cell.result1 = QStringLiteral("NEYMAR 29'\nNEYMAR 71'\nOSCAR 90'+1\n");
    cell.result2 = QStringLiteral("11' MARCELO\n");
    cell.coachLabel = QStringLiteral("Coach");
    cell.coach1 = QStringLiteral("Luiz Felipe SCOLARI");
    cell.coach2 = QStringLiteral("Niko KOVAC");
    const PicturePtr ball = soccer_ball();
    ASSERT_TRUE(ball);

    StyleRecording g(650, 320);
    cell.drawAt(g, 0, 0, 650, 320);
    // The areas are 666 wide: centre line 333; lower area from y 272.
    EXPECT_EQ(g.calls[0], QStringLiteral("color(24,24,24,102)"));
    EXPECT_EQ(g.calls[1], QStringLiteral("fillRect(0,0,650,320)"));
    EXPECT_EQ(g.matching(QStringLiteral("picture(")),
              QStringList({ QStringLiteral("picture(%1x%2,%3,24,%1,%2,0,0,%1,%2)")
                                .arg(ball->width())
                                .arg(ball->height())
                                .arg(333 - ball->width() / 2) }));
    // Right-aligned lines one text height apart, each ending at 297.
    expectShadowedText(g, QStringLiteral("NEYMAR 29'"), 297 - 80, 52);
    expectShadowedText(g, QStringLiteral("NEYMAR 71'"), 297 - 80, 67);
    expectShadowedText(g, QStringLiteral("OSCAR 90'+1"), 297 - 88, 82);
    // The final break leaves an empty fourth part, which would fall at 82 + 15 = 97. An empty
    // string is accepted there, a visible one is not.
    for (const QString& call : g.matching(QStringLiteral(",97)")))
        EXPECT_TRUE(call.startsWith(QStringLiteral("string(\"\""))) << "a fourth visible line";
    // The other side's block starts at 369.
    expectShadowedText(g, QStringLiteral("11' MARCELO\\n"), 369, 52);
    expectShadowedText(g, QStringLiteral("Coach"), 333 - 20, 276);
    // The coaches are centred on the quarter points of 666. The 19 characters take 152 pixels, and
    // 166.5 - 76 = 90.5 is cut to 90.
    expectShadowedText(g, QStringLiteral("Luiz Felipe SCOLARI"), 166 - 76, 300);
    expectShadowedText(g, QStringLiteral("Niko KOVAC"), 499 - 40, 300);
    EXPECT_EQ(sizeBefore(g, text(QStringLiteral("NEYMAR 29'"), 217, 52)), QStringLiteral("size(16)"));
    EXPECT_EQ(sizeBefore(g, text(QStringLiteral("Coach"), 313, 276)), QStringLiteral("size(14)"));
    // The bold calls are put before the italic ones whatever their order in the recording. This
    // checks that each style is switched on once and then off, not how the two follow each other.
    const QStringList styles = g.matching(QStringLiteral("bold(")) + g.matching(QStringLiteral("italic("));
    EXPECT_EQ(styles, QStringList({ QStringLiteral("bold(1)"), QStringLiteral("bold(0)"), QStringLiteral("italic(1)"),
                                    QStringLiteral("italic(0)") }));

    // List text sizes by surface width; the coaches stay at 14.
    for (const auto& [W, size] : std::vector<std::pair<int, int>> {
             { 749, 16 }, { 750, 18 }, { 983, 18 }, { 984, 20 }, { 1150, 20 }, { 1151, 22 } }) {
        // The list text has one step more than the rows: the limit between 983 and 984 splits the
        // middle class into 18 and 20.
        StyleRecording s(W, 320);
        cell.drawAt(s, 0, 0, W, 320);
        EXPECT_EQ(s.matching(QStringLiteral("size(")),
                  QStringList({ QStringLiteral("size(%1)").arg(size), QStringLiteral("size(14)") }))
            << W;
    }

    // One list empty: only the other column; selection changes nothing.
    cell.result1.clear();
    cell.selected = true;
    cell.alternateBackground = true;
    StyleRecording one(650, 320);
    cell.drawAt(one, 0, 0, 650, 320);
    EXPECT_EQ(one.calls[0], QStringLiteral("color(24,24,24,102)"));
    EXPECT_TRUE(one.matching(QStringLiteral("NEYMAR")).isEmpty());
    // The second list keeps its place at 369 and does not move into the room left by the first.
    expectShadowedText(one, QStringLiteral("11' MARCELO\\n"), 369, 52);
}

} // namespace
} // namespace matchdetailtest
