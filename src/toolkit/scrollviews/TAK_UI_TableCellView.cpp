/*
 * Gives new cells negative sizes, which the table's layout replaces.
 */
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

TAK_UI_TableCellView::TAK_UI_TableCellView(const QString& name)
    : TAK_UI_View(name)
{
    setHeight(-1);
    setWidth(-1);
}
