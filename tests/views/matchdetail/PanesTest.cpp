// The four panes built for a match: which cells each pane gets and what
// they hold, with and without results data.
#include "MatchDetailFixture.h"

#include "plist/plistDict.h"
#include "resources/artwork/Artwork.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchDetailFormations.h"
#include "views/matchdetail/MatchDetailPage.h"
#include "views/matchdetail/MatchDetailScorers.h"
#include "views/matchdetail/MatchDetailStatistics.h"
#include "views/matchdetail/MatchTextInfoCell.h"

namespace matchdetailtest {
namespace {

using namespace matchdetail;
using namespace xml;

// Casts each cell of a pane to the class the test expects. A cell of another class, or a null one,
// is reported as a failure and left out, so the result can be shorter than the pane. Callers
// therefore assert the size before they index into it.
template <class Cell>
std::vector<std::shared_ptr<Cell>> cellsOf(const DetailTable& table, const QString& pane)
{
    std::vector<std::shared_ptr<Cell>> cells;
    for (const auto& view : table.panel(pane)) {
        auto cell = std::dynamic_pointer_cast<Cell>(view);
        // This has to be an EXPECT: an ASSERT returns without a value, which a function returning
        // a vector cannot do.
        EXPECT_TRUE(cell) << "a cell of another class in " << pane.toStdString();
        if (cell)
            cells.push_back(cell);
    }
    return cells;
}

// Tests set up the results they need, call build(), then read the panes by name. GoogleTest makes
// a new fixture object for each test, so no cells carry over from one test to the next.
class PanesTest : public MatchDetailTest {
protected:
    // Selects the match by its index, the same number that keys the records given to loadResults,
    // and fills the table from the results held at that moment. Results changed later show up only
    // after another build().
    void build(int32_t index)
    {
        app->pref_CurrentDetailMatchIndex = index;
        buildMatchDetailTable(table, data(), app->pref_CurrentDetailMatchIndex);
    }

    // Joins time and text with a bar, so that one list comparison checks the number of rows, their
    // order and both fields. A row without a time starts with the bar, as in "|Match kick off".
    QStringList eventTexts() const
    {
        QStringList texts;
        for (const auto& cell : cellsOf<MatchDetailEvents>(table, QStringLiteral("events")))
            texts << cell->eventTime + QLatin1Char('|') + cell->eventText;
        return texts;
    }

    // Checks that the pane holds one information cell and nothing else. A failed ASSERT leaves
    // only this helper, so the calling test still goes on to its other panes.
    void expectInformationCell(const QString& pane) const
    {
        SCOPED_TRACE(pane.toStdString());
        const auto cells = cellsOf<MatchTextInfoCell>(table, pane);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0]->textInfo, QStringLiteral("Data not yet available."));
        EXPECT_EQ(cells[0]->cellType, 0);
        EXPECT_FALSE(cells[0]->selected);
    }

    DetailTable table;
};

// The scorers pane does not fall back to an information cell like the other three: the coaches are
// shown without results, and only the two scorer texts stay blank.
TEST_F(PanesTest, MatchWithoutResultsGetsScorersAndThreeInformationCells)
{
    // An empty record, then no record at all for the index.
    for (bool withRecord : { true, false }) {
        SCOPED_TRACE(withRecord);
        if (!withRecord)
            app->matchesResults = std::make_shared<plistDict>();
        // The second pass builds into the table that the first one filled, so the sizes of one
        // checked below also show that the old cells are gone.
        build(0);
        const auto scorers = cellsOf<MatchDetailScorers>(table, QStringLiteral("scorers"));
        ASSERT_EQ(scorers.size(), 1u);
        // Qt treats a null and an empty string as equal, so either would pass here.
        EXPECT_EQ(scorers[0]->result1, QString());
        EXPECT_EQ(scorers[0]->result2, QString());
        EXPECT_EQ(scorers[0]->coachLabel, QStringLiteral("Coach"));
        EXPECT_EQ(scorers[0]->coach1, QStringLiteral("Luiz Felipe SCOLARI"));
        EXPECT_FALSE(scorers[0]->coach2.isEmpty());
        expectInformationCell(QStringLiteral("events"));
        expectInformationCell(QStringLiteral("statistics"));
        expectInformationCell(QStringLiteral("formations"));
    }
}

