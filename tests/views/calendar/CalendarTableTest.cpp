// Building and filling the match calendar: the cells, their order and keys,
// the team filter, the time zones, and the texts, colours and flags of the
// fill.
#include "TablesTestSupport.h"

#include "platform/graphics/Color.h"
#include "resources/artwork/Artwork.h"
#include "resources/flags/Flags.h"
#include "views/calendar/MatchRowCell.h"
#include "views/calendar/MatchesSectionHeaderCell.h"
#include "views/calendar/MatchesTableBuilder.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <vector>

using namespace tablestest;

namespace {

// The built-in schedule, read from its readable source.
struct ScheduledMatch {
    int index = 0;
    QString stage;
    QDateTime kickOff; // UTC
};

std::vector<ScheduledMatch> schedule()
{
    QFile file(QString::fromStdString((testsupport::sourceDir() / "data/matches/schedule.tsv").string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<ScheduledMatch> matches;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (line.startsWith('#') || fields.size() < 3 || fields[0] == "index")
            continue;
        ScheduledMatch match;
        match.index = fields[0].toInt();
        match.stage = QString::fromLatin1(fields[1]);
        match.kickOff = QDateTime::fromString(QString::fromLatin1(fields[2]), Qt::ISODate);
        matches.push_back(match);
    }
    EXPECT_EQ(matches.size(), 64u);
    return matches;
}

const QString kGrey = QStringLiteral("143,143,143");

QString colourText(const platform::Color& c)
{
    return QStringLiteral("%1,%2,%3").arg(c.red).arg(c.green).arg(c.blue);
}

// The calendar expected by date at a UTC offset (hours), without filter.
QStringList expectedByDate(int offsetHours)
{
    std::vector<ScheduledMatch> matches = schedule();
    std::stable_sort(matches.begin(), matches.end(), [](const ScheduledMatch& a, const ScheduledMatch& b) {
        return a.kickOff != b.kickOff ? a.kickOff < b.kickOff : a.stage < b.stage;
    });
    QStringList lines{QStringLiteral("spacer")};
    QDate lastDay;
    for (const ScheduledMatch& match : matches) {
        const QDate day = match.kickOff.toOffsetFromUtc(offsetHours * 3600).date();
        if (day != lastDay)
            lines << QStringLiteral("header %1 %2").arg(match.index).arg(kGrey);
        lastDay = day;
        lines << QStringLiteral("row %1").arg(match.index);
    }
    lines << QStringLiteral("spacer");
    return lines;
}

// The calendar expected by stage, without filter: groups, round of 16,
// quarter-finals, semi-finals, then third place and final in one section.
QStringList expectedByStage()
{
    std::vector<ScheduledMatch> matches = schedule();
    const auto rank = [](const QString& stage) {
        static const QStringList order{QStringLiteral("G_"), QStringLiteral("R_8"), QStringLiteral("R_4"),
                                       QStringLiteral("R_2"), QStringLiteral("R_1_T"), QStringLiteral("R_1_F")};
        for (int i = 0; i < order.size(); ++i) {
            if (stage.startsWith(order[i]))
                return i;
        }
        return 99;
    };
    std::stable_sort(matches.begin(), matches.end(), [&](const ScheduledMatch& a, const ScheduledMatch& b) {
        return rank(a.stage) != rank(b.stage) ? rank(a.stage) < rank(b.stage) : a.stage < b.stage;
    });
    QStringList lines{QStringLiteral("spacer")};
    QString lastKey;
    for (const ScheduledMatch& match : matches) {
        if (match.stage.left(3) != lastKey)
            lines << QStringLiteral("header %1 %2").arg(match.index).arg(colourText(App::colorOfStage(match.stage)));
        lastKey = match.stage.left(3);
        lines << QStringLiteral("row %1").arg(match.index);
    }
    lines << QStringLiteral("spacer");
    return lines;
}

qsizetype countOf(const QStringList& lines, const QString& prefix)
{
    return std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(prefix); });
}

