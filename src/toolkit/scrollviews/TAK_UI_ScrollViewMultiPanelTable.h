#pragma once

#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"

#include <QString>

#include <map>
#include <vector>

// A table that keeps several lists of cells, its panels, each under a text
// id (compared with regard to case), and shows one of them. Its user builds
// all panels in one go (setCurrentPanelId, then addRow, addSection or
// addItem for each cell); showPanel then only swaps which list the table
// shows, so every panel keeps its cells until the next build. The shown
// cells are a snapshot of the panel taken by showPanel: cells filed later
// show at the panel's next showPanel.
class TAK_UI_ScrollViewMultiPanelTable : public TAK_UI_ScrollViewTable {
public:
    explicit TAK_UI_ScrollViewMultiPanelTable(const QString& name = {});

    // Files the cell at the end of the current panel; the shown cells do not
    // change. With no current panel, or no cell, nothing is filed.
    void addItem(const ViewPtr& view) override;
    // Removes the shown cells and every panel; clears the current panel.
    void empty(bool redraw) override;

    // Makes id the current panel, creating it empty when it does not exist;
    // an empty id changes nothing.
    void setCurrentPanelId(const QString& id);
    QString getCurrentPanelId() const { return currentPanelId; }
    // Shows the panel id when it exists (it becomes the current panel);
    // otherwise nothing changes. Redraws when asked, in both cases.
    void showPanel(const QString& id, bool redraw);
    // Removes the panel id and the shown cells when the panel exists; in
    // every case no panel is current afterwards. Redraws when asked.
    void emptyPanel(const QString& id, bool redraw);

protected:
    QString currentPanelId;
    std::map<QString, std::vector<ViewPtr>> subViewsByPanelDictionary;
};
