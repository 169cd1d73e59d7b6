#include "views/groups/GroupTableColumns.h"

GroupTableColumns::GroupTableColumns(const TAK_UI_Rect& rect)
    : flagWidth(rect.w * 0.12)
    , nameWidth(rect.w * 0.4)
    , nameAreaWidth(flagWidth + nameWidth)
    , figures(rect.x + nameAreaWidth, rect.y, rect.w - nameAreaWidth, rect.h)
    , figureWidth(figures.w / 7)
{
}
