// Building the 16 boxes and filling them from a real application object:
// placeholders while the knockout stage is open, team names, flags and scores
// once results resolve it, and kick-off texts in the zone the option chooses.
#include "BracketTestSupport.h"
#include "LocalZone.h"

#include "resources/flags/Flags.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"
#include "views/bracket/Stage2Cell.h"
#include "views/bracket/Stage2Table.h"

#include <QDate>
#include <QLocale>

#include <cstdlib>
#include <ctime>

using namespace brackettest;
using testsupport::LocalZone;

namespace {

// The cast gives null for a sub-view of another type, so tests that dereference the result
// directly rely on indexes 0 to 15 holding bracket boxes, as they do after buildTable.
std::shared_ptr<Stage2Cell> box(const Stage2View& view, int k)
{
    return std::dynamic_pointer_cast<Stage2Cell>(view.getSubViewAtIndex(k));
}

} // namespace

TEST(Stage2Build, SixteenBoxesOfTheKnockoutMatches)
{
    TestStage2View view;
    // A foreign sub-view is put in before the build. The count of 16 instead of 17 then shows that
    // buildTable clears the view first and does not append.
    view.addSubView(std::make_shared<TAK_UI_TableCellView>());
    stage2::buildTable(view);
    ASSERT_EQ(view.getSubViewCount(), 16);
    std::vector<const Stage2Cell*> first;
    for (int k = 0; k < 16; ++k) {
        const auto b = box(view, k);
        ASSERT_TRUE(b) << k;
        // The match number counts from one and the tag from zero, so box 0 carries 49 and 48 and
        // box 15 carries 64 and 63.
        EXPECT_EQ(b->matchNumber, 49 + k);
        // The type is checked separately because QVariant's toInt() would also convert a numeric
        // string.
        EXPECT_EQ(b->tag.typeId(), QMetaType::Int);
        EXPECT_EQ(b->tag.toInt(), 48 + k);
        // Nothing shows before the first fill.
        EXPECT_TRUE(b->team1.isEmpty() && b->date.isEmpty() && !b->flag1_M);
        EXPECT_EQ(b->stageColor, platform::Color::rgb(0, 0, 0));
        first.push_back(b.get());
    }
    // Building on its own must not ask for a refresh. That is left to updateTable, whose last
    // argument decides it.
    EXPECT_EQ(view.refreshes, 0);

    // A second build starts again with fresh boxes.
    stage2::buildTable(view);
    ASSERT_EQ(view.getSubViewCount(), 16);
    EXPECT_NE(box(view, 0).get(), first[0]);
    EXPECT_EQ(box(view, 15)->matchNumber, 64);
}

TEST_F(BracketTest, DefaultResultsShowThePlaceholders)
{
    TestStage2View view;
    stage2::buildTable(view);
    stage2::updateTable(view, data(), false);
    EXPECT_EQ(view.refreshes, 0);

    // The numbers after W and L are match numbers, and match 49 + k sits in box k. Box 8 therefore
    // takes the winners of boxes 0 and 1, but box 9 takes W53 and W54 from boxes 4 and 5, so the
    // pairs do not simply follow box order. Boxes 14 and 15 share the semi-finals 61 and 62, the
    // losers going to 14 and the winners to 15.
    const char* sides[16][2] = {{"1A", "2B"}, {"1C", "2D"}, {"1B", "2A"}, {"1D", "2C"}, {"1E", "2F"},
                                {"1G", "2H"}, {"1F", "2E"}, {"1H", "2G"}, {"W49", "W50"}, {"W53", "W54"},
                                {"W51", "W52"}, {"W55", "W56"}, {"W57", "W58"}, {"W59", "W60"}, {"L61", "L62"},
                                {"W61", "W62"}};
    const char* letters[16] = {"8", "8", "8", "8", "8", "8", "8", "8", "4", "4", "4", "4", "2", "2", "T", "F"};
    const platform::Color colours[] = {platform::Color::rgb(0, 81, 157), platform::Color::rgb(90, 122, 183),
                                       platform::Color::rgb(142, 159, 205), platform::Color::rgb(142, 142, 142),
                                       platform::Color::rgb(250, 186, 0)};
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const auto b = box(view, k);
        EXPECT_EQ(b->team1, QLatin1String(sides[k][0]));
        EXPECT_EQ(b->team2, QLatin1String(sides[k][1]));
        EXPECT_EQ(b->stage_or_date, QLatin1String(letters[k]));
        // The index follows the same rounds as the letters: boxes 0 to 7 use colour 0, 8 to 11
        // colour 1, 12 and 13 colour 2, and the last two boxes have one colour each.
        EXPECT_EQ(b->stageColor, colours[k < 8 ? 0 : k < 12 ? 1 : k < 14 ? 2 : k == 14 ? 3 : 4]);
        EXPECT_TRUE(b->result1.isEmpty());
        EXPECT_TRUE(b->result2.isEmpty());
        EXPECT_FALSE(b->date.isEmpty());
        EXPECT_FALSE(b->time.isEmpty());
        // Open sides show the placeholder flag in every size.
        EXPECT_EQ(b->flag1_S, unknown_flag_S());
        EXPECT_EQ(b->flag2_M, unknown_flag_M());
        EXPECT_EQ(b->flag1_L, unknown_flag_L());
        // Two null flags would also compare equal, so this makes sure that the medium placeholder
        // really exists.
        ASSERT_TRUE(b->flag1_M);
    }
    EXPECT_EQ(box(view, 0)->city, QStringLiteral("Belo Horizonte"));
    EXPECT_EQ(box(view, 0)->stadium, QStringLiteral("Estadio Mineirao"));
}

