// The match detail header: its fields built for a match, and its drawing
// by width class on a recording surface (characters 8 wide, lines 15 high
// with ascent 12).
#include "MatchDetailFixture.h"

#include "platform/graphics/Picture.h"
#include "resources/artwork/Artwork.h"
#include "resources/flags/Flags.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/matchdetail/MatchDetailHeaderView.h"
#include "views/matchdetail/MatchDetailPage.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace matchdetailtest {
namespace {

using namespace matchdetail;
using platform::Picture;
using platform::PicturePtr;

// Opens the header's drawing step to the tests. The rectangle starts at 0, 0, so header
// coordinates and surface coordinates are the same.
class DrawnHeader : public MatchDetailHeader {
public:
    void drawAt(platform::Graphics& g, double w, double h)
    {
        TAK_UI_Rect r(0, 0, w, h);
        drawView(g, r);
    }
};

// y is the baseline and not the top: a line whose top is at 41 is recorded at 41 + 12 = 53.
QString text(const QString& s, int x, int y)
{
    return QStringLiteral("string(\"%1\",%2,%3)").arg(s).arg(x).arg(y);
}

// The tests of the fields build the member header from the fixture's match data. The drawing tests
// fill a DrawnHeader by hand instead, so their geometry does not depend on that data.
class HeaderTest : public MatchDetailTest {
protected:
    // The index counts from 0 and the number shown from 1: index 0 is match 1, index 63 is match
    // 64. Results and the time zone option have to be set before this call, because the fields are
    // filled here.
    void build(int32_t index)
    {
        app->pref_CurrentDetailMatchIndex = index;
        buildMatchDetailHeader(header, data(), app->pref_CurrentDetailMatchIndex);
    }

    // Goes through the default locale, so the expectations contain no written-out date in one
    // language.
    static QString longDate(int y, int m, int d) { return QLocale().toString(QDate(y, m, d), QLocale::LongFormat); }
    // Hours and minutes: the tests run in the C locale, whose short format
    // would add seconds.
    static QString shortTime(int h, int m) { return QTime(h, m).toString(QStringLiteral("HH:mm")); }

    // A header with short texts and flags of 20 x 14, 30 x 20 and 60 x 40.
    void fillForDrawing(DrawnHeader& h)
    {
        // At 8 pixels a character the widths are easy to follow: "Zodada" takes 48, "Croatia" 56
        // and "Sao Paulo" 72.
        h.matchNumber = 1;
        h.stageColor = platform::Color(46, 139, 87);
        h.stage_or_date = QStringLiteral("A");
        h.date = QStringLiteral("D");
        h.time = QStringLiteral("T");
        h.city = QStringLiteral("Sao Paulo");
        h.stadium = QStringLiteral("Arena");
        h.team1 = QStringLiteral("Zodada");
        h.team2 = QStringLiteral("Croatia");
        h.result1 = QStringLiteral("3");
        h.result2 = QStringLiteral("1");
        // The three sizes differ, so the size in a recorded call tells which flag was picked. Both
        // sides use the same sizes and are told apart by their x.
        h.flag1_S = Picture::create(20, 14, true);
        h.flag2_S = Picture::create(20, 14, true);
        h.flag1_M = Picture::create(30, 20, true);
        h.flag2_M = Picture::create(30, 20, true);
        h.flag1_L = Picture::create(60, 40, true);
        h.flag2_L = Picture::create(60, 40, true);
    }

    // A recording that names the score boxes.
    StyleRecording recording(int W)
    {
        // The height is fixed at 142, on which the vertical numbers of the drawing tests rest.
        StyleRecording g(W, 142);
        // A named picture is recorded as "named(" instead of "picture(", which keeps the score
        // boxes out of the picture list that is read by position below. The name is tied to the
        // object's address, so it works only if the header draws the very object returned here.
        g.pictureNames[score_box_on().get()] = QStringLiteral("on");
        g.pictureNames[score_box_off().get()] = QStringLiteral("off");
        return g;
    }

