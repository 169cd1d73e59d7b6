// The kick-off texts when dates and times have a locale of their own
// (LC_TIME apart from LANG), here the C locale under a German one: the texts
// follow the time category, and kick-offs show hours and minutes although
// the C locale's short time format carries seconds.
#include "TablesTestSupport.h"
#include "TestEnvironment.h"

#include "views/MatchSummary.h"
#include "views/calendar/MatchRowCell.h"
#include "views/calendar/MatchesSectionHeaderCell.h"
#include "views/calendar/MatchesTableBuilder.h"

#include <QLocale>

using namespace tablestest;

namespace {

// Set before the application object reads the system locale, in place of
// the tests' LC_ALL.
[[maybe_unused]] const bool environment = testsupport::declareTestEnvironment("LC_ALL=")
    && testsupport::declareTestEnvironment("LANG=de_DE.UTF-8")
    && testsupport::declareTestEnvironment("LC_TIME=C.UTF-8");

class CalendarTimeCategory : public TablesTest {};

} // namespace

TEST_F(CalendarTimeCategory, KickOffsShowHoursAndMinutesInTheTimeCategorysLocale)
{
    const QLocale system;
    ASSERT_EQ(system.language(), QLocale::German);
    ASSERT_EQ(system.timeFormat(QLocale::ShortFormat), QStringLiteral("HH:mm:ss"));

    CountingTable table;
    MatchesTableBuilder::build(data(), table, MatchesTableBuilder::ByDate, QStringLiteral("Zodada"));
    MatchesTableBuilder::update(data(), table, MatchesTableBuilder::ByDate, false);
    const auto* header = dynamic_cast<MatchesSectionHeaderCell*>(table.getCellItem(1).get());
    const auto* row = dynamic_cast<MatchRowCell*>(table.getCellItem(2).get());
    ASSERT_TRUE(header && row);
    EXPECT_EQ(header->title, QStringLiteral("Thursday, 12 June 2014"));
    EXPECT_EQ(row->time, QStringLiteral("17:00"));

    // The bracket's boxes and the match detail's header show the same texts.
    const MatchSummary final = summaryOfMatch(data(), 63);
    EXPECT_EQ(final.kickOffTime, QStringLiteral("16:00"));
    EXPECT_EQ(final.kickOffLongDate, QStringLiteral("Sunday, 13 July 2014"));
    EXPECT_EQ(final.kickOffShortDate, QStringLiteral("13 Jul 2014"));
}
