#include "views/calendar/MatchesTableBuilder.h"

#include "platform/graphics/Color.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "tournament/TAK_ComparableItemsSorter.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentDateTime.h"
#include "tournament/TournamentRecords.h"
#include "views/MatchSummary.h"
#include "views/ViewData.h"
#include "views/calendar/MatchRowCell.h"
#include "views/calendar/MatchesSectionHeaderCell.h"

#include <QLocale>

#include <memory>
#include <optional>
#include <utility>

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
std::optional<TournamentDateTime> kickOff(const ViewData& data, int32_t matchIndex)
{
    return data.tournament.dateOfMatch(matchIndex, false, data.localKickOffTimes).date();
}

bool isGreekLetter(QChar c)
{
    return c.unicode() >= 0x0370 && c.unicode() <= 0x03FF;
}

// A team name or a filter as the search compares them.
// - Case-blind comparison pairs i with I only; Turkish pairs i with the
//   dotted capital İ and the dotless ı with I, so both of these count as i:
//   "italya" finds İtalya and "HIRVATİSTAN" finds Hırvatistan, as they do
//   typed without Turkish letters.
// - Greek is written in capitals without its accents: the tonos and the
//   dialytika of a Greek letter do not count, so "ΕΛΛΑΔΑ" (and "ελλαδα")
//   finds Ελλάδα.
// - Letters with marks compare alike however they were composed.
QString searchable(QString text)
{
    text.replace(QChar(0x0130), QLatin1Char('i'));
    text.replace(QChar(0x0131), QLatin1Char('i'));
    text = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        const bool greekAccent = (c.unicode() == 0x0301 || c.unicode() == 0x0308) && !kept.isEmpty() &&
            isGreekLetter(kept.back());
        if (!greekAccent)
            kept.append(c);
    }
    return kept;
}

} // namespace

template <typename SectionOf>
void MatchesTableBuilder::buildInOrder(const ViewData& data, TAK_UI_ScrollViewTable& table,
                                       const TAK_ComparableItemsSorter* order, const QString& filter,
                                       SectionOf sectionOf)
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
        if (!passesFilter(data, match, filter))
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

void MatchesTableBuilder::build(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder,
                                const QString& filter)
{
    if (groupingOrder == ByDate)
        buildByDate(data, table, filter);
    else if (groupingOrder == ByStage)
        buildByStage(data, table, filter);
}

void MatchesTableBuilder::buildByDate(const ViewData& data, TAK_UI_ScrollViewTable& table, const QString& filter)
{
    // Matches share a section when their kick-offs fall on the same calendar
    // day in the chosen zone; matches without a date share one of their own.
    buildInOrder(data, table, data.tournament.byDateIndex.get(), filter, [&data](int32_t match) {
        const std::optional<TournamentDateTime> date = kickOff(data, match);
        return Section{date ? date->date().toString(Qt::ISODate) : QString(), Color::rgb(143, 143, 143)};
    });
}

void MatchesTableBuilder::buildByStage(const ViewData& data, TAK_UI_ScrollViewTable& table, const QString& filter)
{
    // The first three characters of the stage code name the group or round;
    // the match for third place and the final share "R_1". The band takes
    // the colour of the whole stage code of the section's first kept match.
    buildInOrder(data, table, data.tournament.byStageIndex.get(), filter, [&data](int32_t match) {
        const QString stage = data.tournament.stageOfMatch(match, true);
        return Section{stage.left(3), Tournament::colorOfStage(stage)};
    });
}

bool MatchesTableBuilder::passesFilter(const ViewData& data, int32_t matchIndex, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    const Tournament& queries = data.tournament;
    const QString wanted = searchable(filter);
    return searchable(queries.team1OfMatch(matchIndex, false)).contains(wanted, Qt::CaseInsensitive)
        || searchable(queries.team2OfMatch(matchIndex, false)).contains(wanted, Qt::CaseInsensitive);
}

namespace {

// Sets a field of a cell, noting whether it changed.
template <typename T>
void assign(T& field, const T& value, bool& changed)
{
    if (field == value)
        return;
    field = value;
    changed = true;
}

} // namespace

void MatchesTableBuilder::fill(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder,
                               std::vector<int32_t>& changed)
{
    const Tournament& queries = data.tournament;
    const QLocale locale;
    for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
        const auto cell = table.getCellItem(i);
        bool cellChanged = false;
        if (auto* header = dynamic_cast<MatchesSectionHeaderCell*>(cell.get())) {
            const int32_t match = header->tag.toInt();
            QString title;
            if (groupingOrder == ByDate) {
                const std::optional<TournamentDateTime> date = kickOff(data, match);
                title = date ? locale.toString(date->date(), QLocale::LongFormat) : QString();
            } else {
                title = queries.stageOfMatch(match, false);
            }
            assign(header->title, title, cellChanged);
        } else if (auto* row = dynamic_cast<MatchRowCell*>(cell.get())) {
            const MatchSummary match = summaryOfMatch(data, row->matchNumber - 1);
            assign(row->stageColor, match.stageColor, cellChanged);
            assign(row->time, match.kickOffTime, cellChanged);
            assign(row->team1, match.team1, cellChanged);
            assign(row->team2, match.team2, cellChanged);
            assign(row->stage_or_date, groupingOrder == ByDate ? match.stageLetter : match.kickOffMonthDay,
                   cellChanged);
            assign(row->result1, match.result1, cellChanged);
            assign(row->result2, match.result2, cellChanged);
            assign(row->city, match.city, cellChanged);
            assign(row->stadium, match.stadium, cellChanged);
            assign(row->flag1, match.flag1_M, cellChanged);
            assign(row->flag2, match.flag2_M, cellChanged);
            assign(row->flag1_S, match.flag1_S, cellChanged);
            assign(row->flag2_S, match.flag2_S, cellChanged);
            assign(row->flag1_L, match.flag1_L, cellChanged);
            assign(row->flag2_L, match.flag2_L, cellChanged);
        }
        if (cellChanged)
            changed.push_back(i);
    }
}

void MatchesTableBuilder::update(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder,
                                 bool refresh)
{
    std::vector<int32_t> changed;
    fill(data, table, groupingOrder, changed);
    if (refresh)
        table.Refresh(false);
}

void MatchesTableBuilder::updateChanged(const ViewData& data, TAK_UI_ScrollViewTable& table, int32_t groupingOrder)
{
    std::vector<int32_t> changed;
    fill(data, table, groupingOrder, changed);
    for (const int32_t index : changed)
        table.refreshSubView(index);
}