    MatchDetailHeader header;
};

TEST_F(HeaderTest, BuildsTheFieldsOfAGroupMatch)
{
    loadResults({ { 0, finishedOpeningMatch() } });
    build(0);
    EXPECT_EQ(header.matchNumber, 1);
    // The stage code G_A supplies the colour, and its group letter is the text of the stage box.
    EXPECT_EQ(header.stageColor, App::colorOfStage(QStringLiteral("G_A")));
    EXPECT_EQ(header.stage_or_date, QStringLiteral("A"));
    EXPECT_EQ(header.team1, QStringLiteral("Zodada"));
    EXPECT_EQ(header.team2, app->teamName(QStringLiteral("CRO")));
    EXPECT_EQ(header.result1, QStringLiteral("3"));
    EXPECT_EQ(header.result2, QStringLiteral("1"));
    EXPECT_EQ(header.city, QStringLiteral("Sao Paulo"));
    EXPECT_EQ(header.stadium, QStringLiteral("Arena de Sao Paulo"));
    // Kick-off 20:00 UTC, shown in the tournament's time (UTC-3).
    EXPECT_EQ(header.date, longDate(2014, 6, 12));
    EXPECT_EQ(header.time, shortTime(17, 0));
    for (const auto& [flag, size] : { std::pair { header.flag1_S, "S" }, { header.flag1_M, "M" }, { header.flag1_L, "L" } }) {
        // Rules out a null flag first; otherwise two missing flags would compare equal in the next
        // check.
        EXPECT_TRUE(flag);
        EXPECT_EQ(flag, app->flagOfTeam(QStringLiteral("BRA"), QLatin1String(size)));
    }
    EXPECT_EQ(header.flag2_L, app->flagOfTeam(QStringLiteral("CRO"), QStringLiteral("L")));
}

TEST_F(HeaderTest, KickOffFollowsTheTimeZoneOption)
{
    // Match 6 kicks off at 01:00 UTC on 15 June: the evening before in the
    // tournament's time, the next day in the local time (UTC in tests).
    build(5);
    EXPECT_EQ(header.date, longDate(2014, 6, 14));
    EXPECT_EQ(header.time, shortTime(22, 0));
    app->pref_ConvertMatchDateToLocalTimezone = true;
    // The header holds finished texts, so the changed option shows only after building again.
    build(5);
    EXPECT_EQ(header.date, longDate(2014, 6, 15));
    EXPECT_EQ(header.time, shortTime(1, 0));
}

TEST_F(HeaderTest, OpenKnockoutSidesShowPlaceholders)
{
    build(63);
    EXPECT_EQ(header.matchNumber, 64);
    EXPECT_EQ(header.stage_or_date, QStringLiteral("F"));
    EXPECT_EQ(header.stageColor, App::colorOfStage(QStringLiteral("R_1_F")));
    // Neither side is known yet, so the names are the codes of the two sides and the flags are the
    // unknown flag in the matching size.
    EXPECT_EQ(header.team1, QStringLiteral("W61"));
    EXPECT_EQ(header.team2, QStringLiteral("W62"));
    // A match without a result has an empty text here, not a zero. In the drawing, empty results
    // lead to the "off" score boxes.
    EXPECT_EQ(header.result1, QString());
    EXPECT_EQ(header.flag1_S, unknown_flag_S());
    EXPECT_EQ(header.flag1_M, unknown_flag_M());
    EXPECT_EQ(header.flag2_L, unknown_flag_L());

    // A shoot-out: goals, then the kicks scored in brackets.
    const std::string events = xml::phase("T1S") + xml::event(1, 18, 0, "4", "GS") + xml::event(2, 32, 0, "9", "GS")
        + xml::event(1, 0, 0, "4", "GPPS") + xml::event(2, 0, 0, "9", "GPPS") + xml::event(1, 0, 0, "10", "GPPS")
        + xml::phase("TME", 120);
    // Index 48 is the match between the group places 1A and 2B, which the second argument fills
    // with BRA and CHI. The events hold one GS for each side, then two GPPS for side 1 and one for
    // side 2.
    loadResults({ { 48, record(events) } }, { { "1A", "BRA" }, { "2B", "CHI" } });
    build(48);
    EXPECT_EQ(header.team1, QStringLiteral("Zodada"));
    // One goal and two kicks give 1(2); the kicks are not added to the goals.
    EXPECT_EQ(header.result1, QStringLiteral("1(2)"));
    EXPECT_EQ(header.result2, QStringLiteral("1(1)"));
    EXPECT_EQ(header.flag2_M, app->flagOfTeam(QStringLiteral("CHI"), QStringLiteral("M")));
}

TEST_F(HeaderTest, WorkedGeometryAt666)
{
    DrawnHeader h;
    fillForDrawing(h);
    StyleRecording g = recording(666);
    h.drawAt(g, 666, 142);
    const PicturePtr gloss = groupinfo_effect_1();
    const PicturePtr frame = flag_effect_sx();
    const PicturePtr on = score_box_on();
    ASSERT_TRUE(gloss && frame && on);

    // The three fills: the whole band, the top band, the number box.
    EXPECT_EQ(g.calls.mid(0, 6), QStringList({ QStringLiteral("color(10,10,10,25)"), QStringLiteral("fillRect(0,0,666,142)"),
                                               QStringLiteral("color(64,64,64,0)"), QStringLiteral("fillRect(0,0,666,35)"),
                                               QStringLiteral("color(143,143,143,0)"), QStringLiteral("fillRect(0,0,35,35)") }));
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("1"), 13, 21)));
    // The shadow of the number, two pixels below it.
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("1"), 13, 23)));
    EXPECT_TRUE(g.calls.contains(QStringLiteral("fillRect(630,0,35,35)")));
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("A"), 644, 21)));
    // Date and time are joined by a space into one text, 24 pixels wide and centred on 333.
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("D T"), 333 - 12, 21)));
    // The gloss goes over the top band's texts.
    const int glossAt = int(g.calls.indexOf(QStringLiteral("picture(%1x%2,0,0,666,35,0,0,%1,%2)")
                                                .arg(gloss->width())
                                                .arg(gloss->height())));
    // The comparison also fails when the gloss is missing, because its index is then -1.
    EXPECT_GT(glossAt, int(g.calls.indexOf(text(QStringLiteral("D T"), 321, 21))));
    // The venue line, tops at y 41.
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("Sao Paulo"), 325 - 72, 53)));
    // The "::" is 16 pixels wide and centred on 333, so it covers 325 to 341. The city ends where
    // it starts, and the stadium starts where it ends.
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("::"), 325, 53)));
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("Arena"), 341, 53)));
    // Medium flags on the quarter points, each under a frame 1 pixel larger
    // on every side; the names 4 pixels under the flags.
    const QString ov = QStringLiteral("%1x%2").arg(frame->width()).arg(frame->height());
    // The quarter points are 166.5 and 499.5. Less half a flag they give 151.5 and 484.5, cut to
    // 151 and 484. Vertically 88.75 - 10 = 78.75 is cut to 78.
    EXPECT_EQ(g.matching(QStringLiteral("30x20")), QStringList({ QStringLiteral("picture(30x20,151,78,30,20,0,0,30,20)"),
                                                                QStringLiteral("picture(30x20,484,78,30,20,0,0,30,20)") }));
    EXPECT_TRUE(g.calls.contains(QStringLiteral("picture(%1,150,77,32,22,0,0,%2,%3)").arg(ov).arg(frame->width()).arg(frame->height())));
    EXPECT_TRUE(g.calls.contains(QStringLiteral("picture(%1,483,77,32,22,0,0,%2,%3)").arg(ov).arg(frame->width()).arg(frame->height())));
    // The names are centred on the same quarter points: 166.5 - 24 = 142.5 is cut to 142.
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("Zodada"), 166 - 24, 116)));
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("Croatia"), 499 - 28, 116)));
    // Score boxes end at 325 and start at 341; the results centred on them.
    const int bw = TAK_UI_Module::displayWidth(on.get());
    const int bh = TAK_UI_Module::displayHeight(on.get());
    EXPECT_EQ(g.matching(QStringLiteral("named(")),
              QStringList({ QStringLiteral("named(on,%1,%2,%3,%4)").arg(325 - bw).arg(int(88 - bh / 2.0)).arg(bw).arg(bh),
                            QStringLiteral("named(on,341,%1,%2,%3)").arg(int(88 - bh / 2.0)).arg(bw).arg(bh) }));
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("-"), 329, 92)));
    // These are the middles of the two boxes: 8 pixels from the centre line, then half a box. A
    // result of one digit is 8 wide and so starts 4 pixels to the left of its middle.
    const int left = int(333 - 8 - bw / 2.0);
    const int right = int(333 + 8 + bw / 2.0);
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("3"), left - 4, 92)));
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("1"), right - 4, 92)));
    // The results are black and bold, without shadow.
    const int result = int(g.calls.indexOf(text(QStringLiteral("3"), left - 4, 92)));
    // A shadow would lie two pixels lower, at 94.
    EXPECT_FALSE(g.calls.contains(text(QStringLiteral("3"), left - 4, 94)));
    EXPECT_TRUE(g.calls.mid(0, result).contains(QStringLiteral("bold(1)")));
    // The last colour set before the result is the one it is drawn in, so the calls are cut off at
    // the result before the search.
    EXPECT_EQ(g.calls.mid(0, result).filter(QStringLiteral("color(")).last(), QStringLiteral("color(0,0,0,0)"));
}

