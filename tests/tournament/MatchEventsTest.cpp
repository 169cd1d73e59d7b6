// Score strings, their display form and the scorer lines, computed from the
// events of a match; malformed results read as absent.
#include "TournamentFixture.h"

#include "tournament/TournamentRecords.h"

using namespace tournamenttest;
using namespace tournamenttest::xml;

namespace {

// Builds match records out of event snippets and checks the three readings of them: the score
// string, the display form and the scorer lines. Each reading yields a pair of texts, side 1
// first, which the texts helper mirrors for the expected values. The fixture's short methods
// differ only in the query called and in the flag that asks for scorer lines instead of goals.
// Some tests load whole results, while others swap matchesResults for a hand-made tree to reach
// shapes that loadResults does not give them.
QStringList texts(const char* side1, const char* side2)
{
    return {QString::fromUtf8(side1), QString::fromUtf8(side2)};
}

// Repeats one event without a minute, for series of kicks in a shoot-out; count may be 0 and then
// gives an empty string.
std::string kicks(int side, int count, const std::string& player, const std::string& code)
{
    std::string events;
    for (int i = 0; i < count; ++i)
        events += event(side, 0, 0, player, code);
    return events;
}

class MatchEvents : public TournamentTest {
protected:
    QStringList scores(int match) { return data->scoreStringArrayResultsOfMatch(match, false); }
    QStringList shown(int match) { return data->stringArrayResultsOfMatch(match, false); }
    QStringList scorers(int match) { return data->stringArrayResultsOfMatch(match, true); }
};

} // namespace

TEST_F(MatchEvents, MatchesWithoutEventsHaveEmptyTexts)
{
    loadResults({{0, record("")}, {1, dict("")}}); // 0: empty list, 1: no list
    for (int match : {0, 1, 2, 63}) {
        SCOPED_TRACE(match);
        EXPECT_EQ(scores(match), texts("", ""));
        EXPECT_EQ(scorers(match), texts("", ""));
    }
    // A record without a list still yields an event list with count 0. Null is kept for a missing
    // record or an "E" of the wrong type, as the malformed cases below show.
    ASSERT_TRUE(data->eventsOfMatch(1) != nullptr);
    EXPECT_EQ(data->eventsOfMatch(1)->count(), 0);
    EXPECT_FALSE(data->matchesResults->index(1)->Exists("E")); // reading added nothing

    // The built-in default results have no result records at all.
    loadResults({});
    data->matchesResults = readTree(folder.path(), entry("MatchesResults", array("")))->child("MatchesResults");
    EXPECT_TRUE(data->eventsOfMatch(0) == nullptr);
    EXPECT_EQ(data->stringResultsOfMatch(0, 1, false), QString());
}

TEST_F(MatchEvents, GoalsOwnGoalsAndMinutesOnBothSides)
{
    // Match 0: side 1 BRA, side 2 CRO.
    loadResults({{0, record(phase("T1S") + event(1, 23, 0, "10", "GS") + event(1, 30, 0, "6", "GA")
                                + event(1, 40, 0, "10", "PK") + event(2, 44, 0, "4", "YC")
                                + event(2, 90, 3, "4", "GP") + event(1, 60, 0, "20", "IN")
                                + event(1, 60, 0, "9", "OUT") + event(0, 70, 0, "10", "GS")
                                + event(1, 0, 0, "10", "gs") + event(2, 121, 0, "17", "GS")
                                + event(1, 75, 0, "", "GS") + event(1, 80, 0, "99", "GS"))},
        {1, record(phase("T1S"))}});
    // Side 1 scores at 23, with the lower-case "gs", at 75 and at 80, which makes 4. Side 2 gets
    // the own goal of side 1 at 30 and its goals at 90+3 and 121, which makes 3. The PK event at
    // 40 and the goal for side 0 count for nobody.
    EXPECT_EQ(scores(0), texts("4", "3"));
    EXPECT_EQ(shown(0), texts("4", "3"));
    // Minutes 0 and 121 are left out of the line, but the goals stay. An empty player number gives
    // an empty name, and a number the squad lacks, 99, gives "?". Side 1 puts the name first, side
    // 2 the minute.
    EXPECT_EQ(scorers(0), texts("NEYMAR 23'\nNEYMAR \n 75'\n? 80'\n", "30' MARCELO\n90'+3 PERISIC\n MANDZUKIC\n"));
    EXPECT_EQ(data->stringResultsOfMatch(0, 1, false), QStringLiteral("4"));
    EXPECT_EQ(data->stringResultsOfMatch(0, 2, true), QStringLiteral("30' MARCELO\n90'+3 PERISIC\n MANDZUKIC\n"));
    // Sides other than 1 and 2 give an empty text here, unlike teamOfMatch, which takes any side
    // but 1 as side 2.
    EXPECT_EQ(data->stringResultsOfMatch(0, 0, false), QString());
    EXPECT_EQ(data->stringResultsOfMatch(0, 3, false), QString());

    // Only the kick-off: the match has begun, nil-nil.
    EXPECT_EQ(shown(1), texts("0", "0"));
    EXPECT_EQ(scorers(1), texts("", ""));
}