class CalendarTable : public TablesTest {
protected:
    MatchRowCell& rowOf(int match)
    {
        for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
            auto* row = dynamic_cast<MatchRowCell*>(table.getCellItem(i).get());
            if (row && row->tag.toInt() == match)
                return *row;
        }
        throw std::runtime_error("no row of match " + std::to_string(match));
    }
    MatchesSectionHeaderCell& headerAt(int position)
    {
        auto* header = dynamic_cast<MatchesSectionHeaderCell*>(table.getCellItem(position).get());
        if (!header)
            throw std::runtime_error("no header at " + std::to_string(position));
        return *header;
    }
    // The rows the search keeps for the filter, by stage.
    QStringList rowsOf(const QString& filter)
    {
        MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, filter);
        return describeTable(table).filter(QStringLiteral("row"));
    }

    CountingTable table;
};

} // namespace

TEST_F(CalendarTable, ByStageWithoutFilterHoldsTwelveSectionsInStageOrder)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, QString());
    const QStringList lines = describeTable(table);
    EXPECT_EQ(lines, expectedByStage());
    EXPECT_EQ(lines.size(), 78);
    EXPECT_EQ(countOf(lines, QStringLiteral("header")), 12);
    // One spacer object at both ends.
    EXPECT_EQ(table.getCellItem(0), table.getCellItem(77));
    // The last section holds the match for third place and the final, in the
    // third-place match's colour.
    EXPECT_EQ(lines.mid(74), (QStringList{QStringLiteral("header 62 142,142,142"), QStringLiteral("row 62"),
                                          QStringLiteral("row 63"), QStringLiteral("spacer")}));
    // A build neither lays out nor repaints.
    EXPECT_EQ(table.refreshes, 0);
}

TEST_F(CalendarTable, ByDateSectionsFollowTheChosenZone)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
    QStringList lines = describeTable(table);
    EXPECT_EQ(lines, expectedByDate(-3));
    EXPECT_EQ(lines.size(), 91);
    EXPECT_EQ(countOf(lines, QStringLiteral("header")), 25);

    // Local time at +5 hours spreads the schedule over 27 days.
    {
        LocalZone zone("Asia/Karachi");
        app->pref_ConvertMatchDateToLocalTimezone = true;
        MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
        lines = describeTable(table);
        EXPECT_EQ(lines, expectedByDate(5));
        EXPECT_EQ(countOf(lines, QStringLiteral("header")), 27);
    }

    // Match 3 kicks off at 22:00 UTC: 19:00 on its day in the tournament's
    // time, past midnight at +2, where it opens the next day's section.
    const auto sectionOf = [&](int match) {
        const QStringList cells = describeTable(table);
        QString header;
        for (const QString& line : cells) {
            if (line.startsWith(QStringLiteral("header")))
                header = line.section(QLatin1Char(' '), 1, 1);
            if (line == QStringLiteral("row %1").arg(match))
                return header;
        }
        return QString();
    };
    app->pref_ConvertMatchDateToLocalTimezone = false;
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
    EXPECT_EQ(sectionOf(3), QStringLiteral("1"));
    {
        LocalZone zone("Europe/Berlin");
        app->pref_ConvertMatchDateToLocalTimezone = true;
        MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
        EXPECT_EQ(sectionOf(3), QStringLiteral("3"));
        EXPECT_EQ(sectionOf(4), QStringLiteral("3"));
        EXPECT_EQ(describeTable(table), expectedByDate(2));
    }
}

