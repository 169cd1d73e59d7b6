#pragma once

struct ViewData;
class TAK_UI_ScrollViewTable;

// Builds and fills the group tables: for each group of the matches data that
// has teams in the current standing, a header and one row per team in
// standing order, between two spacers. The main window calls it with its
// group table and what the views show; all data are asked at every call.
class GroupsTableBuilder {
public:
    // Height of the spacer cell that opens and closes the list.
    static constexpr int SpacerHeight = 4;

    // Replaces the table's cells without redrawing. Headers carry their group
    // id, rows their team code; the texts come with update.
    static void build(const ViewData& data, TAK_UI_ScrollViewTable& table);
    // Fills every header and row from the current language and results, then
    // repaints the table when asked.
    static void update(const ViewData& data, TAK_UI_ScrollViewTable& table, bool redraw);
};
