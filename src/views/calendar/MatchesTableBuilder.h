#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct ViewData;
class TAK_UI_ScrollViewTable;
class TAK_ComparableItemsSorter;

// Builds and fills the match calendar: one row per match under a header per
// day or per stage, narrowed by a filter on the team names. The main window
// calls it with what the views show, its calendar table, grouping order and
// filter text; all data are asked at every call.
class MatchesTableBuilder {
public:
    static constexpr int32_t ByDate = 0;
    static constexpr int32_t ByStage = 1;
    // Height of the spacer cell that opens and closes the list.
    static constexpr int32_t SpacerHeight = 4;

    // Rebuilds the table in the grouping order; any order other than by date
    // or by stage leaves the table as it is.
    static void build(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder,
                      const QString& filter);
    // The table holds, in order: the spacer, for each kept match a header
    // when it opens a new day (stage) and then its row, and the spacer again.
    // Headers carry their first kept match's index and their band colour,
    // rows their match index and number; the texts come with update.
    static void buildByDate(const ViewData& data, TAK_UI_ScrollViewTable& table, const QString& filter);
    static void buildByStage(const ViewData& data, TAK_UI_ScrollViewTable& table, const QString& filter);
    // Fills every header and row with its texts, colours and flags, then
    // repaints the table when asked. Orders other than by date read as by stage.
    static void update(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder, bool refresh);
    // The same filling, for new results: only the headers and rows whose
    // texts, colours or flags changed are redrawn, and only where they show.
    static void updateChanged(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder);

    // Whether the filter (as typed) occurs in either side's displayed name,
    // ignoring case (the Turkish dotted and dotless i count as i); an empty
    // filter keeps every match.
    static bool passesFilter(const ViewData& data, int32_t matchIndex, const QString& filter);

private:
    // Fills the cells; the indices of those that changed go to `changed`.
    static void fill(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder,
                     std::vector<int32_t>& changed);
    template <typename SectionKey>
    static void buildInOrder(const ViewData& data, TAK_UI_ScrollViewTable& table,
                             const TAK_ComparableItemsSorter* order, const QString& filter, SectionKey sectionKey);
};
