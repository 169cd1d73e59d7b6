// The figures of the group tables, over a scenario of several results.
#include "TournamentFixture.h"

#include "tournament/TournamentRecords.h"

using namespace tournamenttest;
using namespace tournamenttest::xml;

namespace {

std::string goals(int side, int count)
{
    std::string events;
    for (int i = 0; i < count; ++i)
        events += event(side, 10 + i, 0, "9", "GS");
    return events;
}

// A begun match with the given score.
std::string result(int side1, int side2)
{
    return TournamentTest::record(phase("T1S") + goals(1, side1) + goals(2, side2));
}

std::vector<int32_t> figures(const GroupStatistics& statistics)
{
    std::vector<int32_t> values;
    for (const auto& [key, value] : statistics.entries())
        values.push_back(value);
    return values;
}

} // namespace

TEST_F(TournamentTest, GroupStatisticsOverSeveralResults)
{
    // Group A: 0 BRA-CRO 3:1, 1 MEX-CMR 1:0, 16 BRA-MEX 0:0, 17 CMR-CRO 0:4,
    // 32 CMR-BRA 1:4 (side 2 wins), 33 CRO-MEX only kicked off.
    // Knockout 48 (BRA on side 1 once filled) and 50 never count.
    loadResults({{0, result(3, 1)}, {1, result(1, 0)}, {16, result(0, 0)}, {17, result(0, 4)}, {32, result(1, 4)},
                    {33, record(phase("T1S"))}, {48, result(5, 0)}, {50, result(0, 5)}},
        {{"1A", "BRA"}, {"2A", "MEX"}});

    struct Case {
        const char* team;
        std::vector<int32_t> expected; // MP MW MD ML GF GA PT
    };
    const Case cases[] = {
        {"BRA", {3, 2, 1, 0, 7, 2, 7}},
        {"bra", {3, 2, 1, 0, 7, 2, 7}},
        {"CRO", {3, 1, 1, 1, 5, 3, 4}},
        {"MEX", {3, 1, 2, 0, 1, 0, 5}},
        {"CMR", {3, 0, 0, 3, 1, 9, 0}},
        {"ESP", {0, 0, 0, 0, 0, 0, 0}}, // no group match has begun
        {"1A", {0, 0, 0, 0, 0, 0, 0}},
        {"XYZ", {0, 0, 0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        const GroupStatistics statistics = data->groupStatsOfTeam(QString::fromUtf8(c.team));
        EXPECT_EQ(figures(statistics), c.expected);
        QStringList keys;
        for (const auto& entry : statistics.entries())
            keys << entry.first;
        EXPECT_EQ(keys, QStringList({"MP", "MW", "MD", "ML", "GF", "GA", "PT"}));
    }
    EXPECT_EQ(data->groupStatsOfTeam(QStringLiteral("BRA")).value(QStringLiteral("pt")), 7);
}

TEST_F(TournamentTest, GroupStatisticsWithoutResults)
{
    loadResults({});
    const GroupStatistics statistics = data->groupStatsOfTeam(QStringLiteral("BRA"));
    EXPECT_EQ(figures(statistics), std::vector<int32_t>(7, 0));
}
