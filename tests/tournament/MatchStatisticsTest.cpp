// The statistics pane's record and the line-ups of a match.
#include "TournamentFixture.h"

#include "tournament/TournamentRecords.h"

using namespace tournamenttest;
using namespace tournamenttest::xml;

namespace {

// Side 1's number comes first in the array, so pair("CK", 5, 3) gives 5 to side 1 and 3 to side 2.
std::string pair(const std::string& name, long long side1, long long side2)
{
    return entry(name, array(integer(side1) + integer(side2)));
}

// Every extra statistic but the offsides, written as arrays and as dicts.
const std::string kExtra = entry("EES",
    dict(pair("CK", 5, 3) + entry("FK", dict(entry("0", integer(12)) + entry("1", integer(9)))) + pair("FC", 14, 10)
        + pair("FS", 10, 14) + pair("SI", 4, 2) + pair("SO", 6, 1) + pair("PO", 55, 45)));

// The first argument of an event decides who it is counted for. The YRC marked 3 lands with side
// 2, and the two events marked 0 at minute 70 count for neither side, so kEventRows would be off
// by one goal and one yellow card if they were let in.
const std::string kEvents = phase("T1S") + event(1, 5, 0, "10", "GA") + event(2, 20, 0, "9", "GP")
    + event(2, 30, 0, "9", "PK") + event(1, 40, 0, "10", "GS") + event(1, 41, 0, "10", "YC")
    + event(3, 50, 0, "4", "YRC") + event(2, 55, 0, "4", "RC") + event(1, 60, 0, "20", "IN")
    + event(1, 60, 0, "9", "OUT") + event(0, 70, 0, "9", "GS") + event(0, 70, 0, "9", "YC") + phase("TEPS")
    + event(1, 0, 0, "9", "GPPS") + event(1, 0, 0, "9", "GPPS") + event(1, 0, 0, "9", "GPPS")
    + event(1, 0, 0, "9", "PKPS") + event(1, 0, 0, "9", "PKPS") + event(2, 0, 0, "9", "PKPS");

struct Row {
    QString key;
    StatisticValues values;
};

// Keeps the order of entries(), because expectRows compares position by position and so checks the
// display order too.
std::vector<Row> rows(const MatchStatistics& statistics)
{
    std::vector<Row> result;
    for (const auto& [key, values] : statistics.entries())
        result.push_back({key, *values});
    return result;
}

// The second values stay nullopt, which does not compare equal to 0, so a row that wrongly gains a
// second pair of zeros is noticed.
StatisticValues one(int32_t side1, int32_t side2)
{
    return {side1, side2, std::nullopt, std::nullopt};
}

StatisticValues two(int32_t side1, int32_t side2, int32_t second1, int32_t second2)
{
    return {side1, side2, second1, second2};
}

void expectRows(const MatchStatistics& statistics, const std::vector<Row>& expected)
{
    const std::vector<Row> actual = rows(statistics);
    // The size must match before the loop indexes actual by the positions of expected. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << statistics.keys().join(QLatin1Char(' ')).toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].key, expected[i].key) << i;
        EXPECT_EQ(actual[i].values, expected[i].values) << expected[i].key.toStdString();
    }
}

// What kEvents adds up to. Side 2's two goals are its GP and side 1's GA, which is also side 1's
// own entry under kStatAutoGoals. Penalties are taken first, scored second: GP and PK give side 2
// two taken and one scored. After TEPS, three GPPS and two PKPS make 5 and 3 for side 1. IN and
// OUT together are one change, and YRC does not count among the reds.
const std::vector<Row> kEventRows{
    {"kStatGoals", one(1, 2)},
    {"kStatPenalty", two(0, 2, 0, 1)},
    {"kStatPenaltyStage", two(5, 1, 3, 0)},
    {"kStatAutoGoals", one(1, 0)},
    {"kStatChanges", one(1, 0)},
    {"kStatYellows", one(1, 0)},
    {"kStatYellowsReds", one(0, 1)},
    {"kStatReds", one(0, 1)},
};

} // namespace