TEST_F(CalendarTable, FilterKeepsMatchesByEitherTeamNameIgnoringCase)
{
    const QString groupA = colourText(App::colorOfStage(QStringLiteral("G_A")));
    const QString groupH = colourText(App::colorOfStage(QStringLiteral("G_H")));
    struct Case {
        int order;
        QString filter;
        QStringList cells;
    };
    const std::vector<Case> cases{
        // Lower case finds the capitalised name of either side.
        {MatchesTableBuilder::ByDate, QStringLiteral("zOD"),
         {"spacer", "header 0 " + kGrey, "row 0", "header 16 " + kGrey, "row 16", "header 32 " + kGrey, "row 32",
          "spacer"}},
        {MatchesTableBuilder::ByStage, QStringLiteral("zodada"),
         {"spacer", "header 0 " + groupA, "row 0", "row 16", "row 32", "spacer"}},
        // Inside a name, not only at its start.
        {MatchesTableBuilder::ByStage, QStringLiteral("ussia"),
         {"spacer", "header 15 " + groupH, "row 15", "row 30", "row 47", "spacer"}},
        // The day's first match (1) is hidden: the header carries the first kept one.
        {MatchesTableBuilder::ByDate, QStringLiteral("Spain"),
         {"spacer", "header 2 " + kGrey, "row 2", "header 18 " + kGrey, "row 18", "header 34 " + kGrey, "row 34",
          "spacer"}},
        // Undecided knockout sides are searched as their placeholders: the
        // last section takes the colour of its first kept match.
        {MatchesTableBuilder::ByStage, QStringLiteral("61"),
         {"spacer", "header 62 142,142,142", "row 62", "row 63", "spacer"}},
        {MatchesTableBuilder::ByStage, QStringLiteral("w61"), {"spacer", "header 63 250,186,0", "row 63", "spacer"}},
        // Venues, stages and dates are not searched.
        {MatchesTableBuilder::ByDate, QStringLiteral("Sao Paulo"), {"spacer", "spacer"}},
        {MatchesTableBuilder::ByStage, QStringLiteral("Group"), {"spacer", "spacer"}},
    };
    for (const Case& c : cases) {
        MatchesTableBuilder::build(data(), table, c.order, c.filter);
        EXPECT_EQ(describeTable(table), c.cells) << c.filter.toStdString();
    }
    // Without a kept match the one spacer stands at both positions, and the
    // fill changes nothing.
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QStringLiteral("xyz"));
    ASSERT_EQ(table.getCellItemCount(), 2);
    EXPECT_EQ(table.getCellItem(0), table.getCellItem(1));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, false);
    EXPECT_EQ(describeTable(table), (QStringList{"spacer", "spacer"}));
}

// Turkish pairs the dotted i with İ and the dotless ı with I: a name
// typed in either case, with or without the Turkish letters, finds the team
// as its English name finds it in English.
TEST_F(CalendarTable, FilterFindsTurkishNamesWithEitherI)
{
    const QStringList italy = rowsOf(QStringLiteral("Italy"));
    const QStringList spain = rowsOf(QStringLiteral("Spain"));
    const QStringList croatia = rowsOf(QStringLiteral("Croatia"));
    const QStringList chile = rowsOf(QStringLiteral("Chile"));
    ASSERT_EQ(italy.size(), 3);
    ASSERT_EQ(croatia.size(), 3);

    app->loadLocalizationData(QStringLiteral("tr"));
    struct Case {
        QString filter;
        QStringList rows;
    };
    const std::vector<Case> cases{
        // İtalya, İspanya: the capital İ by its lower case i, and itself.
        {QStringLiteral("italya"), italy},
        {QStringLiteral("ITALYA"), italy},
        {QString::fromUtf8("İtalya"), italy},
        {QString::fromUtf8("İTALYA"), italy},
        {QStringLiteral("ispan"), spain},
        // Hırvatistan: the dotless ı by its capital I, and by a plain i.
        {QString::fromUtf8("HIRVATİSTAN"), croatia},
        {QString::fromUtf8("hırvat"), croatia},
        {QStringLiteral("hirvat"), croatia},
        // Şili all in capitals.
        {QString::fromUtf8("ŞİLİ"), chile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(c.filter), c.rows) << c.filter.toStdString();
}

// Greek capitals carry no accents: a name typed in capitals, or without its
// accents, finds the team as its own spelling does; and a letter typed with
// its mark apart (decomposed) finds the same as the composed letter.
TEST_F(CalendarTable, FilterFindsGreekNamesWrittenWithoutAccents)
{
    const QStringList greece = rowsOf(QStringLiteral("Greece"));
    const QStringList italy = rowsOf(QStringLiteral("Italy"));
    const QStringList ivoryCoast = rowsOf(QStringLiteral("Ivoire"));
    ASSERT_EQ(greece.size(), 3);
    ASSERT_EQ(italy.size(), 3);
    ASSERT_EQ(ivoryCoast.size(), 3);

    app->loadLocalizationData(QStringLiteral("el"));
    const std::vector<std::pair<QString, QStringList>> cases{
        {QString::fromUtf8("Ελλάδα"), greece},
        {QString::fromUtf8("ΕΛΛΑΔΑ"), greece},
        {QString::fromUtf8("ελλαδα"), greece},
        {QString::fromUtf8("ΙΤΑΛΙΑ"), italy},
        {QString::fromUtf8("ΑΚΤΗ ΕΛΕΦΑΝΤΟΣΤΟΥ"), ivoryCoast},
        {QString::fromUtf8("Ελλα\u0301δα"), greece},
    };
    for (const auto& [filter, rows] : cases)
        EXPECT_EQ(rowsOf(filter), rows) << filter.toStdString();
    // A Latin letter keeps its mark: "é" is not "e".
    app->loadLocalizationData(QStringLiteral("fr"));
    const QStringList algeria = rowsOf(QString::fromUtf8("Algérie"));
    ASSERT_EQ(algeria.size(), 3);
    EXPECT_EQ(rowsOf(QString::fromUtf8("Alge\u0301rie")), algeria);
    EXPECT_TRUE(rowsOf(QStringLiteral("Algerie")).isEmpty());
}

TEST_F(CalendarTable, OtherGroupingOrdersLeaveTheTableAndFillByStage)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QStringLiteral("Zodada"));
    const QStringList before = describeTable(table);
    MatchesTableBuilder::build(data(), table, 7, QString());
    EXPECT_EQ(describeTable(table), before);

    MatchesTableBuilder::update(data(), table, 7, false);
    EXPECT_EQ(headerAt(1).title, QStringLiteral("Group A"));
    EXPECT_EQ(rowOf(16).stage_or_date, QStringLiteral("6/17"));
}

