#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// An item of TAK_ComparableItemsSorter: a value to sort by and the position
// at which the item entered its sorter. A caller that adds items in the order
// of its own numbering reads its number back from preSortingIndex.
class TAK_BaseComparableItem {
public:
    explicit TAK_BaseComparableItem(QVariant value);
    virtual ~TAK_BaseComparableItem() = default;

    // -1 when this item (the left side) sorts before `other`, 0 when both are
    // equal, 1 when it sorts after. Values compare as text, ignoring letter
    // case, so numbers compare character by character: 10 before 9.
    virtual int32_t Operator_Compare(const TAK_BaseComparableItem& other) const;

    // The value as text, as the comparison and the sorter's listing use it.
    QString valueText() const { return valueToCompare.toString(); }

    const QVariant valueToCompare;
    int32_t preSortingIndex = 0;

protected:
    static int32_t compareTexts(const QString& left, const QString& right);
};

// An item whose value is a match's stage code, in tournament order: the group
// matches group by group (G_A_1 ... G_H_6), then the round of 16, the
// quarter-finals, the semi-finals, the match for third place and the final.
class ByStageComparableItem : public TAK_BaseComparableItem {
public:
    using TAK_BaseComparableItem::TAK_BaseComparableItem;

    int32_t Operator_Compare(const TAK_BaseComparableItem& other) const override;
};

// A stable sorter: items that compare equal keep the order in which they were
// added. The comparison is always the left item's.
class TAK_ComparableItemsSorter {
public:
    using Item = std::shared_ptr<TAK_BaseComparableItem>;

    TAK_ComparableItemsSorter() = default;
    virtual ~TAK_ComparableItemsSorter() = default;

    void sort();
    // Appends the item and sets its preSortingIndex to the position it takes.
    // A null item is ignored.
    void addItem(const Item& item);
    // Removes every item; the next one added takes position 0 again.
    void empty();
    // One line per item in the current order: position, ": ", value text,
    // " (", preSortingIndex, ")" and a line end.
    QString list() const;
    // The item at a 0-based position; null outside 0 to count - 1.
    Item getItem(int32_t index) const;
    int32_t getItemCount() const { return static_cast<int32_t>(itemArray.size()); }

    std::vector<Item> itemArray;
};
