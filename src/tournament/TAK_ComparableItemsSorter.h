#pragma once

// The stable sorter of the match orders.
class TAK_ComparableItemsSorter {
public:
    virtual ~TAK_ComparableItemsSorter() = default;
};
