// The match detail page's four panes (scorers, events, statistics,
// formations) for the stored match, and the texts of their rows.
#include "views/matchdetail/MatchDetailPage.h"

#include "localization/Localization.h"
#include "resources/artwork/Artwork.h"
#include "resources/flags/FlagLookup.h"
#include "resources/symbols/SymbolLookup.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "tournament/Tournament.h"
#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"
#include "views/ViewData.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchDetailFormations.h"
#include "views/matchdetail/MatchDetailScorers.h"
#include "views/matchdetail/MatchDetailStatistics.h"
#include "views/matchdetail/MatchTextInfoCell.h"

namespace matchdetail {

using tournament::Node;
using tournament::sameText;

namespace {

// An element of the event list that is an event: a dict.
Node eventAt(const Node& events, int32_t position)
{
    const Node event = tournament::elementNode(events, position);
    // An array or a missing element gives null, so callers need only one test before they read the
    // event's fields.
    return event && !event->isArray() ? event : nullptr;
}

// A name without its outer blanks: a player known by one name comes with a
// blank where the first name would be, which would push the name out of
// line with the others.
QString trimmedName(const QString& name)
{
    return name.trimmed();
}

// Adds the "not yet available" row to the pane that is current, so the caller must have set the
// panel id before.
void addInformationCell(TAK_UI_ScrollViewMultiPanelTable& table, const ViewData& data)
{
    auto cell = std::make_shared<MatchTextInfoCell>();
    cell->textInfo = data.localization.getLocalizedString(QStringLiteral("kDataNotYetAvailable"));
    table.addRow(cell);
}

// One event row; false when the list holds no event (a dict) at position.
bool addEventRow(TAK_UI_ScrollViewMultiPanelTable& table, const ViewData& data, int32_t matchIndex,
                 const Node& events, int32_t position)
{
    const Node event = eventAt(events, position);
    if (!event)
        return false;
    const int32_t minute = tournament::integerValue(event, "M");
    const int32_t added = tournament::integerValue(event, "ME");
    const int32_t side = tournament::integerValue(event, "T");
    const QString code = tournament::stringValue(event, "K");
    const QString player = tournament::stringValue(event, "P");
    const QString pageUrl = tournament::stringValue(event, "PU");
    const QString mediaUrl = tournament::stringValue(event, "MU");

    auto cell = std::make_shared<MatchDetailEvents>();
    cell->eventTime = eventTimeText(minute, added);
    cell->eventSymbol_S = symbols::symbolForEventType(code, QStringLiteral("S"));
    cell->eventSymbol_M = symbols::symbolForEventType(code, QStringLiteral("M"));
    // Side 0 marks an event of neither team, such as the kick-off. It gets no flags, and its text
    // comes from the event code instead of a player.
    if (side != 0) {
        // The side is turned into a team code once, and the flags and the player lookup all use
        // that code, so they cannot name different teams.
        const QString team = data.tournament.teamOfMatch(matchIndex, side, true);
        cell->eventTeamFlag_S = flags::flagOfTeam(team, QStringLiteral("S"));
        cell->eventTeamFlag_M = flags::flagOfTeam(team, QStringLiteral("M"));
        cell->eventText = trimmedName(data.tournament.playerOfTeam(team, player, true, true));
    } else {
        // The code completes the text key: "T1S" looks up "kEventTxt_T1S". A new event code
        // therefore needs a localized string under such a key.
        cell->eventText = data.localization.getLocalizedString(QStringLiteral("kEventTxt_") + code);
    }
    // The server switches the links on and off with every results update.
    if (data.eventDetailPages) {
        // With the detail pages switched off, the links and the symbol keep their initial state,
        // and the row itself is still added.
        cell->eventPageURL = pageUrl;
        cell->eventMediaURL = mediaUrl;
        // One link of the two is enough for the symbol.
        if (!pageUrl.isEmpty() || !mediaUrl.isEmpty()) {
            cell->eventDetailSymbol_S =
                TAK_UI_Module::chooseImageByScreenDPI(icon_event_detail_S(), icon_event_detail_S2x());
            cell->eventDetailSymbol_M =
                TAK_UI_Module::chooseImageByScreenDPI(icon_event_detail_M(), icon_event_detail_M2x());
        }
    }
    table.addRow(cell);
    return true;
}

// The events pane: rows only for a list that starts with the kick-off.
// While the match runs (its last event is not the end of the match) the
// newest event comes first.
void buildEventsPane(TAK_UI_ScrollViewMultiPanelTable& table, const ViewData& data, int32_t matchIndex)
{
    const Node events = data.tournament.eventsOfMatch(matchIndex);
    // addRow takes no pane id, so the pane must be made current before a row is added, the
    // information row included.
    table.setCurrentPanelId(kPaneIds[1]);
    const Node first = eventAt(events, 0);
    // Without the kick-off as its first entry the list is not shown at all, even if later entries
    // are valid events. The pane then holds just the information row.
    if (tournament::count(events) < 1 || !first
        || !sameText(tournament::stringValue(first, "K"), QStringLiteral("T1S"))) {
        addInformationCell(table, data);
        return;
    }
    // n is the last position, not the count. The check above guarantees at least one entry, so n
    // is 0 or more.
    const int32_t n = tournament::count(events) - 1;
    // With the kick-off alone (n is 0) both orders are the same, so the last event is looked at
    // only from two entries on.
    const bool newestFirst =
        n > 0 && !sameText(tournament::stringValue(eventAt(events, n), "K"), QStringLiteral("TME"));
    // For five entries n is 4: newest first reads positions 4, 3, 2, 1, 0, otherwise 0 to 4. The
    // result of addEventRow is not needed, as a skipped entry simply adds no row.
    for (int32_t r = 0; r <= n; ++r) {
        // Entries of the list that are no event are left out.
        addEventRow(table, data, matchIndex, events, newestFirst ? n - r : r);
    }
}

void buildStatisticsPane(TAK_UI_ScrollViewMultiPanelTable& table, const ViewData& data, int32_t matchIndex)
{
    table.setCurrentPanelId(kPaneIds[2]);
    const MatchStatistics statistics = data.tournament.statsOfMatch(matchIndex);
    if (statistics.isEmpty()) {
        addInformationCell(table, data);
        return;
    }
    // The rows keep the order in which the record lists its entries.
    for (const auto& [key, values] : statistics.entries()) {
        auto cell = std::make_shared<MatchDetailStatistics>();
        // An entry without values still gets its row, with label and symbol but both value texts
        // left blank.
        if (values) {
            cell->statTeam1Value = statisticValueText(values->team1_v1, values->team1_v2);
            cell->statTeam2Value = statisticValueText(values->team2_v1, values->team2_v2);
        }
        // The entry's key serves both as the localization key of the label and as the key of the
        // symbol lookup.
        cell->statLabel = data.localization.getLocalizedString(key);
        cell->statSymbol_S = symbols::symbolForStatType(key, QStringLiteral("S"));
        cell->statSymbol_M = symbols::symbolForStatType(key, QStringLiteral("M"));
        table.addRow(cell);
    }
}

// Pairs the two line-ups row by row: row k holds the k-th player of each team. The team codes come
// from the caller, which has already looked them up for the coaches.
void buildFormationsPane(TAK_UI_ScrollViewMultiPanelTable& table, const ViewData& data, int32_t matchIndex,
                         const QString& code1, const QString& code2)
{
    table.setCurrentPanelId(kPaneIds[3]);
    const FormationsRecord formations = data.tournament.formationsOfMatch(matchIndex);
    const std::optional<QStringList>& lineUp1 = formations.lineUp(0);
    const std::optional<QStringList>& lineUp2 = formations.lineUp(1);
    // Both line-ups must be there. With one alone the pane shows the information row rather than a
    // half-filled table.
    if (!lineUp1 || !lineUp2) {
        addInformationCell(table, data);
        return;
    }
    // The first line-up sets the number of rows.
    for (qsizetype k = 0; k < lineUp1->size(); ++k) {
        const QString id1 = lineUp1->at(k);
        // value() gives an empty id when the second line-up has no entry at k, where at() would be
        // out of range.
        const QString id2 = lineUp2->value(k);
        auto cell = std::make_shared<MatchDetailFormations>();
        cell->team1PlayerId = id1;
        cell->team2PlayerId = id2;
        cell->team1PlayerName = trimmedName(data.tournament.playerOfTeam(code1, id1, false, true));
        cell->team2PlayerName = trimmedName(data.tournament.playerOfTeam(code2, id2, false, true));
        // The role is looked up by team code and player id, and picks the symbol in both sizes.
        const QString role1 = data.tournament.playerRoleOfTeam(code1, id1);
        const QString role2 = data.tournament.playerRoleOfTeam(code2, id2);
        cell->team1PlayerRoleSymbol_S = symbols::symbolForPlayerType(role1, QStringLiteral("S"));
        cell->team1PlayerRoleSymbol_M = symbols::symbolForPlayerType(role1, QStringLiteral("M"));
        cell->team2PlayerRoleSymbol_S = symbols::symbolForPlayerType(role2, QStringLiteral("S"));
        cell->team2PlayerRoleSymbol_M = symbols::symbolForPlayerType(role2, QStringLiteral("M"));
        table.addRow(cell);
    }
}

} // namespace

QString eventTimeText(int32_t minute, int32_t addedMinutes)
{
    // Minute 120 is still shown and 121 gives no text. The added minutes are dropped too, so no
    // lone "+3" can appear.
    if (minute == 0 || minute > 120)
        return QString();
    QString text = QString::number(minute) + QStringLiteral("'");
    // Added minutes follow the minute mark: 90 and 3 give "90'+3", while 45 and 0 give "45'".
    if (addedMinutes != 0)
        text += QStringLiteral("+") + QString::number(addedMinutes);
    return text;
}

QString statisticValueText(int32_t value, const std::optional<int32_t>& secondValue)
{
    QString text = QString::number(value);
    // A second value of 0 is still shown, as "3 [0]", because the test is for presence and not for
    // the number.
    if (secondValue)
        text += QStringLiteral(" [") + QString::number(*secondValue) + QStringLiteral("]");
    return text;
}

void buildMatchDetailTable(TAK_UI_ScrollViewMultiPanelTable& table, const ViewData& data, int32_t matchIndex)
{
    // The pane builders below get the clamped index and do not clamp again.
    const int32_t i = clampMatchIndex(matchIndex);
    // The old rows must go first, or those of the previous match would stay above the new ones.
    table.empty(false);

    auto scorers = std::make_shared<MatchDetailScorers>();
    const QStringList scorerLists = data.tournament.stringArrayResultsOfMatch(i, true);
    // value() gives an empty text for a list that is missing, so the scorers pane has its one row
    // even before there is a result.
    scorers->result1 = scorerLists.value(0);
    scorers->result2 = scorerLists.value(1);
    const QString code1 = data.tournament.team1OfMatch(i, true);
    const QString code2 = data.tournament.team2OfMatch(i, true);
    scorers->coachLabel = data.localization.getLocalizedString(QStringLiteral("kCoachLabel"));
    // The coach is looked up like a player, under the id "CO".
    scorers->coach1 = trimmedName(data.tournament.playerOfTeam(code1, QStringLiteral("CO"), false, true));
    scorers->coach2 = trimmedName(data.tournament.playerOfTeam(code2, QStringLiteral("CO"), false, true));
    table.setCurrentPanelId(kPaneIds[0]);
    table.addRow(scorers);

    buildEventsPane(table, data, i);
    buildStatisticsPane(table, data, i);
    buildFormationsPane(table, data, i, code1, code2);
}

} // namespace matchdetail
