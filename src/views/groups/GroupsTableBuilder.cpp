#include "views/groups/GroupsTableBuilder.h"

#include "app/App.h"
#include "plist/plistDict.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"
#include "views/groups/GroupRowCell.h"
#include "views/groups/GroupsSectionHeaderCell.h"

#include <memory>
#include <string>

namespace {

// The group ids of the matches data, in their order. The node's key cursor
// is left as it was: other readers walk the same node with it.
QStringList groupIds(const std::shared_ptr<plistDict>& groups)
{
    QStringList ids;
    if (!groups)
        return ids;
    const int32_t savedIndex = groups->currentIndex;
    const bool savedEof = groups->eof;
    const int32_t count = groups->count();
    for (int32_t position = 0; position < count; ++position) {
        groups->currentIndex = position;
        groups->eof = false;
        ids << QString::fromStdString(groups->CurrentKey());
    }
    groups->currentIndex = savedIndex;
    groups->eof = savedEof;
    return ids;
}

} // namespace

void GroupsTableBuilder::build(TAK_UI_ScrollViewTable& table)
{
    App& app = App::instance();
    table.empty(false);
    auto spacer = std::make_shared<TAK_UI_TableCellView>();
    spacer->setHeight(SpacerHeight);
    table.addItem(spacer);

    for (const QString& group : groupIds(app.groups)) {
        // The standing is read, never written: a group it lacks, or a team
        // entry that is missing or empty, gives no cell. The entry count is
        // taken once, so entries under other keys cannot make the walk run on.
        const tournament::Node teams = tournament::childNode(app.standing, tournament::key(group));
        const int32_t teamCount = tournament::count(teams);
        bool headerAdded = false;
        for (int32_t j = 0; j < teamCount; ++j) {
            const QString code = tournament::stringValue(teams, std::to_string(j));
            if (code.isEmpty())
                continue;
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

void GroupsTableBuilder::update(TAK_UI_ScrollViewTable& table, bool redraw)
{
    App& app = App::instance();
    QString currentGroup;
    for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
        const auto cell = table.getCellItem(i);
        if (auto* header = dynamic_cast<GroupsSectionHeaderCell*>(cell.get())) {
            const QString group = header->tag.toString();
            currentGroup = group;
            header->groupColor = App::colorOfStage(group);
            header->groupName = tournament::stringValue(app.stages, tournament::key(group));
            header->mp = app.getLocalizedString(QStringLiteral("kGroupsViewMP"));
            header->mw = app.getLocalizedString(QStringLiteral("kGroupsViewMW"));
            header->md = app.getLocalizedString(QStringLiteral("kGroupsViewMD"));
            header->ml = app.getLocalizedString(QStringLiteral("kGroupsViewML"));
            header->gf = app.getLocalizedString(QStringLiteral("kGroupsViewGF"));
            header->ga = app.getLocalizedString(QStringLiteral("kGroupsViewGA"));
            header->pt = app.getLocalizedString(QStringLiteral("kGroupsViewPT"));
        } else if (auto* row = dynamic_cast<GroupRowCell*>(cell.get())) {
            const QString code = row->tag.toString();
            row->team = app.teamName(code);
            row->flag_S = app.flagOfTeam(code, QStringLiteral("S"));
            row->flag_M = app.flagOfTeam(code, QStringLiteral("M"));
            row->flag_L = app.flagOfTeam(code, QStringLiteral("L"));
            row->stageColor = App::colorOfStage(currentGroup);
            const GroupStatistics stats = app.groupStatsOfTeam(code);
            row->mp = stats.value(QStringLiteral("MP"));
            row->mw = stats.value(QStringLiteral("MW"));
            row->md = stats.value(QStringLiteral("MD"));
            row->ml = stats.value(QStringLiteral("ML"));
            row->gf = stats.value(QStringLiteral("GF"));
            row->ga = stats.value(QStringLiteral("GA"));
            row->pt = stats.value(QStringLiteral("PT"));
        }
    }
    if (redraw)
        table.Refresh(false);
}