// Checks the four panes against one record, so that the same events can be followed from the
// events list into the scorer texts and the goal counts.
TEST_F(PanesTest, FinishedMatchFillsEveryPane)
{
    loadResults({ { 0, finishedOpeningMatch() } });
    build(0);

    const auto scorers = cellsOf<MatchDetailScorers>(table, QStringLiteral("scorers"));
    ASSERT_EQ(scorers.size(), 1u);
    // Each scorer ends with a line break, the last one too. Side 1 has the name before the minute
    // and side 2 the minute before the name, as mirror images. MARCELO is a side 1 player, but his
    // own goal is listed on side 2.
    EXPECT_EQ(scorers[0]->result1, QStringLiteral("NEYMAR 29'\nNEYMAR 71'\nOSCAR 90'+1\n"));
    EXPECT_EQ(scorers[0]->result2, QStringLiteral("11' MARCELO\n"));

    // The match has ended: the events run in list order.
    const auto player = [this](const char* team, const char* number) {
        return app->playerOfTeam(QLatin1String(team), QLatin1String(number), true, true);
    };
    // Looks a phase's text up by its code, so these rows check which text was chosen and not its
    // wording.
    const auto phaseText = [this](const char* code) {
        return app->getLocalizedString(QStringLiteral("kEventTxt_") + QLatin1String(code));
    };
    // One-name players come without the blank the roster query puts where
    // the first name would be.
    EXPECT_EQ(player("BRA", "10"), QStringLiteral(" NEYMAR (10)"));
    // The rows are not sorted by minute: 29' stands before 27' and 71' before 61', as in the
    // record. Added time follows the minute, as in 90'+1.
    EXPECT_EQ(eventTexts(), QStringList({ QStringLiteral("|Match kick off"),
                                          QStringLiteral("11'|MARCELO (6)"),
                                          QStringLiteral("29'|NEYMAR (10)"),
                                          QStringLiteral("27'|") + player("CRO", "8"),
                                          QStringLiteral("45'|") + phaseText("T1E"),
                                          QStringLiteral("46'|") + phaseText("T2S"),
                                          QStringLiteral("71'|NEYMAR (10)"),
                                          QStringLiteral("61'|Mateo KOVACIC (20)"),
                                          QStringLiteral("61'|Nikica JELAVIC (9)"),
                                          QStringLiteral("90'+1|OSCAR (11)"),
                                          QStringLiteral("90'|") + phaseText("T2E"),
                                          QStringLiteral("90'|Match end") }));

    const auto stats = cellsOf<MatchDetailStatistics>(table, QStringLiteral("statistics"));
    ASSERT_EQ(stats.size(), 15u);
    QStringList rows;
    // Each row becomes "label=team1/team2", so a swapped side or a shifted row shows up in one
    // comparison.
    for (const auto& cell : stats)
        rows << cell->statLabel + QLatin1Char('=') + cell->statTeam1Value + QLatin1Char('/') + cell->statTeam2Value;
    const auto label = [this](const char* key) { return app->getLocalizedString(QLatin1String(key)); };
    // The 3/1 agrees with the scorer texts: three lines for side 1, and one for side 2, which is
    // the own goal. The own-goal row below counts that same goal as 1/0, under the side of the
    // player who scored it.
    EXPECT_EQ(rows[0], label("kStatGoals") + QStringLiteral("=3/1"));
    EXPECT_EQ(rows[1], label("kStatPenalty") + QStringLiteral("=1 [1]/0 [0]"));
    EXPECT_EQ(rows[3], label("kStatAutoGoals") + QStringLiteral("=1/0"));
    EXPECT_EQ(rows[4], label("kStatShots") + QStringLiteral("=17 [9]/9 [3]"));
    EXPECT_EQ(rows[14], label("kStatPossession") + QStringLiteral("=60/40"));
    EXPECT_EQ(stats[4]->statSymbol_S, app->symbolForStatType(QStringLiteral("kStatShots"), QStringLiteral("S")));
    EXPECT_EQ(stats[4]->statSymbol_M, app->symbolForStatType(QStringLiteral("kStatShots"), QStringLiteral("M")));

    // Each cell pairs one player of either team, so eleven cells hold both line-ups. Cell 0 has
    // the two goalkeepers, numbers 12 and 1, and cell 10 a forward of team 1.
    const auto lineUps = cellsOf<MatchDetailFormations>(table, QStringLiteral("formations"));
    ASSERT_EQ(lineUps.size(), 11u);
    EXPECT_EQ(lineUps[0]->team1PlayerId, QStringLiteral("12"));
    EXPECT_EQ(lineUps[0]->team2PlayerId, QStringLiteral("1"));
    EXPECT_EQ(lineUps[0]->team1PlayerName, QStringLiteral("Julio CESAR"));
    EXPECT_EQ(lineUps[0]->team2PlayerName, QStringLiteral("Stipe PLETIKOSA"));
    EXPECT_EQ(lineUps[0]->team1PlayerRoleSymbol_S, app->symbolForPlayerType(QStringLiteral("GK"), QStringLiteral("S")));
    EXPECT_EQ(lineUps[0]->team2PlayerRoleSymbol_M, app->symbolForPlayerType(QStringLiteral("GK"), QStringLiteral("M")));
    // The name comes without the leading blank and without the shirt number that the event rows
    // add.
    EXPECT_EQ(lineUps[10]->team1PlayerName, QStringLiteral("FRED"));
    EXPECT_EQ(lineUps[10]->team1PlayerRoleSymbol_S, app->symbolForPlayerType(QStringLiteral("FW"), QStringLiteral("S")));
}

