#include "views/calendar/MatchesTableBuilder.h"

#include "app/App.h"
#include "platform/Color.h"
#include "tournament/TournamentDateTime.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "tournament/TAK_ComparableItemsSorter.h"
#include "tournament/TournamentRecords.h"
#include "views/calendar/MatchRowCell.h"
#include "views/calendar/MatchesSectionHeaderCell.h"

#include <QLocale>

#include <memory>
#include <optional>

using platform::Color;

namespace {

// The section a match belongs to: the key that it shares with the other
// matches of its section, and the band colour of a header it opens.
struct Section {
    QString key;
    Color color;
};

// The kick-off of a match in the zone the user chose; none for a match
// without a date.
std::optional<TournamentDateTime> kickOff(int32_t matchIndex)
{
    App& app = App::instance();
    return app.dateOfMatch(matchIndex, false, app.pref_ConvertMatchDateToLocalTimezone).date();
}

} // namespace

template <typename SectionOf>
void MatchesTableBuilder::buildInOrder(TAK_UI_ScrollViewTable& table, const TAK_ComparableItemsSorter* order,
                                       const QString& filter, SectionOf sectionOf)
{
    table.empty(false);
    auto spacer = std::make_shared<TAK_UI_TableCellView>();
    spacer->setHeight(SpacerHeight);
    table.addItem(spacer);

    // No key yet: the first kept match always opens a section.
    std::optional<QString> lastKey;
    const int32_t count = order ? order->getItemCount() : 0;
    for (int32_t position = 0; position < count; ++position) {
        const auto item = order->getItem(position);
        if (!item)
            continue;
        const int32_t match = item->preSortingIndex;
        if (!passesFilter(match, filter))
            continue;
        const Section section = sectionOf(match);
        if (!lastKey || *lastKey != section.key) {
            auto header = std::make_shared<MatchesSectionHeaderCell>();
            header->tag = match;
            header->bgColor = section.color;
            table.addSection(header);
            lastKey = section.key;
        }
        auto row = std::make_shared<MatchRowCell>();
        row->tag = match;
        row->matchNumber = match + 1;
        table.addRow(row);
    }
    table.addItem(spacer);
}

void MatchesTableBuilder::build(TAK_UI_ScrollViewTable& table, int32_t groupingOrder, const QString& filter)
{
    if (groupingOrder == ByDate)
        buildByDate(table, filter);
    else if (groupingOrder == ByStage)
        buildByStage(table, filter);
}

void MatchesTableBuilder::buildByDate(TAK_UI_ScrollViewTable& table, const QString& filter)
{
    // Matches share a section when their kick-offs fall on the same calendar
    // day in the chosen zone; matches without a date share one of their own.
    buildInOrder(table, App::instance().byDateIndex.get(), filter, [](int32_t match) {
        const std::optional<TournamentDateTime> date = kickOff(match);
        return Section{date ? date->date().toString(Qt::ISODate) : QString(), Color::rgb(143, 143, 143)};
    });
}

void MatchesTableBuilder::buildByStage(TAK_UI_ScrollViewTable& table, const QString& filter)
{
    // The first three characters of the stage code name the group or round;
    // the match for third place and the final share "R_1". The band takes
    // the colour of the whole stage code of the section's first kept match.
    buildInOrder(table, App::instance().byStageIndex.get(), filter, [](int32_t match) {
        const QString stage = App::instance().stageOfMatch(match, true);
        return Section{stage.left(3), App::colorOfStage(stage)};
    });
}

bool MatchesTableBuilder::passesFilter(int32_t matchIndex, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    App& app = App::instance();
    return app.team1OfMatch(matchIndex, false).contains(filter, Qt::CaseInsensitive)
        || app.team2OfMatch(matchIndex, false).contains(filter, Qt::CaseInsensitive);
}

void MatchesTableBuilder::update(TAK_UI_ScrollViewTable& table, int32_t groupingOrder, bool refresh)
{
    App& app = App::instance();
    const QLocale locale;
    for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
        const auto cell = table.getCellItem(i);
        if (auto* header = dynamic_cast<MatchesSectionHeaderCell*>(cell.get())) {
            const int32_t match = header->tag.toInt();
            if (groupingOrder == ByDate) {
                const std::optional<TournamentDateTime> date = kickOff(match);
                header->title = date ? locale.toString(date->date(), QLocale::LongFormat) : QString();
            } else {
                header->title = app.stageOfMatch(match, false);
            }
        } else if (auto* row = dynamic_cast<MatchRowCell*>(cell.get())) {
            const int32_t match = row->matchNumber - 1;
            const QString code1 = app.team1OfMatch(match, true);
            const QString code2 = app.team2OfMatch(match, true);
            const std::optional<TournamentDateTime> date = kickOff(match);
            row->stageColor = App::colorOfStage(app.stageOfMatch(match, true));
            row->time = date ? kickOffTimeText(locale, date->time()) : QString();
            row->team1 = app.team1OfMatch(match, false);
            row->team2 = app.team2OfMatch(match, false);
            if (groupingOrder == ByDate)
                row->stage_or_date = app.stageLetterOfMatch(match);
            else
                row->stage_or_date =
                    date ? QStringLiteral("%1/%2").arg(date->month()).arg(date->day()) : QString();
            const QStringList results = app.stringArrayResultsOfMatch(match, false);
            row->result1 = results.value(0);
            row->result2 = results.value(1);
            row->city = app.cityOfMatch(match);
            row->stadium = app.stadiumOfMatch(match);
            row->flag1 = app.flagOfTeam(code1, QStringLiteral("M"));
            row->flag2 = app.flagOfTeam(code2, QStringLiteral("M"));
            row->flag1_S = app.flagOfTeam(code1, QStringLiteral("S"));
            row->flag2_S = app.flagOfTeam(code2, QStringLiteral("S"));
            row->flag1_L = app.flagOfTeam(code1, QStringLiteral("L"));
            row->flag2_L = app.flagOfTeam(code2, QStringLiteral("L"));
        }
    }
    if (refresh)
        table.Refresh(false);
}