TEST_F(MatchEvents, ShootOutsInScoreStringsAndScorerLines)
{
    // Match 48: 1A - 2B, filled by BRA and NED; 49 and 50 stay open.
    const std::string draw = phase("T1S") + event(1, 12, 0, "10", "GS") + event(2, 88, 0, "9", "GS") + phase("TEPS");
    loadResults({{48, record(draw + event(1, 0, 0, "11", "GPPS") + event(2, 0, 0, "10", "PKPS")
                             + kicks(1, 3, "11", "GPPS") + kicks(2, 3, "10", "GPPS") + event(1, 0, 0, "4", "PKPS"))},
                    {49, record(draw + kicks(1, 3, "9", "GPPS") + kicks(2, 2, "9", "PKPS"))},
                    {50, record(draw + kicks(1, 10, "9", "GPPS") + kicks(2, 9, "9", "GPPS"))}},
        {{"1A", "BRA"}, {"2B", "NED"}});

    // The part after the dot holds the scored kicks in two digits. Side 1 scores 1 + 3 GPPS kicks,
    // hence "1.04"; its PKPS kick only adds an "x" line.
    EXPECT_EQ(scores(48), texts("1.04", "1.03"));
    EXPECT_EQ(shown(48), texts("1(4)", "1(3)"));
    EXPECT_EQ(scorers(48), texts("NEYMAR 12'\nOSCAR o\nOSCAR o\nOSCAR o\nOSCAR o\nLUIZ x\n",
                               "88' VAN PERSIE\nx SNEIJDER\no SNEIJDER\no SNEIJDER\no SNEIJDER\n"));
    // Unresolved slots have no squad: the names read "?", the goals count.
    EXPECT_EQ(scores(49), texts("1.03", "1"));
    EXPECT_EQ(shown(49), texts("1(3)", "1"));
    EXPECT_EQ(scorers(49).value(1), QStringLiteral("88' ?\nx ?\nx ?\n"));
    // Two digits keep ten kicks, "1.10", apart from one, which would be "1.01".
    EXPECT_EQ(scores(50), texts("1.10", "1.09"));
    EXPECT_EQ(shown(50), texts("1(10)", "1(9)"));
    EXPECT_EQ(data->stringResultsOfMatch(50, 1, false), QStringLiteral("1(10)"));
}

TEST_F(MatchEvents, MalformedResultsReadAsAbsent)
{
    const std::string goal = event(1, 10, 0, "10", "GS");
    // In match 0 the text, the number and the nested array are skipped without ending the walk, so
    // the goals on either side of them make 2. The goal inside the array does not count.
    loadResults({{0, record(phase("T1S") + string("not an event") + goal + integer(7) + array(goal) + goal)},
        {1, dict(entry("E", string("not a list")))},
        {2, dict(entry("E", dict(entry("0", phase("T1S")) + entry("1", goal))))}});
    EXPECT_EQ(scores(0), texts("2", "0"));
    EXPECT_EQ(data->statsOfMatch(0).value(QStringLiteral("kStatGoals"))->team1_v1, 2);
    EXPECT_TRUE(data->eventsOfMatch(1) == nullptr);
    EXPECT_EQ(scores(1), texts("", ""));
    EXPECT_EQ(scores(2), texts("1", "0")); // events addressed "0", "1" in a dict read alike

    // Elements of MatchesResults that are no records.
    data->matchesResults = readTree(folder.path(),
        entry("MatchesResults", array(string("plain") + integer(3) + record(phase("T1S") + goal))))
                              ->child("MatchesResults");
    // Indexes 0 and 1 exist but hold no record; the others lie outside the list, up to both ends
    // of int. The lowest int is written as a difference because 2147483648 does not fit an int
    // literal.
    for (int match : {0, 1, -1, -2147483647 - 1, 3, 64, 2147483647}) {
        SCOPED_TRACE(match);
        EXPECT_TRUE(data->eventsOfMatch(match) == nullptr);
        EXPECT_EQ(scores(match), texts("", ""));
        EXPECT_EQ(data->stringResultsOfMatch(match, 1, true), QString());
        EXPECT_TRUE(data->statsOfMatch(match).isEmpty());
        EXPECT_FALSE(data->formationsOfMatch(match).hasLineUps());
    }
    EXPECT_EQ(scores(2), texts("1", "0"));

    // No results tree at all.
    data->matchesResults.reset();
    // Match 2 read 1-0 just before, so this also shows that the score is worked out anew from the
    // tree.
    EXPECT_EQ(scores(2), texts("", ""));
    EXPECT_TRUE(data->statsOfMatch(2).isEmpty());
}
