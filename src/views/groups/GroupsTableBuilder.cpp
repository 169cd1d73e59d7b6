/*
 * Sets up the group tables in two passes over one scroll table. The first pass walks the groups
 * and the standing and leaves cells that hold little more than a tag; the second walks those cells
 * and uses the tags as keys to look up names, flags, colours and figures. The second pass can
 * therefore be repeated on the same cells when texts or results change. It depends on the cell
 * order of the first, because a row does not know its group.
 */
#include "views/groups/GroupsTableBuilder.h"

#include "localization/Localization.h"
#include "plist/plistDict.h"
#include "resources/flags/FlagLookup.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"
#include "views/ViewData.h"
#include "views/groups/GroupRowCell.h"
#include "views/groups/GroupStatisticColumns.h"
#include "views/groups/GroupsSectionHeaderCell.h"

#include <memory>
#include <string>

namespace {

// The group ids of the matches data, in their order.
QStringList groupIds(const std::shared_ptr<plistDict>& groups)
{
    // Without matches data the list stays empty, and the table then holds just the two spacers.
    QStringList ids;
    if (groups) {
        for (const std::string& group : groups->keys())
            ids << QString::fromStdString(group);
    }
    return ids;
}

} // namespace

void GroupsTableBuilder::build(const ViewData& data, TAK_UI_ScrollViewTable& table)
{
    const Tournament& queries = data.tournament;
    table.empty(false);
    // One spacer object is added twice, at the top and at the bottom, so a change to it shows in
    // both places.
    auto spacer = std::make_shared<TAK_UI_TableCellView>();
    spacer->setHeight(SpacerHeight);
    table.addItem(spacer);

    for (const QString& group : groupIds(queries.groups)) {
        // The standing is read, never written: a group it lacks, or a team
        // entry that is missing or empty, gives no cell. The entry count is
        // taken once, so entries under other keys cannot make the walk run on.
        const tournament::Node teams = tournament::childNode(queries.standing, tournament::key(group));
        const int32_t teamCount = tournament::count(teams);
        bool headerAdded = false;
        for (int32_t j = 0; j < teamCount; ++j) {
            // Teams are stored under decimal keys counted from zero: with four entries the walk
            // asks for "0", "1", "2" and "3".
            const QString code = tournament::stringValue(teams, std::to_string(j));
            if (code.isEmpty())
                continue;
            // The header waits for the first team with a code, so a group whose entries are all
            // empty leaves no lone header behind.
            if (!headerAdded) {
                auto header = std::make_shared<GroupsSectionHeaderCell>();
                header->tag = group;
                table.addSection(header);
                headerAdded = true;
            }
            auto row = std::make_shared<GroupRowCell>();
            row->tag = code;
            table.addRow(row);
        }
    }
    table.addItem(spacer);
}

void GroupsTableBuilder::update(const ViewData& data, TAK_UI_ScrollViewTable& table, bool redraw)
{
    const Tournament& queries = data.tournament;
    const Localization& texts = data.localization;
    // Carries the group id from a header down to the rows after it, which need it for their stage
    // colour.
    QString currentGroup;
    for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
        const auto cell = table.getCellItem(i);
        // The cell's type decides what is filled; the spacers match neither cast and pass through
        // untouched.
        if (auto* header = dynamic_cast<GroupsSectionHeaderCell*>(cell.get())) {
            const QString group = header->tag.toString();
            currentGroup = group;
            header->groupColor = Tournament::colorOfStage(group);
            header->groupName = tournament::stringValue(queries.stages, tournament::key(group));
            for (const GroupStatisticColumn& column : kGroupStatisticColumns)
                header->*column.caption = texts.getLocalizedString(QStringLiteral("kGroupsView") + column.key);
        } else if (auto* row = dynamic_cast<GroupRowCell*>(cell.get())) {
            const QString code = row->tag.toString();
            row->team = queries.teamName(code);
            row->flag_S = flags::flagOfTeam(code, QStringLiteral("S"));
            row->flag_M = flags::flagOfTeam(code, QStringLiteral("M"));
            row->flag_L = flags::flagOfTeam(code, QStringLiteral("L"));
            row->stageColor = Tournament::colorOfStage(currentGroup);
            const GroupStatistics stats = queries.groupStatsOfTeam(code);
            for (const GroupStatisticColumn& column : kGroupStatisticColumns)
                row->*column.figure = stats.value(column.key);
        }
    }
    if (redraw)
        table.Refresh(false);
}