// The widths stand in pairs on both sides of the limits 500, 850 and 1000. Below 850 the flags sit
// on the quarter points with the names under them. From 850 the flags move to the edges and the
// names stand beside them, on the same baseline 92 as the results.
TEST_F(HeaderTest, WidthClassesChooseSizesFlagsAndPlaces)
{
    struct Case {
        int W;
        int stageSize;
        int nameSize;
        // The expected text stops after the target size and leaves the source part open. At 499
        // the flag lands at 124.75 - 10 and 88.75 - 7, cut to 114 and 81. From 850 the left flag
        // starts at 16 and the right one ends 17 short of the width: 850 - 17 - 30 = 803, and 1000
        // - 17 - 60 = 923.
        QString flag1;  // the flag of side 1 as drawn
        QString name1;  // team 1's name as drawn
        QString flag2;
    };
    // L.y_med is 88.75 for a height of 142.
    const Case cases[] = {
        { 499, 14, 14, "picture(20x14,114,81,20,14,", text("Zodada", 124 - 24, 110 + 4), "picture(20x14,364,81,20,14," },
        { 500, 18, 16, "picture(30x20,110,78,30,20,", text("Zodada", 125 - 24, 112 + 4), "picture(30x20,360,78,30,20," },
        { 849, 18, 16, "picture(30x20,197,78,30,20,", text("Zodada", 212 - 24, 112 + 4), "picture(30x20,621,78,30,20," },
        { 850, 18, 18, "picture(30x20,16,78,30,20,", text("Zodada", 233 - 24, 92), "picture(30x20,803,78,30,20," },
        { 999, 18, 18, "picture(30x20,16,78,30,20,", text("Zodada", 270 - 24, 92), "picture(30x20,952,78,30,20," },
        { 1000, 18, 22, "picture(60x40,16,68,60,40,", text("Zodada", 286 - 24, 92), "picture(60x40,923,68,60,40," },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        DrawnHeader h;
        fillForDrawing(h);
        StyleRecording g = recording(c.W);
        h.drawAt(g, c.W, 142);
        const QStringList pictures = g.matching(QStringLiteral("picture("));
        // The picture calls come as gloss, flag 1, frame 1, flag 2, frame 2, which is why the
        // flags are read at 1 and 3. The score boxes are not among them, since they are recorded
        // by name.
        ASSERT_GE(pictures.size(), 5);
        EXPECT_TRUE(pictures[1].startsWith(c.flag1)) << pictures[1].toStdString();
        EXPECT_TRUE(pictures[3].startsWith(c.flag2)) << pictures[3].toStdString();
        EXPECT_TRUE(g.calls.contains(c.name1)) << g.matching(QStringLiteral("Zodada")).join(' ').toStdString();
        const QStringList sizes = g.matching(QStringLiteral("size("));
        // Number, stage letter, date, venue, names, "-", two results.
        ASSERT_EQ(sizes.size(), 8);
        EXPECT_EQ(sizes[1], QStringLiteral("size(%1)").arg(c.stageSize));
        // One size call serves both team names, so index 4 covers the two of them.
        EXPECT_EQ(sizes[4], QStringLiteral("size(%1)").arg(c.nameSize));
    }
}