// Uses the same record as the test above, so the row numbers here can be read off its list of
// event texts.
TEST_F(PanesTest, EventRowsCarryTheirSidesFlagsAndSymbols)
{
    loadResults({ { 0, finishedOpeningMatch() } });
    build(0);
    const auto rows = cellsOf<MatchDetailEvents>(table, QStringLiteral("events"));
    ASSERT_EQ(rows.size(), 12u);

    // A phase: no side, no flag, the phase's symbol.
    EXPECT_FALSE(rows[0]->eventTeamFlag_S);
    EXPECT_FALSE(rows[0]->eventTeamFlag_M);
    EXPECT_EQ(rows[0]->eventSymbol_S, app->symbolForEventType(QStringLiteral("T1S"), QStringLiteral("S")));
    // Side 1 and side 2.
    EXPECT_EQ(rows[2]->eventTeamFlag_S, app->flagOfTeam(QStringLiteral("BRA"), QStringLiteral("S")));
    EXPECT_EQ(rows[2]->eventTeamFlag_M, app->flagOfTeam(QStringLiteral("BRA"), QStringLiteral("M")));
    EXPECT_EQ(rows[2]->eventSymbol_M, app->symbolForEventType(QStringLiteral("GS"), QStringLiteral("M")));
    // Row 3 is the event at 27' by Croatia's number 8. Row 2 before it is the goal at 29' by
    // Brazil's number 10.
    EXPECT_EQ(rows[3]->eventTeamFlag_S, app->flagOfTeam(QStringLiteral("CRO"), QStringLiteral("S")));
    EXPECT_EQ(rows[3]->eventSymbol_S, app->symbolForEventType(QStringLiteral("YC"), QStringLiteral("S")));
    // Holds for phases and player events alike: without a link there is neither a page address nor
    // a detail symbol.
    for (const auto& row : rows) {
        EXPECT_EQ(row->cellType, 0);
        EXPECT_TRUE(row->eventPageURL.isEmpty());
        EXPECT_FALSE(row->eventDetailSymbol_S);
    }
}

