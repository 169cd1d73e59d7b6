#include "tournament/TAK_ComparableItemsSorter.h"

#include <algorithm>

TAK_BaseComparableItem::TAK_BaseComparableItem(QVariant value)
    : valueToCompare(std::move(value))
{
}

int32_t TAK_BaseComparableItem::compareTexts(const QString& left, const QString& right)
{
    const int result = left.compare(right, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int32_t TAK_BaseComparableItem::Operator_Compare(const TAK_BaseComparableItem& other) const
{
    return compareTexts(valueText(), other.valueText());
}

int32_t ByStageComparableItem::Operator_Compare(const TAK_BaseComparableItem& other) const
{
    const QString left = valueText();
    const QString right = other.valueText();
    const int32_t base = compareTexts(left, right);

    // Group matches ("G...") before knockout matches ("R..."); within the
    // groups, by group letter and then match number.
    if (compareTexts(left.left(1), right.left(1)) != 0)
        return base;
    if (!left.startsWith(QLatin1Char('R'), Qt::CaseInsensitive))
        return base;

    // Knockout rounds run from the most teams to the fewest: R_8, R_4, R_2,
    // R_1; within R_1 the match for third place (T) comes before the final (F).
    if (compareTexts(left.left(3), right.left(3)) != 0)
        return -base;
    if (left.startsWith(QLatin1String("R_1"), Qt::CaseInsensitive))
        return -base;
    return base;
}

void TAK_ComparableItemsSorter::sort()
{
    // The left item's comparison decides; equal items never trade places.
    std::stable_sort(itemArray.begin(), itemArray.end(),
        [](const Item& left, const Item& right) { return left->Operator_Compare(*right) < 0; });
}

void TAK_ComparableItemsSorter::addItem(const Item& item)
{
    if (!item)
        return;
    item->preSortingIndex = getItemCount();
    itemArray.push_back(item);
}

void TAK_ComparableItemsSorter::empty()
{
    itemArray.clear();
}

QString TAK_ComparableItemsSorter::list() const
{
    QString result;
    for (int32_t position = 0; position < getItemCount(); ++position) {
        const Item& item = itemArray[static_cast<std::size_t>(position)];
        result += QString::number(position) + QStringLiteral(": ") + item->valueText() + QStringLiteral(" (")
            + QString::number(item->preSortingIndex) + QStringLiteral(")\n");
    }
    return result;
}

TAK_ComparableItemsSorter::Item TAK_ComparableItemsSorter::getItem(int32_t index) const
{
    if (index < 0 || index >= getItemCount())
        return nullptr;
    return itemArray[static_cast<std::size_t>(index)];
}