TEST_F(CalendarTable, FillByDateGivesTextsColoursFlagsAndScores)
{
    using namespace xml;
    // 3-1 in match 0; in match 48 1-1 and 4-3 on penalties; match 1 under way at 0-0.
    setResults({{0, record(event(1, 10, "GS") + event(2, 20, "GS") + event(1, 30, "GP") + event(2, 40, "GA"))},
                {48, record(event(1, 10, "GS") + event(2, 80, "GS") + event(1, 121, "GPPS") + event(1, 121, "GPPS")
                            + event(1, 121, "GPPS") + event(1, 121, "GPPS") + event(2, 121, "GPPS")
                            + event(2, 121, "GPPS") + event(2, 121, "GPPS"))},
                {1, record("")}});
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
    EXPECT_EQ(rowOf(0).team1, QString()) << "a build leaves the texts to the fill";
    EXPECT_EQ(headerAt(1).title, QString());

    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, false);
    EXPECT_EQ(table.refreshes, 0);
    EXPECT_EQ(headerAt(1).title, QStringLiteral("Thursday, 12 June 2014"));
    EXPECT_EQ(headerAt(1).matchNumber, QString());
    EXPECT_EQ(headerAt(1).bgColor, platform::Color::rgb(143, 143, 143));

    const MatchRowCell& opening = rowOf(0);
    EXPECT_EQ(opening.matchNumber, 1);
    EXPECT_EQ(opening.stageColor, platform::Color::rgb(23, 105, 56));
    EXPECT_EQ(opening.time, QStringLiteral("17:00"));
    EXPECT_EQ(opening.team1, QStringLiteral("Zodada"));
    EXPECT_EQ(opening.team2, QStringLiteral("Croatia"));
    EXPECT_EQ(opening.stage_or_date, QStringLiteral("A"));
    EXPECT_EQ(opening.result1, QStringLiteral("3"));
    EXPECT_EQ(opening.result2, QStringLiteral("1"));
    EXPECT_EQ(opening.city, QStringLiteral("Sao Paulo"));
    EXPECT_EQ(opening.stadium, QStringLiteral("Arena de Sao Paulo"));
    EXPECT_EQ(opening.flag1, BRA_M());
    EXPECT_EQ(opening.flag2, CRO_M());
    EXPECT_EQ(opening.flag1_S, BRA_S());
    EXPECT_EQ(opening.flag2_S, CRO_S());
    EXPECT_EQ(opening.flag1_L, BRA_L());
    EXPECT_EQ(opening.flag2_L, CRO_L());
    ASSERT_NE(opening.flag1, nullptr);

    const MatchRowCell& started = rowOf(1);
    EXPECT_EQ(started.result1, QStringLiteral("0"));
    EXPECT_EQ(started.result2, QStringLiteral("0"));
    EXPECT_EQ(rowOf(2).result1, QString());

    const MatchRowCell& knockout = rowOf(48);
    EXPECT_EQ(knockout.stageColor, platform::Color::rgb(0, 81, 157));
    EXPECT_EQ(knockout.stage_or_date, QStringLiteral("8"));
    EXPECT_EQ(knockout.team1, QStringLiteral("1A"));
    EXPECT_EQ(knockout.result1, QStringLiteral("1(4)"));
    EXPECT_EQ(knockout.result2, QStringLiteral("1(3)"));
    EXPECT_EQ(knockout.flag1, unknown_flag_M());
    EXPECT_EQ(knockout.flag2_L, unknown_flag_L());
    EXPECT_EQ(rowOf(62).stage_or_date, QStringLiteral("T"));
    EXPECT_EQ(rowOf(63).stage_or_date, QStringLiteral("F"));

    // The spacer at both ends is left as it was.
    EXPECT_EQ(describeTable(table).first(), QStringLiteral("spacer"));
    EXPECT_EQ(describeTable(table).last(), QStringLiteral("spacer"));

    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, true);
    EXPECT_EQ(table.refreshes, 1);
}