TEST_F(TournamentTest, MatchStatisticsFromEventsAndExtraStatistics)
{
    // Matches 0 and 1 differ only in the extra statistics, match 2 has its T1S after another
    // event, match 3 has an empty event list, match 4 has no event list at all, and match 5 has
    // nothing but the kick-off. In match 1 the shots are SO plus SI, 6 + 4 and 1 + 2, with SI
    // alone as second values.
    loadResults({{0, record(kEvents)}, {1, record(kEvents, kExtra)},
        {2, record(event(1, 5, 0, "10", "GS") + phase("T1S"), kExtra)}, {3, record("", kExtra)},
        {4, dict(kExtra)}, {5, record(phase("T1S"))}});

    expectRows(data->statsOfMatch(0), kEventRows);

    // Both parts: all fifteen in display order.
    expectRows(data->statsOfMatch(1),
        {kEventRows[0], kEventRows[1], kEventRows[2], kEventRows[3], {"kStatShots", two(10, 3, 4, 2)},
            {"kStatCornersKiks", one(5, 3)}, {"kStatFreeKiks", one(12, 9)}, kEventRows[4],
            {"kStatOffSides", one(0, 0)}, {"kStatFoulsCommitted", one(14, 10)}, {"kStatFoulsSuffered", one(10, 14)},
            kEventRows[5], kEventRows[6], kEventRows[7], {"kStatPossession", one(55, 45)}});

    // A list that does not start with the kick-off: extra statistics only.
    EXPECT_EQ(data->statsOfMatch(2).keys(),
        QStringList({"kStatShots", "kStatCornersKiks", "kStatFreeKiks", "kStatOffSides", "kStatFoulsCommitted",
            "kStatFoulsSuffered", "kStatPossession"}));
    // Without events nothing, extra statistics or not.
    EXPECT_TRUE(data->statsOfMatch(3).isEmpty());
    EXPECT_TRUE(data->statsOfMatch(4).isEmpty());
    // Match 6 was given no record.
    EXPECT_TRUE(data->statsOfMatch(6).isEmpty());

    // The kick-off alone is enough for the eight event rows, all at zero.
    const MatchStatistics kickOff = data->statsOfMatch(5);
    ASSERT_EQ(kickOff.count(), 8);
    for (const auto& [key, values] : kickOff.entries())
        EXPECT_EQ(values->team1_v1 + values->team2_v1 + values->team1_v2.value_or(0), 0) << key.toStdString();
    // Whether a row has second values depends on its kind, not on its numbers: penalties keep the
    // pair even when nothing was taken.
    EXPECT_TRUE(kickOff.value(QStringLiteral("kStatPenalty"))->hasSecondValues());
    EXPECT_FALSE(kickOff.value(QStringLiteral("kStatGoals"))->hasSecondValues());
}

TEST_F(TournamentTest, MalformedExtraStatisticsReadAsAbsent)
{
    // The kick-off has to be there, or the extra statistics would not be read at all.
    const std::string events = phase("T1S");
    loadResults({{0, record(events, entry("EES", string("plain")))},
        {1, record(events,
                entry("EES", dict(entry("CK", string("plain")) + entry("FK", dict(entry("0", array(""))))
                                 + pair("SI", 2147483647, 0) + pair("SO", 2147483647, 1))))}});
    // An EES that is no dict adds no rows, leaving the eight from the events.
    EXPECT_EQ(data->statsOfMatch(0).count(), 8);
    const MatchStatistics malformed = data->statsOfMatch(1);
    // Once EES is a dict, all seven extra rows appear, even for FC, FS and PO, which are missing
    // here: 8 + 7 = 15.
    EXPECT_EQ(malformed.count(), 15);
    EXPECT_EQ(*malformed.value(QStringLiteral("kStatCornersKiks")), one(0, 0));
    EXPECT_EQ(*malformed.value(QStringLiteral("kStatFreeKiks")), one(0, 0));
    // Side 1's sum of twice 2147483647 stops at the largest int32_t; side 2 has 0 + 1.
    EXPECT_EQ(*malformed.value(QStringLiteral("kStatShots")), two(2147483647, 1, 2147483647, 0)); // no overflow
}