// 850 is the first width at which the flags sit at the edges. A frame one pixel off would leave a
// margin of 0 on one side and 2 on the other.
TEST_F(HeaderTest, FlagFramesSitEvenlyAroundFlagsAtTheEdges)
{
    DrawnHeader h;
    fillForDrawing(h);
    const PicturePtr frame = flag_effect_sx();
    ASSERT_TRUE(frame);
    StyleRecording g = recording(850);
    h.drawAt(g, 850, 142);
    // Side 1's flag covers 16..45 and its frame 15..46; side 2's flag
    // 803..832 and its frame 802..833.
    const QString ov = QStringLiteral("%1x%2").arg(frame->width()).arg(frame->height());
    EXPECT_TRUE(g.calls.contains(QStringLiteral("picture(%1,15,77,32,22,0,0,%2,%3)").arg(ov).arg(frame->width()).arg(frame->height())));
    EXPECT_TRUE(g.calls.contains(QStringLiteral("picture(%1,802,77,32,22,0,0,%2,%3)").arg(ov).arg(frame->width()).arg(frame->height())));
}

TEST_F(HeaderTest, ResultsSizeAndEmptyScoreBoxes)
{
    struct Case {
        QString result1, result2;
        QStringList boxes;   // the names of the two boxes
        QStringList sizes;   // the last sizes: "-", then each result drawn
    };
    // "10" keeps the size 16 of a single digit, while results with kicks in brackets go down to
    // 11. Empty results set no size, so the 12 of the "-" is then the last one.
    const Case cases[] = {
        { "2", "10", { "on", "on" }, { "size(12)", "size(16)", "size(16)" } },
        { "1(4)", "1(10)", { "on", "on" }, { "size(12)", "size(11)", "size(11)" } },
        { "", "", { "off", "off" }, { "size(12)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result1.toStdString());
        DrawnHeader h;
        fillForDrawing(h);
        h.result1 = c.result1;
        h.result2 = c.result2;
        StyleRecording g = recording(666);
        h.drawAt(g, 666, 142);
        QStringList boxes;
        // Takes the name out of a call such as "named(on,341,...": first the part after the
        // bracket, then what stands before the first comma.
        for (const QString& call : g.matching(QStringLiteral("named(")))
            boxes << call.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0);
        EXPECT_EQ(boxes, c.boxes);
        const QStringList sizes = g.matching(QStringLiteral("size("));
        // Compares only the end of the list, as many entries as the case expects, because the
        // earlier sizes belong to the other texts.
        EXPECT_EQ(sizes.mid(sizes.size() - c.sizes.size()), c.sizes);
        // The "-" is drawn in all three cases, also between two boxes without results.
        EXPECT_TRUE(g.calls.contains(text(QStringLiteral("-"), 329, 92)));
    }
}

TEST_F(HeaderTest, NothingIsDrawnWithoutArea)
{
    DrawnHeader h;
    fillForDrawing(h);
    // W and H size the surface, w and hh the header. Each entry sets one of the four to zero, and
    // the header is filled, so only the missing area can keep the recording empty.
    for (const auto& [W, H, w, hh] : std::vector<std::tuple<int, int, double, double>> {
             { 0, 142, 666, 142 }, { 666, 0, 666, 142 }, { 666, 142, 0, 142 }, { 666, 142, 666, 0 } }) {
        StyleRecording g(W, H);
        h.drawAt(g, w, hh);
        EXPECT_TRUE(g.calls.isEmpty());
    }
    // A header never built (no pictures, empty texts) paints without fail.
    DrawnHeader empty;
    // A plain recording is enough, as no score box is looked up by name here.
    StyleRecording g(666, 142);
    empty.drawAt(g, 666, 142);
    // The number box is still drawn and shows 0, the number of a header that was never built.
    // Reaching this check also shows that drawing gets by without flags.
    EXPECT_TRUE(g.calls.contains(text(QStringLiteral("0"), 13, 21)));
}

} // namespace
} // namespace matchdetailtest
