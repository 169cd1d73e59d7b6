#pragma once

#include "toolkit/scrollviews/TAK_UI_ScrollView.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <cstdint>
#include <functional>
#include <memory>

// A scroll view of table cells stacked from top to bottom, each as wide as
// the table. Rows and sections without a height of their own take the
// table's default heights. Clicks and double-clicks on cells are reported as
// cellClicked and cellDoubleClicked with the cell's position; the scroll
// view's subViewClicked and subViewDoubleClicked stay inside the table.
class TAK_UI_ScrollViewTable : public TAK_UI_ScrollView {
public:
    using CellPtr = std::shared_ptr<TAK_UI_TableCellView>;

    explicit TAK_UI_ScrollViewTable(const QString& name = {});

    // Raised events.
    std::function<void(int32_t index)> cellClicked;
    std::function<void(int32_t index)> cellDoubleClicked;

    // Heights of rows and sections whose own height is below 0; read at every
    // layout, so a change made just before a draw applies to that draw.
    int32_t defaultRowCellHeight = 48;
    int32_t defaultSectionCellHeight = 24;

    // Handlers of the scroll view's click events; they keep them from the
    // table's users.
    void Event_subViewClicked(int32_t index);
    void Event_subViewDoubleClicked(int32_t index);

    // Sets the cell's kind (0 row, 1 section), then adds it with addItem.
    // No cell is the caller's error: std::invalid_argument, nothing changes.
    void addRow(const CellPtr& cell);
    void addSection(const CellPtr& cell);
    // Appends a cell at the end; the layout becomes needed, nothing is
    // redrawn. A view that is not a table cell, or none, is refused.
    virtual void addItem(const ViewPtr& view);
    int32_t getCellItemCount() const { return getSubViewCount(); }
    // Removes every cell; redraws when asked.
    virtual void empty(bool redraw);
    // None outside 0 to count - 1.
    ViewPtr getCellItem(int32_t index) const { return getSubViewAtIndex(index); }
    // The same as a pointer click (double-click) on the cell at index.
    void clickCell(int32_t index);
    void doubleClickCell(int32_t index);

protected:
    void layoutSubViews() override;
    void clickSubView(int32_t index) override;
    void doubleClickSubView(int32_t index) override;

private:
    using TAK_UI_ScrollView::subViewClicked;
    using TAK_UI_ScrollView::subViewDoubleClicked;
};
