/*
 * Fills the match detail page for one match: its header, the four panes of its table, the match
 * menu and the state of its buttons. The match index and the pane id kept in the application
 * object are the shared state: showing a match stores the clamped index first, and the header and
 * table builders then read it back instead of taking it as an argument. Cells are filled with
 * finished texts and pictures, so painting them needs no further queries. Controls are passed as
 * pointers, and those that are null are skipped.
 */
#include "views/matchdetail/MatchDetailPage.h"

#include "app/App.h"
#include "platform/Menu.h"
#include "resources/artwork/Artwork.h"
#include "tournament/TournamentDateTime.h"
#include "toolkit/buttons/TAK_UI_BaseButton.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "tournament/TournamentNodes.h"
#include "tournament/TournamentRecords.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchDetailFormations.h"
#include "views/matchdetail/MatchDetailHeaderView.h"
#include "views/matchdetail/MatchDetailScorers.h"
#include "views/matchdetail/MatchDetailStatistics.h"
#include "views/matchdetail/MatchTextInfoCell.h"

#include <QLocale>
#include <QTime>

#include <algorithm>

namespace matchdetail {

using tournament::Node;

namespace {

// An element of the event list that is an event: a dict.
Node eventAt(const Node& events, int32_t position)
{
    // An array element gives null just like a missing one, so callers have a single test for "no
    // event here".
    const Node event = tournament::elementNode(events, position);
    return event && !event->isArray() ? event : nullptr;
}

// A player's name without blanks around it: a player known by one name
// comes with a blank where the first name would be, which would push the
// name out of line with the others.
QString trimmedPlayerName(const QString& text)
{
    return text.trimmed();
}

// Ignores case, so event codes and pane ids match however they are capitalised.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int32_t storedMatchIndex(const App& app)
{
    // The navigation stores only clamped indexes; a value set elsewhere is
    // read clamped so that the queries always get a match.
    return clampMatchIndex(app.pref_CurrentDetailMatchIndex);
}

// Puts the "not yet available" text into the table's current pane, so the caller must have set the
// pane id before.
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
    // Side 0 marks an event of neither team, such as a phase of the match: it gets no flag, and
    // its text is looked up by the event code instead of a player.
    if (side != 0) {
        const QString team = app.teamOfMatch(matchIndex, side, true);
        cell->eventTeamFlag_S = app.flagOfTeam(team, QStringLiteral("S"));
        cell->eventTeamFlag_M = app.flagOfTeam(team, QStringLiteral("M"));
        cell->eventText = trimmedPlayerName(app.playerOfTeam(team, player, true, true));
    } else {
        cell->eventText = app.getLocalizedString(QStringLiteral("kEventTxt_") + code);
    }
    // The server switches the links on and off with every results update.
    if (app.featureEventsDetailURLEnabled()) {
        cell->eventPageURL = pageUrl;
        cell->eventMediaURL = mediaUrl;
        // Either address is enough for the mark. With the links switched off, both addresses and
        // the mark's pictures stay unset, and the row paints no mark.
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
    // Set before the first check, so that the information cell lands in this pane too.
    table.setCurrentPanelId(kPaneIds[1]);
    const Node first = eventAt(events, 0);
    if (tournament::count(events) < 1 || !first
        || !sameText(tournament::stringValue(first, "K"), QStringLiteral("T1S"))) {
        addInformationCell(table, app);
        return;
    }
    // This is the position of the last entry, not the number of entries.
    const int32_t n = tournament::count(events) - 1;
    const bool newestFirst =
        n > 0 && !sameText(tournament::stringValue(eventAt(events, n), "K"), QStringLiteral("TME"));
    // With three entries n is 2: a running match reads positions 2, 1, 0, a finished one 0, 1, 2.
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
        // A statistic without values still gets its row, with label and symbols.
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
    // Both line-ups must be present; with only one, the pane shows the information cell instead of
    // half-filled rows.
    if (!lineUp1 || !lineUp2) {
        addInformationCell(table, app);
        return;
    }
    // The first line-up sets the number of rows. The second is read with value(), which gives an
    // empty id past its end where at() would be out of range.
    for (qsizetype k = 0; k < lineUp1->size(); ++k) {
        const QString id1 = lineUp1->at(k);
        const QString id2 = lineUp2->value(k);
        auto cell = std::make_shared<MatchDetailFormations>();
        cell->team1PlayerId = id1;
        cell->team2PlayerId = id2;
        cell->team1PlayerName = trimmedPlayerName(app.playerOfTeam(code1, id1, false, true));
        cell->team2PlayerName = trimmedPlayerName(app.playerOfTeam(code2, id2, false, true));
        const QString role1 = app.playerRoleOfTeam(code1, id1);
        const QString role2 = app.playerRoleOfTeam(code2, id2);
        cell->team1PlayerRoleSymbol_S = app.symbolForPlayerType(role1, QStringLiteral("S"));
        cell->team1PlayerRoleSymbol_M = app.symbolForPlayerType(role1, QStringLiteral("M"));
        cell->team2PlayerRoleSymbol_S = app.symbolForPlayerType(role2, QStringLiteral("S"));
        cell->team2PlayerRoleSymbol_M = app.symbolForPlayerType(role2, QStringLiteral("M"));
        table.addRow(cell);
    }
}

// Lets callers pass a button that may be null.
void setEnabled(TAK_UI_BaseButton* button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

} // namespace

// Keeps an index within 0 and kLastMatchIndex: -3 becomes 0, and anything beyond the end becomes
// the last match.
int32_t clampMatchIndex(int32_t index)
{
    return std::clamp(index, 0, kLastMatchIndex);
}

// Minute 45 with 2 added gives "45'+2", and minute 30 with none gives "30'". Minute 0 and minutes
// above 120 give an empty text, whatever was added.
QString eventTimeText(int32_t minute, int32_t addedMinutes)
{
    if (minute == 0 || minute > 120)
        return QString();
    QString text = QString::number(minute) + QStringLiteral("'");
    if (addedMinutes != 0)
        text += QStringLiteral("+") + QString::number(addedMinutes);
    return text;
}

// The second value goes in brackets: 7 and 4 give "7 [4]", while 7 alone gives "7". A second value
// of 0 is still shown, because only its presence is tested.
QString statisticValueText(int32_t value, const std::optional<int32_t>& secondValue)
{
    QString text = QString::number(value);
    if (secondValue)
        text += QStringLiteral(" [") + QString::number(*secondValue) + QStringLiteral("]");
    return text;
}

// Fills the header's fields for the stored match without repainting it; the caller refreshes it
// afterwards.
void buildMatchDetailHeader(MatchDetailHeader& header)
{
    App& app = App::instance();
    const int32_t i = storedMatchIndex(app);

    header.matchNumber = i + 1;
    header.stageColor = App::colorOfStage(app.stageOfMatch(i, true));
    // The preference decides whether the kick-off is converted to the local time zone. Without a
    // known kick-off, date and time are both cleared, so nothing remains from the match shown
    // before.
    const std::optional<TournamentDateTime> kickOff =
        app.dateOfMatch(i, false, app.pref_ConvertMatchDateToLocalTimezone).date();
    const QLocale locale;
    header.date = kickOff ? locale.toString(kickOff->date(), QLocale::LongFormat) : QString();
    header.time = kickOff ? kickOffTimeText(locale, kickOff->time()) : QString();
    header.team1 = app.team1OfMatch(i, false);
    header.team2 = app.team2OfMatch(i, false);
    header.stage_or_date = app.stageLetterOfMatch(i);
    const QStringList results = app.stringArrayResultsOfMatch(i, false);
    // value() gives an empty string when the list is too short, so a missing score becomes an
    // empty text.
    header.result1 = results.value(0);
    header.result2 = results.value(1);
    header.city = app.cityOfMatch(i);
    header.stadium = app.stadiumOfMatch(i);

    // The flag true asks for the team codes, which the flag lookup needs; the calls with false
    // above fetch the names to display.
    const QString code1 = app.team1OfMatch(i, true);
    const QString code2 = app.team2OfMatch(i, true);
    header.flag1_M = app.flagOfTeam(code1, QStringLiteral("M"));
    header.flag2_M = app.flagOfTeam(code2, QStringLiteral("M"));
    header.flag1_S = app.flagOfTeam(code1, QStringLiteral("S"));
    header.flag2_S = app.flagOfTeam(code2, QStringLiteral("S"));
    header.flag1_L = app.flagOfTeam(code1, QStringLiteral("L"));
    header.flag2_L = app.flagOfTeam(code2, QStringLiteral("L"));
}

// Rebuilds all four panes, not just the visible one, so switching panes later needs no new data.
// Rows go to whichever pane id was set last, so each section sets its own id before adding any.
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
    // The coach is looked up like a player, under the fixed id "CO" in place of a shirt number.
    scorers->coach1 = trimmedPlayerName(app.playerOfTeam(code1, QStringLiteral("CO"), false, true));
    scorers->coach2 = trimmedPlayerName(app.playerOfTeam(code2, QStringLiteral("CO"), false, true));
    table.setCurrentPanelId(kPaneIds[0]);
    table.addRow(scorers);

