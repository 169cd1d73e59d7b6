// The summary of one match that the calendar row, the bracket box and the
// match detail header show, gathered from a real application object with the
// built-in matches data: a match not yet played, one played, one decided on
// penalties, and one whose sides are not yet known.
#include "BracketTestSupport.h"

#include "resources/flags/Flags.h"
#include "tournament/Tournament.h"
#include "views/MatchSummary.h"

#include <QDate>
#include <QLocale>

using namespace brackettest;

TEST_F(BracketTest, MatchSummaryOfPlayedOpenAndUnknownMatches)
{
    struct Case {
        const char* what;
        bool knockoutPlayed; // the results played up to the semi-finals, else the default results
        int match;
        const char *team1, *team2, *result1, *result2;
        const char *code1, *code2; // the flags' team codes; empty for the placeholder flag
        const char *stage, *letter;
        QDate day;           // kick-off in the tournament's time
        const char* time;
    };
    const Case cases[] = {
        {"not played", false, 0, "Zodada", "Croatia", "", "", "BRA", "CRO", "G_A_1", "A", QDate(2014, 6, 12),
         "17:00"},
        {"played", true, 49, "Colombia", "Uruguay", "2", "0", "COL", "URU", "R_8_2", "8", QDate(2014, 6, 28),
         "17:00"},
        {"on penalties", true, 48, "Zodada", "Chile", "1(3)", "1(2)", "BRA", "CHI", "R_8_1", "8",
         QDate(2014, 6, 28), "13:00"},
        {"sides unknown", false, 63, "W61", "W62", "", "", "", "", "R_1_F", "F", QDate(2014, 7, 13), "16:00"},
    };
    app->pref_ConvertMatchDateToLocalTimezone = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.knockoutPlayed)
            loadResults(playedUpToTheSemiFinals());
        else
            app->resetResultsData();
        const MatchSummary s = summaryOfMatch(data(), c.match);

        EXPECT_EQ(s.matchIndex, c.match);
        EXPECT_EQ(s.matchNumber, c.match + 1);
        EXPECT_EQ(app->tournament().stageOfMatch(c.match, true), QLatin1String(c.stage));
        EXPECT_EQ(s.stageColor, Tournament::colorOfStage(QLatin1String(c.stage)));
        EXPECT_EQ(s.stageLetter, QLatin1String(c.letter));
        EXPECT_EQ(s.team1, QString::fromUtf8(c.team1));
        EXPECT_EQ(s.team2, QString::fromUtf8(c.team2));
        EXPECT_EQ(s.result1, QLatin1String(c.result1));
        EXPECT_EQ(s.result2, QLatin1String(c.result2));

        // The tests' C locale shows hours and minutes.
        EXPECT_EQ(s.kickOffTime, QLatin1String(c.time));
        EXPECT_EQ(s.kickOffShortDate, QLocale().toString(c.day, QLocale::ShortFormat));
        EXPECT_EQ(s.kickOffLongDate, QLocale().toString(c.day, QLocale::LongFormat));
        EXPECT_EQ(s.kickOffMonthDay, QStringLiteral("%1/%2").arg(c.day.month()).arg(c.day.day()));
        EXPECT_FALSE(s.city.isEmpty());
        EXPECT_FALSE(s.stadium.isEmpty());

        // Each side's flag in the three sizes: the team's own, or the
        // placeholder flag while the side is not known.
        const platform::PicturePtr flags1[] = {s.flag1_S, s.flag1_M, s.flag1_L};
        const platform::PicturePtr flags2[] = {s.flag2_S, s.flag2_M, s.flag2_L};
        const platform::PicturePtr unknown[] = {unknown_flag_S(), unknown_flag_M(), unknown_flag_L()};
        const char* sizes[] = {"S", "M", "L"};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(sizes[k]);
            ASSERT_TRUE(flags1[k] && flags2[k]);
            if (*c.code1) {
                EXPECT_EQ(flags1[k], app->flagOfTeam(QLatin1String(c.code1), QLatin1String(sizes[k])));
                EXPECT_EQ(flags2[k], app->flagOfTeam(QLatin1String(c.code2), QLatin1String(sizes[k])));
                EXPECT_NE(flags1[k], unknown[k]);
            } else {
                EXPECT_EQ(flags1[k], unknown[k]);
                EXPECT_EQ(flags2[k], unknown[k]);
            }
        }
    }
}