// The list must begin with the kick-off phase, or the pane shows the information cell. A list
// holding the end-of-match phase keeps its order, and one without it is turned round so that the
// latest event comes first.
TEST_F(PanesTest, EventOrderFollowsTheEndOfTheMatch)
{
    struct Case {
        const char* name;
        std::string events;
        QStringList texts;
        // When true, the pane must hold just the information cell, and texts is not looked at.
        bool information;
    };
    const QString kickOff = QStringLiteral("|Match kick off");
    // In the first case T1S, 10' and 20' come out as 20', 10', kick-off. In the second, TME is in
    // the list, so kick-off, 10' and 90' stay as they are. The last case shows that both codes are
    // recognised in lower case, while the text is still looked up under the code as written,
    // kEventTxt_t1s.
    const Case cases[] = {
        { "running match: newest first", phase("T1S") + event(1, 10, 0, "10", "GS") + event(2, 20, 0, "4", "YC"),
          { QStringLiteral("20'|Ivan PERISIC (4)"), QStringLiteral("10'|NEYMAR (10)"), kickOff }, false },
        { "ended match: list order", phase("T1S") + event(1, 10, 0, "10", "GS") + phase("TME", 90),
          { kickOff, QStringLiteral("10'|NEYMAR (10)"), QStringLiteral("90'|") + app->getLocalizedString(QStringLiteral("kEventTxt_TME")) },
          false },
        { "kick-off only", phase("T1S"), { kickOff }, false },
        { "no kick-off first", event(1, 10, 0, "10", "GS") + phase("T1S"), {}, true },
        { "empty list", "", {}, true },
        { "kick-off code in other case", phase("t1s") + event(1, 10, 0, "10", "GS") + phase("tme"),
          { QStringLiteral("|") + app->getLocalizedString(QStringLiteral("kEventTxt_t1s")), QStringLiteral("10'|NEYMAR (10)"),
            QStringLiteral("|") + app->getLocalizedString(QStringLiteral("kEventTxt_tme")) },
          false },
    };
    // The cases share one table, so each build must also clear away the rows of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadResults({ { 0, record(c.events) } });
        build(0);
        if (c.information)
            expectInformationCell(QStringLiteral("events"));
        else
            EXPECT_EQ(eventTexts(), c.texts);
    }
}

// Entries that are not dictionaries are passed over without ending the list or leaving a blank
// row.
TEST_F(PanesTest, ListWithEntriesThatAreNoEventsStillBuilds)
{
    const std::string events = phase("T1S") + string("not an event") + event(1, 10, 0, "10", "GS")
        + array(string("x")) + phase("TME", 90);
    loadResults({ { 0, record(events) } });
    build(0);
    // Five entries go in and three rows come out: T1S, the goal at 10' and TME. The goal is
    // therefore row 1, although it is entry 2 of the list.
    EXPECT_EQ(eventTexts().size(), 3);
    // value() gives an empty string when the row is missing, where an index past the end would
    // break the test run.
    EXPECT_EQ(eventTexts().value(1), QStringLiteral("10'|NEYMAR (10)"));
    EXPECT_EQ(table.panel(QStringLiteral("scorers")).size(), 1u);
}

