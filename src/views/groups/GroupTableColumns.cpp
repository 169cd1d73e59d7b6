/*
 * Derives the column widths from a rectangle: 700 wide gives 84, 280 and seven figure columns of
 * 48 each.
 */
#include "views/groups/GroupTableColumns.h"

#include "views/groups/GroupStatisticColumns.h"

// Members initialise in declaration order and later ones read earlier ones, so the struct's field
// order matters.
GroupTableColumns::GroupTableColumns(const TAK_UI_Rect& rect)
    : flagWidth(rect.w * 0.12)
    , nameWidth(rect.w * 0.4)
    , nameAreaWidth(flagWidth + nameWidth)
    , figures(rect.x + nameAreaWidth, rect.y, rect.w - nameAreaWidth, rect.h)
    , columnCount(kGroupStatisticColumnCount)
    , figureWidth(figures.w / columnCount)
{
}