TEST_F(TournamentTest, SortingStatisticsKeepsDisplayOrderAndSharesValues)
{
    MatchStatistics unordered;
    unordered.insert(QStringLiteral("kStatPossession"), one(60, 40));
    unordered.insert(QStringLiteral("Unknown"), one(1, 1));
    unordered.insert(QStringLiteral("kstatgoals"), one(2, 0));
    const MatchStatistics sorted = Tournament::sortStatsKey(unordered);
    // Keys are matched without regard to case and come back in their standard spelling; the
    // unknown one is dropped.
    EXPECT_EQ(sorted.keys(), QStringList({"kStatGoals", "kStatPossession"}));
    EXPECT_EQ(sorted.value(QStringLiteral("kStatPossession")), unordered.value(QStringLiteral("kStatPossession")));

    MatchStatistics none;
    none.insert(QStringLiteral("Unknown"), one(1, 1));
    EXPECT_TRUE(Tournament::sortStatsKey(none).isEmpty());
}

TEST_F(TournamentTest, LineUps)
{
    // Builds consecutive shirt numbers: lineUp(14, 10) is "10,11,...,23".
    const auto lineUp = [](int players, int first) {
        QStringList numbers;
        for (int i = 0; i < players; ++i)
            numbers << QString::number(first + i);
        return numbers.join(QLatin1Char(',')).toStdString();
    };
    const auto lineUps = [](const std::string& side1, const std::string& side2) {
        return TournamentTest::record(phase("T1S"), entry("F", array(string(side1) + string(side2))));
    };
    // Line-ups count only when both sides list equally many players and more than one each. Match
    // 4 writes the two sides as a dict with keys "0" and "1", which reads like the array; matches
    // 5 to 7 have a plain string, a side that is no string, and no F.
    loadResults({{0, lineUps(lineUp(14, 1), lineUp(14, 10))}, {1, lineUps(lineUp(11, 1), lineUp(12, 1))},
        {2, lineUps("7", "9")}, {3, lineUps("1, 2,,CO", "3,4,5,6")},
        {4, record("", entry("F", dict(entry("0", string("1,2")) + entry("1", string("3,4")))))},
        {5, record("", entry("F", string("1,2")))},
        {6, record("", entry("F", dict(entry("0", dict("")) + entry("1", string("3")))))},
        {7, record("")}});

    const FormationsRecord full = data->formationsOfMatch(0);
    ASSERT_TRUE(full.hasLineUps());
    EXPECT_EQ(full.rowCount(), 14);
    EXPECT_EQ(full.lineUp(0)->front(), QStringLiteral("1"));
    EXPECT_EQ(full.lineUp(1)->back(), QStringLiteral("23"));
    // Only 0 and 1 name a side.
    EXPECT_FALSE(full.lineUp(2).has_value());

    EXPECT_FALSE(data->formationsOfMatch(1).hasLineUps()); // 11 and 12
    EXPECT_FALSE(data->formationsOfMatch(2).hasLineUps()); // one each
    // Entries are kept exactly as written between the commas.
    EXPECT_EQ(*data->formationsOfMatch(3).lineUp(0), QStringList({"1", " 2", "", "CO"}));
    EXPECT_EQ(*data->formationsOfMatch(4).lineUp(1), QStringList({"3", "4"}));
    // Match 63 has no record, while 64 and -1 lie outside the 64 matches; all must answer empty
    // too.
    for (int match : {5, 6, 7, 63, 64, -1}) {
        EXPECT_FALSE(data->formationsOfMatch(match).hasLineUps()) << match;
        EXPECT_FALSE(data->formationsOfMatch(match).lineUp(0).has_value()) << match;
    }
    EXPECT_FALSE(data->matchesResults->index(7)->Exists("F")); // reading added nothing
}