// Calls the two text helpers directly, without building a table, to pin down their limits.
TEST_F(PanesTest, MinuteAndStatisticTexts)
{
    struct Minute {
        int32_t minute;
        int32_t added;
        const char* text;
    };
    // Minute 0 gives no text, even with 3 added minutes. The highest minute shown is 120, so 121
    // gives an empty text. Added minutes appear only when they are not 0: 45 and 2 give 45'+2,
    // while 1 and 0 give 1'.
    const Minute minutes[] = { { 0, 0, "" },       { 0, 3, "" },        { 1, 0, "1'" },       { 45, 2, "45'+2" },
                               { 90, 3, "90'+3" }, { 120, 0, "120'" }, { 121, 0, "" },       { -1, 0, "-1'" },
                               { INT32_MAX, 0, "" } };
    for (const Minute& m : minutes)
        EXPECT_EQ(eventTimeText(m.minute, m.added), QString::fromLatin1(m.text)) << m.minute << "+" << m.added;

    // A missing second number leaves the brackets out, but a second number of 0 keeps them, as in
    // "0 [0]".
    EXPECT_EQ(statisticValueText(3, std::nullopt), QStringLiteral("3"));
    EXPECT_EQ(statisticValueText(12, 5), QStringLiteral("12 [5]"));
    EXPECT_EQ(statisticValueText(0, 0), QStringLiteral("0 [0]"));
    EXPECT_EQ(statisticValueText(-2, std::nullopt), QStringLiteral("-2"));
}

// The record holds the same links in both passes. Only the switch, the last argument of
// loadResults, decides whether they reach the cells.
TEST_F(PanesTest, EventLinksFollowTheServerSwitch)
{
    // The last two arguments of event() are the page link and then the media link. The TME at the
    // end keeps the rows in list order, so rows 1, 2 and 3 are the media, page and plain events.
    const std::string events = phase("T1S") + event(1, 10, 0, "10", "GS", "", "http://media.example/goal.mp4")
        + event(1, 20, 0, "10", "YC", "http://page.example/card", "") + event(2, 30, 0, "4", "GS")
        + phase("TME", 90);
    for (bool on : { false, true }) {
        SCOPED_TRACE(on);
        loadResults({ { 0, record(events) } }, {}, on);
        build(0);
        const auto rows = cellsOf<MatchDetailEvents>(table, QStringLiteral("events"));
        ASSERT_EQ(rows.size(), 5u);
        const auto& media = rows[1];
        const auto& page = rows[2];
        const auto& plain = rows[3];
        EXPECT_EQ(media->eventMediaURL, on ? QStringLiteral("http://media.example/goal.mp4") : QString());
        EXPECT_EQ(media->eventPageURL, QString());
        EXPECT_EQ(page->eventPageURL, on ? QStringLiteral("http://page.example/card") : QString());
        EXPECT_EQ(page->eventMediaURL, QString());
        // The detail symbol marks a link of either kind, and it must be absent when the switch
        // hides the link.
        EXPECT_EQ(bool(media->eventDetailSymbol_S), on);
        EXPECT_EQ(bool(media->eventDetailSymbol_M), on);
        EXPECT_EQ(bool(page->eventDetailSymbol_M), on);
        // An event without a link gets no symbol, even with the switch on.
        EXPECT_FALSE(plain->eventDetailSymbol_S);
        EXPECT_FALSE(plain->eventDetailSymbol_M);
        if (on) {
            EXPECT_EQ(media->eventDetailSymbol_S, icon_event_detail_S());
            EXPECT_EQ(media->eventDetailSymbol_M, icon_event_detail_M());
        }
    }
}