    buildEventsPane(table, app, i);
    buildStatisticsPane(table, app, i);
    buildFormationsPane(table, app, i, code1, code2);
}

// The text counts matches from 1 while the tag holds the index from 0: the first item reads "1: "
// followed by the two team codes and has tag 0.
std::shared_ptr<platform::MenuItem> matchesMenu()
{
    App& app = App::instance();
    auto root = std::make_shared<platform::MenuItem>();
    for (int32_t i = 0; i <= kLastMatchIndex; ++i) {
        const QString text = QString::number(i + 1) + QStringLiteral(": ") + app.team1OfMatch(i, true)
            + QStringLiteral(" - ") + app.team2OfMatch(i, true);
        auto item = std::make_shared<platform::MenuItem>(QString(), text);
        item->tag = i;
        root->append(std::move(item));
    }
    return root;
}

// The menu is built anew at each call, so it shows the team codes known at that moment.
void buildMatchesMenu(TAK_UI_BaseButton& menuButton)
{
    menuButton.popupMenu = matchesMenu();
}

// Loads a match into the controls without switching the page or choosing a pane. At index 0 the
// first and previous buttons are disabled, at the last index the next and last buttons.
void buildDetailOfMatch(const MatchDetailControls& controls, int32_t index)
{
    index = clampMatchIndex(index);
    setEnabled(controls.first, index != 0);
    setEnabled(controls.previous, index != 0);
    setEnabled(controls.last, index != kLastMatchIndex);
    setEnabled(controls.next, index != kLastMatchIndex);

    App& app = App::instance();
    // Must be stored before the header and table are built, because both read the match from here;
    // otherwise they would show the previous one.
    app.pref_CurrentDetailMatchIndex = index;
    if (controls.menu)
        controls.menu->setCaption(QString::number(index + 1));
    if (controls.header)
        buildMatchDetailHeader(*controls.header);
    if (controls.table)
        buildMatchDetailTable(*controls.table);
}

// Selects one pane and keeps buttons, stored id and table in step. All buttons are released first,
// so that at most one stays pressed.
void switchDetailPanel(const MatchDetailControls& controls, const QString& id)
{
    for (TAK_UI_BaseButton* button : controls.paneButtons) {
        if (button)
            button->setValue(false);
    }
    // The table files its panes under their own ids: a stored id that
    // differs only in case shows the pane its button shows, and an id of no
    // pane (an older or hand-edited prefs.xml) shows the scorers, which is
    // then what is stored and saved.
    std::size_t pane = 0;
    // The table gets the spelling from kPaneIds, not the one passed in. An id without a match
    // leaves pane at 0, the first entry.
    for (std::size_t k = 0; k < kPaneIds.size(); ++k) {
        if (sameText(id, kPaneIds[k])) {
            pane = k;
            break;
        }
    }
    if (controls.paneButtons[pane])
        controls.paneButtons[pane]->setValue(true);
    App::instance().pref_CurrentDetailPanelId = kPaneIds[pane];
    if (controls.table)
        controls.table->showPanel(kPaneIds[pane], true);
}

// Brings a match fully into view: its data are loaded first, then the page is switched if needed,
// then the stored pane is selected. The header is repainted at the end, since building it only
// sets fields.
void showDetailOfMatch(const MatchDetailControls& controls, int32_t index)
{
    buildDetailOfMatch(controls, index);
    // The page switch (title, toolbar icons, focus) runs only when another
    // page is shown.
    if (!(controls.pageButton && controls.pageButton->value()) && controls.switchPanel)
        controls.switchPanel(QStringLiteral("matchdetail"));
    switchDetailPanel(controls, App::instance().pref_CurrentDetailPanelId);
    if (controls.header)
        controls.header->Refresh(true);
}

} // namespace matchdetail