TEST_F(CalendarTable, FillByStageShowsStageNamesAndMonthSlashDay)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, QStringLiteral("61"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, true);
    EXPECT_EQ(table.refreshes, 1);
    EXPECT_EQ(headerAt(1).title, QStringLiteral("Third Place"));
    EXPECT_EQ(rowOf(62).stage_or_date, QStringLiteral("7/12"));
    EXPECT_EQ(rowOf(63).stage_or_date, QStringLiteral("7/13"));
    EXPECT_EQ(rowOf(63).stageColor, platform::Color::rgb(250, 186, 0));
    EXPECT_EQ(rowOf(63).team2, QStringLiteral("W62"));

    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, QStringLiteral("W61"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, false);
    EXPECT_EQ(headerAt(1).title, QStringLiteral("Final"));

    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, QString());
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, false);
    EXPECT_EQ(headerAt(1).title, QStringLiteral("Group A"));
    EXPECT_EQ(rowOf(0).stage_or_date, QStringLiteral("6/12"));
    EXPECT_EQ(rowOf(56).stage_or_date, QStringLiteral("7/4"));
}

TEST_F(CalendarTable, FillFollowsTheTimeZoneAndTheLanguage)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QStringLiteral("Zodada"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, false);
    EXPECT_EQ(rowOf(0).time, QStringLiteral("17:00"));

    // An update without a build refills the same cells.
    {
        LocalZone zone("Europe/Berlin");
        app->pref_ConvertMatchDateToLocalTimezone = true;
        MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, false);
        EXPECT_EQ(rowOf(0).time, QStringLiteral("22:00"));
        // Match 5 kicks off at 01:00 UTC on 15 June: the 14th in the
        // tournament's time, the 15th at +2.
        MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, QStringLiteral("Japan"));
        MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, false);
        EXPECT_EQ(rowOf(5).stage_or_date, QStringLiteral("6/15"));
        EXPECT_EQ(rowOf(5).time, QStringLiteral("03:00"));
    }
    app->pref_ConvertMatchDateToLocalTimezone = false;
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, false);
    EXPECT_EQ(rowOf(5).stage_or_date, QStringLiteral("6/14"));
    EXPECT_EQ(rowOf(5).time, QStringLiteral("22:00"));

    app->loadLocalizationData(QStringLiteral("de"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, false);
    EXPECT_EQ(rowOf(5).team2, QStringLiteral("Japan"));
    EXPECT_EQ(headerAt(1).title, QStringLiteral("Gruppe C"));
}

TEST_F(CalendarTable, DatesAndTimesFollowTheUsersLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QStringLiteral("Zodada"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, false);
    const QString title = headerAt(1).title;
    const QString time = rowOf(0).time;
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByStage, QStringLiteral("Zodada"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByStage, false);
    const QString monthDay = rowOf(0).stage_or_date;
    QLocale::setDefault(previous);
    EXPECT_EQ(title, QStringLiteral("Donnerstag, 12. Juni 2014"));
    EXPECT_EQ(time, QStringLiteral("17:00"));
    // Month and day stay month "/" day whatever the locale.
    EXPECT_EQ(monthDay, QStringLiteral("6/12"));
}

TEST_F(CalendarTable, RebuildReplacesCellsAndTheirSelection)
{
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
    const auto first = table.getCellItem(2);
    first->selected = true;
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QString());
    EXPECT_NE(table.getCellItem(2), first);
    EXPECT_FALSE(table.getCellItem(2)->selected);
    EXPECT_EQ(table.getCellItemCount(), 91);
}