TEST_F(PanesTest, KnockoutEventsUseTheResolvedTeams)
{
    // A round-of-16 match decided on penalties, its sides filled by the results.
    const std::string events = phase("T1S") + event(1, 18, 0, "4", "GS") + event(2, 32, 0, "9", "GS")
        + phase("TEPS") + event(1, 0, 0, "4", "GPPS") + event(2, 0, 0, "9", "PKPS") + event(1, 0, 0, "10", "GPPS")
        + phase("TEPE") + phase("TME", 120);
    // Match 48 names its sides by the placeholders 1A and 2B. The second argument maps them to BRA
    // and CHI, which the flags, players and coach below must follow.
    loadResults({ { 48, record(events) } }, { { "1A", "BRA" }, { "2B", "CHI" } });
    build(48);
    const auto rows = cellsOf<MatchDetailEvents>(table, QStringLiteral("events"));
    // Nine entries give nine rows in list order, as TME is present. Row 2 is the goal of side 2 at
    // 32' and row 4 the first kick of the shoot-out.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[2]->eventTeamFlag_S, app->flagOfTeam(QStringLiteral("CHI"), QStringLiteral("S")));
    EXPECT_EQ(rows[2]->eventText, app->playerOfTeam(QStringLiteral("CHI"), QStringLiteral("9"), true, true));
    // Shoot-out kicks have no minute.
    EXPECT_EQ(rows[4]->eventTime, QString());
    const auto scorers = cellsOf<MatchDetailScorers>(table, QStringLiteral("scorers"));
    ASSERT_EQ(scorers.size(), 1u);
    // Side 1 has three lines: the goal at 18' and its two shoot-out kicks.
    EXPECT_EQ(scorers[0]->result1.count(QLatin1Char('\n')), 3);
    // A scored kick is marked "o" and a missed one "x". The mark takes the place of the minute, so
    // it follows the name on side 1 and precedes it on side 2.
    EXPECT_TRUE(scorers[0]->result1.contains(QStringLiteral(" o\n")));
    EXPECT_TRUE(scorers[0]->result2.startsWith(QStringLiteral("32' ")));
    EXPECT_TRUE(scorers[0]->result2.contains(QStringLiteral("x ")));
    // The coach is looked up like a player, with CO in place of a shirt number.
    EXPECT_EQ(scorers[0]->coach2, app->playerOfTeam(QStringLiteral("CHI"), QStringLiteral("CO"), false, true));
    const auto stats = cellsOf<MatchDetailStatistics>(table, QStringLiteral("statistics"));
    ASSERT_GE(stats.size(), 3u);
    // The first number counts the kicks taken and the one in brackets those scored. Side 1 scored
    // both of its two, and side 2 missed its only one.
    EXPECT_EQ(stats[2]->statTeam1Value, QStringLiteral("2 [2]"));
    EXPECT_EQ(stats[2]->statTeam2Value, QStringLiteral("1 [0]"));
}

TEST_F(PanesTest, PaneWithoutLineUpsOrStatisticsGetsTheInformationCell)
{
    // Events that do not start with the kick-off count for no statistic;
    // line-ups of unequal length are not shown.
    const std::string lineUps =
        entry("F", dict(entry("0", string("1,2,3")) + entry("1", string("1,2")))); // unequal
    // One record covers all three panes: its first entry is a goal and not T1S, and its line-ups
    // have three players against two.
    loadResults({ { 0, record(event(1, 10, 0, "10", "GS"), lineUps) } });
    build(0);
    expectInformationCell(QStringLiteral("events"));
    expectInformationCell(QStringLiteral("statistics"));
    expectInformationCell(QStringLiteral("formations"));
}

TEST_F(PanesTest, RebuildReplacesEveryCell)
{
    loadResults({ { 0, finishedOpeningMatch() } });
    build(0);
    // Copies the list, and with it shares ownership of the old cells. They stay alive through the
    // second build, so a new cell cannot land at an old address and be taken for the same one.
    const auto before = table.panel(QStringLiteral("events"));
    build(0);
    const auto after = table.panel(QStringLiteral("events"));
    EXPECT_EQ(table.subViewsByPanelDictionary.size(), 4u);
    for (const auto& [pane, cells] : table.subViewsByPanelDictionary)
        EXPECT_FALSE(cells.empty()) << pane.toStdString();
    ASSERT_EQ(after.size(), before.size());
    // Compares the pointers, not what the cells hold: the contents are equal, but the objects must
    // be new.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NE(after[i], before[i]);
    // The counts are those of a single build. Cells added to the old ones would give 30 and 22.
    EXPECT_EQ(table.panel(QStringLiteral("statistics")).size(), 15u);
    EXPECT_EQ(table.panel(QStringLiteral("formations")).size(), 11u);
}

} // namespace
} // namespace matchdetailtest
