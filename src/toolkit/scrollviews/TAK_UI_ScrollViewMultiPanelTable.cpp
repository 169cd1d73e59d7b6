/*
 * Keeps cell lists by panel id and copies one of them at a time into the base table for display.
 * The inherited addRow and addSection reach the overridden addItem, so they file into the current
 * panel and leave the displayed cells alone. Calls qualified with the base class act on the
 * displayed cells and bypass the panel lists.
 */
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"

TAK_UI_ScrollViewMultiPanelTable::TAK_UI_ScrollViewMultiPanelTable(const QString& name)
    : TAK_UI_ScrollViewTable(name)
{
}

void TAK_UI_ScrollViewMultiPanelTable::addItem(const ViewPtr& view)
{
    if (currentPanelId.isEmpty() || !dynamic_cast<TAK_UI_TableCellView*>(view.get()))
        return;
    subViewsByPanelDictionary[currentPanelId].push_back(view);
}

void TAK_UI_ScrollViewMultiPanelTable::setCurrentPanelId(const QString& id)
{
    if (id.isEmpty())
        return;
    subViewsByPanelDictionary.try_emplace(id);
    currentPanelId = id;
}

void TAK_UI_ScrollViewMultiPanelTable::showPanel(const QString& id, bool redraw)
{
    const auto panel = subViewsByPanelDictionary.find(id);
    if (panel != subViewsByPanelDictionary.end()) {
        setCurrentPanelId(id);
        TAK_UI_ScrollViewTable::empty(false);
        // The base version is named because this class's addItem would append to the very vector
        // being iterated.
        for (const ViewPtr& view : panel->second)
            TAK_UI_ScrollViewTable::addItem(view);
        needLayout = true;
    }
    if (redraw)
        this->redraw();
}

void TAK_UI_ScrollViewMultiPanelTable::emptyPanel(const QString& id, bool redraw)
{
    const auto panel = subViewsByPanelDictionary.find(id);
    if (panel != subViewsByPanelDictionary.end()) {
        setCurrentPanelId(id);
        // An unqualified call would clear every panel and invalidate the iterator erased next.
        TAK_UI_ScrollViewTable::empty(false);
        subViewsByPanelDictionary.erase(panel);
    }
    currentPanelId.clear();
    if (redraw)
        this->redraw();
}

void TAK_UI_ScrollViewMultiPanelTable::empty(bool redraw)
{
    TAK_UI_ScrollViewTable::empty(false);
    subViewsByPanelDictionary.clear();
    currentPanelId.clear();
    if (redraw)
        this->redraw();
}