TEST_F(BracketTest, ResultsResolveTeamsFlagsAndScores)
{
    loadResults(playedUpToTheSemiFinals());
    TestStage2View view;
    stage2::buildTable(view);
    stage2::updateTable(view, data(), true);
    EXPECT_EQ(view.refreshes, 1);

    struct Expected {
        int box;
        const char *team1, *team2, *result1, *result2, *code1, *code2;
    };
    // The rows follow one another through the rounds. Box 12 ends 1 to 7, which sends its first
    // side to box 14 and Germany to box 15. Box 13 is level at 0 and decided 2 to 4 in the
    // brackets, so Argentina joins Germany and the Netherlands go to box 14.
    const Expected cases[] = {
        // Level after extra time, decided on penalties.
        {0, "Zodada", "Chile", "1(3)", "1(2)", "BRA", "CHI"},
        {1, "Colombia", "Uruguay", "2", "0", "COL", "URU"},
        // The winners move on into the quarter-finals and semi-finals.
        {8, "Zodada", "Colombia", "2", "1", "BRA", "COL"},
        {12, "Zodada", "Germany", "1", "7", "BRA", "GER"},
        {13, "Netherlands", "Argentina", "0(2)", "0(4)", "NED", "ARG"},
        // The last two are paired but not played.
        {14, "Zodada", "Netherlands", "", "", "BRA", "NED"},
        {15, "Germany", "Argentina", "", "", "GER", "ARG"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.box);
        const auto b = box(view, c.box);
        EXPECT_EQ(b->team1, QString::fromUtf8(c.team1));
        EXPECT_EQ(b->team2, QString::fromUtf8(c.team2));
        EXPECT_EQ(b->result1, QLatin1String(c.result1));
        EXPECT_EQ(b->result2, QLatin1String(c.result2));
        for (const char* size : {"S", "M", "L"}) {
            const QString s = QLatin1String(size);
            const auto flag1 = *size == 'S' ? b->flag1_S : *size == 'M' ? b->flag1_M : b->flag1_L;
            const auto flag2 = *size == 'S' ? b->flag2_S : *size == 'M' ? b->flag2_M : b->flag2_L;
            ASSERT_TRUE(flag1 && flag2);
            EXPECT_EQ(flag1, app->flagOfTeam(QLatin1String(c.code1), s));
            EXPECT_EQ(flag2, app->flagOfTeam(QLatin1String(c.code2), s));
            // W49 stands for a match winner and not a team. Without this check the two comparisons
            // above would also pass if flagOfTeam gave the same flag for every code.
            EXPECT_NE(flag1, app->flagOfTeam(QStringLiteral("W49"), s));
        }
    }
    // The boxes keep their matches whatever the results.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(box(view, k)->matchNumber, 49 + k);
        EXPECT_EQ(box(view, k)->tag.toInt(), 48 + k);
    }

    // Every fill replaces the previous one: back to the default results.
    app->resetResultsData();
    // The same boxes are filled again without a rebuild. Box 0 held a team, the score 1(3) and a
    // real flag, so each of these has to be overwritten, the score with an empty text.
    stage2::updateTable(view, data(), true);
    EXPECT_EQ(view.refreshes, 2);
    EXPECT_EQ(box(view, 0)->team1, QStringLiteral("1A"));
    EXPECT_TRUE(box(view, 0)->result1.isEmpty());
    EXPECT_EQ(box(view, 0)->flag1_M, unknown_flag_M());
}

TEST_F(BracketTest, KickOffInTheZoneTheOptionChooses)
{
    LocalZone tokyo("Asia/Tokyo");
    // The zone and the application's own offset are both set nine hours ahead, so the two agree on
    // the expected local time.
    app->localGMTOffset = 9.0;
    TestStage2View view;
    stage2::buildTable(view);
    // Match 50 (index 49) kicks off at 20:00 UTC on 28 June: 17:00 that day
    // in the tournament's time, 05:00 the next morning in Tokyo. The tests'
    // C locale shows hours and minutes.
    app->pref_ConvertMatchDateToLocalTimezone = false;
    stage2::updateTable(view, data(), false);
    EXPECT_EQ(box(view, 1)->time, QStringLiteral("17:00"));
    // The expected date is formatted through the default locale, so the test fixes the day but not
    // the pattern of the short format.
    EXPECT_EQ(box(view, 1)->date, QLocale().toString(QDate(2014, 6, 28), QLocale::ShortFormat));

    app->pref_ConvertMatchDateToLocalTimezone = true;
    // The option takes effect at a fill, so the boxes are filled again after it changes; no
    // rebuild is needed.
    stage2::updateTable(view, data(), false);
    EXPECT_EQ(box(view, 1)->time, QStringLiteral("05:00"));
    EXPECT_EQ(box(view, 1)->date, QLocale().toString(QDate(2014, 6, 29), QLocale::ShortFormat));
}

TEST_F(BracketTest, FillSkipsOtherSubViewsAndAnEmptyView)
{
    TestStage2View empty;
    // With no boxes to fill, updateTable must leave the view empty and not build the bracket
    // itself.
    stage2::updateTable(empty, data(), false);
    EXPECT_EQ(empty.getSubViewCount(), 0);

    TestStage2View view;
    stage2::buildTable(view);
    // This lands at index 16, behind the boxes, and is a plain cell with no match to show. The
    // fill has to pass over it without removing it, hence the 17 below.
    auto other = std::make_shared<TAK_UI_TableCellView>();
    view.addSubView(other);
    stage2::updateTable(view, data(), false);
    EXPECT_EQ(view.getSubViewCount(), 17);
    EXPECT_EQ(box(view, 15)->team1, QStringLiteral("W61"));
}
