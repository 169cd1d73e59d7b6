// The stable item sorter and its two comparisons.
#include "tournament/TAK_ComparableItemsSorter.h"

#include <gtest/gtest.h>

namespace {

using Item = TAK_ComparableItemsSorter::Item;

// Checks a sorter that orders shared items in place and remembers where each one stood when it was
// added. Two helpers build the two kinds of item: one compares its value as text without regard to
// case, the other by tournament stage. Items go in through addItem, sort reorders them, and list
// prints one line per item with its new position, its value and, in brackets, its preSortingIndex.
// That index is how the tests see that equal items kept their order.
Item text(const QString& value)
{
    return std::make_shared<TAK_BaseComparableItem>(value);
}

Item stage(const QString& value)
{
    return std::make_shared<ByStageComparableItem>(value);
}

} // namespace

TEST(ItemSorter, NewSorterIsEmpty)
{
    TAK_ComparableItemsSorter sorter;
    EXPECT_EQ(sorter.getItemCount(), 0);
    EXPECT_EQ(sorter.getItem(0), nullptr);
    EXPECT_EQ(sorter.list(), QString());
    sorter.sort();
    EXPECT_EQ(sorter.getItemCount(), 0);
}

TEST(ItemSorter, SortIsStableAndListsItsItemsExactly)
{
    TAK_ComparableItemsSorter sorter;
    const Item b1 = text(QStringLiteral("b"));
    sorter.addItem(b1);
    sorter.addItem(text(QStringLiteral("a")));
    sorter.addItem(text(QStringLiteral("B")));
    sorter.addItem(text(QStringLiteral("ab")));
    sorter.sort();
    // The items went in as b (0), a (1), B (2), ab (3). As b and B compare equal, they stay in the
    // order of adding, 0 before 2.
    EXPECT_EQ(sorter.list(), QStringLiteral("0: a (1)\n1: ab (3)\n2: b (0)\n3: B (2)\n"));
    EXPECT_EQ(sorter.getItem(2), b1); // the same item, not a copy
    EXPECT_EQ(sorter.getItem(-1), nullptr);
    EXPECT_EQ(sorter.getItem(4), nullptr);

    sorter.sort(); // already sorted: nothing moves
    EXPECT_EQ(sorter.list(), QStringLiteral("0: a (1)\n1: ab (3)\n2: b (0)\n3: B (2)\n"));

    sorter.empty();
    EXPECT_EQ(sorter.getItemCount(), 0);
    EXPECT_EQ(b1->preSortingIndex, 0);
    // Numbering starts again after empty: this item gets 0, not 4.
    const Item next = text(QStringLiteral("z"));
    sorter.addItem(next);
    EXPECT_EQ(next->preSortingIndex, 0);
    EXPECT_EQ(sorter.list(), QStringLiteral("0: z (0)\n"));
}

TEST(ItemSorter, ValuesCompareAsTextIgnoringCase)
{
    // Numbers compare as text too: "10" comes before "9" because '1' is less than '9'.
    EXPECT_EQ(TAK_BaseComparableItem(10).Operator_Compare(TAK_BaseComparableItem(9)), -1);
    EXPECT_EQ(TAK_BaseComparableItem(QStringLiteral("g_a_1")).Operator_Compare(TAK_BaseComparableItem(QStringLiteral("G_A_1"))), 0);
    EXPECT_EQ(TAK_BaseComparableItem(QStringLiteral("b")).Operator_Compare(TAK_BaseComparableItem(QStringLiteral("a"))), 1);
    // A value with "%1" in it lists as written.
    TAK_ComparableItemsSorter sorter;
    sorter.addItem(text(QStringLiteral("%1 %2")));
    EXPECT_EQ(sorter.list(), QStringLiteral("0: %1 %2 (0)\n"));
}

TEST(ItemSorter, StagesCompareInTournamentOrder)
{
    const std::pair<const char*, const char*> before[] = {
        {"G_H_6", "R_8_1"}, {"R_8_8", "R_4_1"}, {"R_4_4", "R_2_1"}, {"R_2_2", "R_1_T"}, {"R_1_T", "R_1_F"},
        {"G_A_2", "G_B_1"}, {"R_4_1", "R_4_2"}, {"G_A_1", "G_A_6"}, {"R_8_1", "R_1_F"},
    };
    for (const auto& [left, right] : before) {
        SCOPED_TRACE(testing::Message() << left << " < " << right);
        // Each pair is compared both ways, so a comparison that gives the same sign for either
        // order fails.
        EXPECT_EQ(ByStageComparableItem(QString::fromLatin1(left)).Operator_Compare(ByStageComparableItem(QString::fromLatin1(right))), -1);
        EXPECT_EQ(ByStageComparableItem(QString::fromLatin1(right)).Operator_Compare(ByStageComparableItem(QString::fromLatin1(left))), 1);
    }
    EXPECT_EQ(ByStageComparableItem(QStringLiteral("r_1_f")).Operator_Compare(ByStageComparableItem(QStringLiteral("R_1_F"))), 0);

    TAK_ComparableItemsSorter sorter;
    // Plain text order would put R_1 before R_2, R_4 and R_8, and F before T. The stage order runs
    // the other way: groups, then R_8, R_4, R_2, R_1_T and R_1_F.
    for (const char* value : {"R_1_F", "R_2_1", "G_B_1", "R_1_T", "R_8_2", "G_A_3", "R_4_1", "R_8_1", "G_A_1"})
        sorter.addItem(stage(QString::fromLatin1(value)));
    sorter.sort();
    EXPECT_EQ(sorter.list(), QStringLiteral("0: G_A_1 (8)\n1: G_A_3 (5)\n2: G_B_1 (2)\n3: R_8_1 (7)\n4: R_8_2 (4)\n"
                                            "5: R_4_1 (6)\n6: R_2_1 (1)\n7: R_1_T (3)\n8: R_1_F (0)\n"));
}
