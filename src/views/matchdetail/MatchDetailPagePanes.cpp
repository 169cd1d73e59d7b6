// The match detail page's four panes (scorers, events, statistics,
// formations) for the stored match, and the texts of their rows.
#include "views/matchdetail/MatchDetailPage.h"

#include "app/App.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"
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
    return event && !event->isArray() ? event : nullptr;
}

// A name without its outer blanks: a player known by one name comes with a
// blank where the first name would be, which would push the name out of
// line with the others.
QString trimmedName(const QString& name)
{
    return name.trimmed();
}

void addInformationCell(TAK_UI_ScrollViewMultiPanelTable& table, App& app)
{
    auto cell = std::make_shared<MatchTextInfoCell>();
    cell->textInfo = app.getLocalizedString(QStringLiteral("kDataNotYetAvailable"));
    table.addRow(cell);
}

// One event row; false when the list holds no event (a dict) at position.
bool addEventRow(TAK_UI_ScrollViewMultiPanelTable& table, App& app, int32_t matchIndex, const Node& events,
                 int32_t position)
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
    cell->eventSymbol_S = app.symbolForEventType(code, QStringLiteral("S"));
    cell->eventSymbol_M = app.symbolForEventType(code, QStringLiteral("M"));
    if (side != 0) {
        const QString team = app.teamOfMatch(matchIndex, side, true);
        cell->eventTeamFlag_S = app.flagOfTeam(team, QStringLiteral("S"));
        cell->eventTeamFlag_M = app.flagOfTeam(team, QStringLiteral("M"));
        cell->eventText = trimmedName(app.playerOfTeam(team, player, true, true));
    } else {
        cell->eventText = app.getLocalizedString(QStringLiteral("kEventTxt_") + code);
    }
    // The server switches the links on and off with every results update.
    if (app.featureEventsDetailURLEnabled()) {
        cell->eventPageURL = pageUrl;
        cell->eventMediaURL = mediaUrl;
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
void buildEventsPane(TAK_UI_ScrollViewMultiPanelTable& table, App& app, int32_t matchIndex)
{
    const Node events = app.eventsOfMatch(matchIndex);
    table.setCurrentPanelId(kPaneIds[1]);
    const Node first = eventAt(events, 0);
    if (tournament::count(events) < 1 || !first
        || !sameText(tournament::stringValue(first, "K"), QStringLiteral("T1S"))) {
        addInformationCell(table, app);
        return;
    }
    const int32_t n = tournament::count(events) - 1;
    const bool newestFirst =
        n > 0 && !sameText(tournament::stringValue(eventAt(events, n), "K"), QStringLiteral("TME"));
    for (int32_t r = 0; r <= n; ++r) {
        // Entries of the list that are no event are left out.
        addEventRow(table, app, matchIndex, events, newestFirst ? n - r : r);
    }
}

void buildStatisticsPane(TAK_UI_ScrollViewMultiPanelTable& table, App& app, int32_t matchIndex)
{
    table.setCurrentPanelId(kPaneIds[2]);
    const MatchStatistics statistics = app.statsOfMatch(matchIndex);
    if (statistics.isEmpty()) {
        addInformationCell(table, app);
        return;
    }
    for (const auto& [key, values] : statistics.entries()) {
        auto cell = std::make_shared<MatchDetailStatistics>();
        if (values) {
            cell->statTeam1Value = statisticValueText(values->team1_v1, values->team1_v2);
            cell->statTeam2Value = statisticValueText(values->team2_v1, values->team2_v2);
        }
        cell->statLabel = app.getLocalizedString(key);
        cell->statSymbol_S = app.symbolForStatType(key, QStringLiteral("S"));
        cell->statSymbol_M = app.symbolForStatType(key, QStringLiteral("M"));
        table.addRow(cell);
    }
}

void buildFormationsPane(TAK_UI_ScrollViewMultiPanelTable& table, App& app, int32_t matchIndex, const QString& code1,
                         const QString& code2)
{
    table.setCurrentPanelId(kPaneIds[3]);
    const FormationsRecord formations = app.formationsOfMatch(matchIndex);
    const std::optional<QStringList>& lineUp1 = formations.lineUp(0);
    const std::optional<QStringList>& lineUp2 = formations.lineUp(1);
    if (!lineUp1 || !lineUp2) {
        addInformationCell(table, app);
        return;
    }
    for (qsizetype k = 0; k < lineUp1->size(); ++k) {
        const QString id1 = lineUp1->at(k);
        const QString id2 = lineUp2->value(k);
        auto cell = std::make_shared<MatchDetailFormations>();
        cell->team1PlayerId = id1;
        cell->team2PlayerId = id2;
        cell->team1PlayerName = trimmedName(app.playerOfTeam(code1, id1, false, true));
        cell->team2PlayerName = trimmedName(app.playerOfTeam(code2, id2, false, true));
        const QString role1 = app.playerRoleOfTeam(code1, id1);
        const QString role2 = app.playerRoleOfTeam(code2, id2);
        cell->team1PlayerRoleSymbol_S = app.symbolForPlayerType(role1, QStringLiteral("S"));
        cell->team1PlayerRoleSymbol_M = app.symbolForPlayerType(role1, QStringLiteral("M"));
        cell->team2PlayerRoleSymbol_S = app.symbolForPlayerType(role2, QStringLiteral("S"));
        cell->team2PlayerRoleSymbol_M = app.symbolForPlayerType(role2, QStringLiteral("M"));
        table.addRow(cell);
    }
}

} // namespace

QString eventTimeText(int32_t minute, int32_t addedMinutes)
{
    if (minute == 0 || minute > 120)
        return QString();
    QString text = QString::number(minute) + QStringLiteral("'");
    if (addedMinutes != 0)
        text += QStringLiteral("+") + QString::number(addedMinutes);
    return text;
}

QString statisticValueText(int32_t value, const std::optional<int32_t>& secondValue)
{
    QString text = QString::number(value);
    if (secondValue)
        text += QStringLiteral(" [") + QString::number(*secondValue) + QStringLiteral("]");
    return text;
}

void buildMatchDetailTable(TAK_UI_ScrollViewMultiPanelTable& table)
{
    App& app = App::instance();
    const int32_t i = storedMatchIndex(app);
    table.empty(false);

    auto scorers = std::make_shared<MatchDetailScorers>();
    const QStringList scorerLists = app.stringArrayResultsOfMatch(i, true);
    scorers->result1 = scorerLists.value(0);
    scorers->result2 = scorerLists.value(1);
    const QString code1 = app.team1OfMatch(i, true);
    const QString code2 = app.team2OfMatch(i, true);
    scorers->coachLabel = app.getLocalizedString(QStringLiteral("kCoachLabel"));
    scorers->coach1 = trimmedName(app.playerOfTeam(code1, QStringLiteral("CO"), false, true));
    scorers->coach2 = trimmedName(app.playerOfTeam(code2, QStringLiteral("CO"), false, true));
    table.setCurrentPanelId(kPaneIds[0]);
    table.addRow(scorers);

    buildEventsPane(table, app, i);
    buildStatisticsPane(table, app, i);
    buildFormationsPane(table, app, i, code1, code2);
}

} // namespace matchdetail
