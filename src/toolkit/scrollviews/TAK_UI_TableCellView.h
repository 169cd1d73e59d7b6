#pragma once

#include "toolkit/sizing/TAK_UI_View.h"

#include <cstdint>

// The base of every table cell: a passive drawn view that knows its kind and
// is told by its table whether it stands at an odd position. A new cell has
// width and height -1, meaning none of its own: the table lays it out at its
// own width and at the default height of the cell's kind. The base draws
// nothing, so a plain cell serves as a spacer.
class TAK_UI_TableCellView : public TAK_UI_View {
public:
    explicit TAK_UI_TableCellView(const QString& name = {});

    // -1 plain cell, 0 row, 1 section.
    int32_t cellType = -1;
    // Written by the table's layout: true at odd positions (0-based).
    bool alternateBackground = false;
};
