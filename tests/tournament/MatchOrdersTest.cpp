// The by-date and by-stage match orders of the calendar.
#include "TournamentFixture.h"

#include "tournament/TAK_ComparableItemsSorter.h"

#include <algorithm>

using namespace tournamenttest;

namespace {

// Checks the two calendar orders that buildIndexes makes, one by kick-off and one by stage. The
// order helper turns a sorter into a list of match numbers by reading each item's preSortingIndex,
// and the tests compare that list with a fixed order or a computed one. The recorded offset
// localGMTOffset goes into the date keys, so the tests set it before they call buildIndexes.
std::vector<int> order(const TAK_ComparableItemsSorter& sorter)
{
    std::vector<int> indexes;
    for (int position = 0; position < sorter.getItemCount(); ++position)
        indexes.push_back(sorter.getItem(position)->preSortingIndex);
    return indexes;
}

const std::vector<int> kByDate{0, 1, 2, 3, 4, 6, 7, 5, 8, 9, 10, 12, 11, 13, 14, 16, 15, 19, 18, 17, 20, 22, 21, 23,
    24, 25, 26, 28, 27, 30, 31, 29, 34, 35, 32, 33, 38, 39, 36, 37, 42, 43, 40, 41, 44, 45, 46, 47, 48, 49, 50, 51,
    52, 53, 54, 55, 57, 56, 59, 58, 60, 61, 62, 63};

// Matches of a group lie 16 apart from round to round, two in each round. Group index 1 gives 2,
// 3, 18, 19, 34, 35; the knockout matches 48 to 63 follow in number order.
std::vector<int> byStage()
{
    std::vector<int> indexes;
    for (int group = 0; group < 8; ++group) {
        for (int round = 0; round < 3; ++round) {
            indexes.push_back(16 * round + 2 * group);
            indexes.push_back(16 * round + 2 * group + 1);
        }
    }
    for (int match = 48; match < 64; ++match)
        indexes.push_back(match);
    return indexes;
}

} // namespace

TEST_F(TournamentTest, MatchOrdersAreTheSameInEveryZone)
{
    for (const QByteArray& zoneName : {QByteArray("UTC"), QByteArray("Pacific/Honolulu"), QByteArray("Australia/Darwin")}) {
        SCOPED_TRACE(zoneName.constData());
        LocalZone zone(zoneName);
        data->localGMTOffset = LocalZone::currentOffsetHours();
        data->buildIndexes();
        // Both pointers are dereferenced next, so a missing index has to end the test here.
        ASSERT_TRUE(data->byDateIndex && data->byStageIndex);
        EXPECT_EQ(order(*data->byDateIndex), kByDate);
        EXPECT_EQ(order(*data->byStageIndex), byStage());
    }
    // Dates are keyed at the offset recorded at start-up.
    EXPECT_TRUE(data->byDateIndex->getItem(0)->valueText().endsWith(QStringLiteral(" G_A_1")));
}

TEST_F(TournamentTest, DateKeysUseTheRecordedOffset)
{
    data->localGMTOffset = -3.0;
    data->buildIndexes();
    // The kick-off is 20:00 in UTC, and the offset of -3 makes the key 17:00. The stage code
    // follows the date in the key.
    EXPECT_EQ(data->byDateIndex->getItem(0)->valueText(), QStringLiteral("2014-06-12 17:00:00 G_A_1"));
    // Match 5 kicks off on the 15th in UTC but on the 14th here, after 6 and 7.
    EXPECT_EQ(data->byDateIndex->getItem(7)->valueText(), QStringLiteral("2014-06-14 22:00:00 G_C_2"));

    // A rebuild replaces the orders.
    const auto previous = data->byDateIndex;
    data->buildIndexes();
    EXPECT_NE(data->byDateIndex, previous);
    EXPECT_EQ(data->byDateIndex->getItemCount(), 64);
    // Sorted, the indexes must read 0 to 63, which proves that no match is lost or doubled by the
    // rebuild.
    std::vector<int> indexes = order(*data->byDateIndex);
    std::sort(indexes.begin(), indexes.end());
    for (int match = 0; match < 64; ++match)
        EXPECT_EQ(indexes[static_cast<std::size_t>(match)], match);
}
