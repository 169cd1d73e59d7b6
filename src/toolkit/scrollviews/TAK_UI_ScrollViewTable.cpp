/*
 * Stacks cells vertically and turns the scroll view's clicks into cell events. addRow and
 * addSection mark the cell's kind, then pass it to the virtual addItem, so a subclass can decide
 * where it goes. The kind is read later, when layoutSubViews picks a height. clickCell and
 * doubleClickCell go through the overridden click methods, which run the base behaviour first and
 * raise the table's event last.
 */
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"

#include <stdexcept>

TAK_UI_ScrollViewTable::TAK_UI_ScrollViewTable(const QString& name)
    : TAK_UI_ScrollView(name)
{
    TAK_UI_ScrollView::subViewClicked = [this](int32_t index) { Event_subViewClicked(index); };
    TAK_UI_ScrollView::subViewDoubleClicked = [this](int32_t index) { Event_subViewDoubleClicked(index); };
}

void TAK_UI_ScrollViewTable::Event_subViewClicked(int32_t)
{
}

void TAK_UI_ScrollViewTable::Event_subViewDoubleClicked(int32_t)
{
}

void TAK_UI_ScrollViewTable::addRow(const CellPtr& cell)
{
    if (!cell)
        throw std::invalid_argument("addRow: no cell");
    cell->cellType = 0;
    addItem(cell);
}

void TAK_UI_ScrollViewTable::addSection(const CellPtr& cell)
{
    if (!cell)
        throw std::invalid_argument("addSection: no cell");
    cell->cellType = 1;
    addItem(cell);
}

void TAK_UI_ScrollViewTable::addItem(const ViewPtr& view)
{
    // Casting an empty pointer also yields null, so this one test refuses a missing view too.
    if (!dynamic_cast<TAK_UI_TableCellView*>(view.get()))
        return;
    addSubView(view);
}

void TAK_UI_ScrollViewTable::empty(bool redraw)
{
    removeAllSubViews(redraw);
}

void TAK_UI_ScrollViewTable::clickCell(int32_t index)
{
    clickSubView(index);
}

void TAK_UI_ScrollViewTable::doubleClickCell(int32_t index)
{
    doubleClickSubView(index);
}

// Stacks the cells at the table's width. A cell's own height counts when it
// is 0 or more; otherwise a row or a section takes its default, and a plain
// cell the height of the cell before it. Every position counts for the
// alternate background, sections and plain cells too.
void TAK_UI_ScrollViewTable::layoutSubViews()
{
    double y = 0;
    // With the initial defaults, a row of height -1, a row of height 30 and a plain cell of height
    // -1 get y 0, 48 and 78 and heights 48, 30 and 30. A first plain cell without a height gets 0.
    int32_t h = 0;
    for (size_t i = 0; i < subViewsArray.size(); ++i) {
        const int32_t w = width();
        TAK_UI_View* view = subViewsArray[i].get();
        if (!view)
            continue;
        auto* cell = dynamic_cast<TAK_UI_TableCellView*>(view);
        const int32_t own = view->height();
        if (own >= 0)
            h = own;
        else if (cell && cell->cellType == 0)
            h = defaultRowCellHeight;
        else if (cell && cell->cellType == 1)
            h = defaultSectionCellHeight;
        if (cell)
            cell->alternateBackground = (i % 2) == 1;
        subViewsRectArray[i] = TAK_UI_Rect::make(0, y, w, h);
        y += h;
    }
}

void TAK_UI_ScrollViewTable::clickSubView(int32_t index)
{
    // Without this test, cellClicked would be raised even for an index that has no cell.
    if (index < 0 || index >= getSubViewCount())
        return;
    TAK_UI_ScrollView::clickSubView(index);
    if (cellClicked)
        cellClicked(index);
}

void TAK_UI_ScrollViewTable::doubleClickSubView(int32_t index)
{
    if (index < 0 || index >= getSubViewCount())
        return;
    TAK_UI_ScrollView::doubleClickSubView(index);
    if (cellDoubleClicked)
        cellDoubleClicked(index);
}
