// Instants seen at a UTC offset.
#include "tournament/TournamentDateTime.h"

#include <gtest/gtest.h>

TEST(TournamentDateTime, FieldsSqlTextAndOtherOffsets)
{
    const auto kickOff = TournamentDateTime::fromSQLDateTime(QStringLiteral("2014-06-15 01:00:00"), 0.0);
    ASSERT_TRUE(kickOff);
    EXPECT_EQ(kickOff->SQLDateTime(), QStringLiteral("2014-06-15 01:00:00"));
    EXPECT_EQ(kickOff->SQLDate(), QStringLiteral("2014-06-15"));

    const TournamentDateTime tournament = kickOff->atOffset(-3.0);
    EXPECT_EQ(tournament.secondsSinceEpoch(), kickOff->secondsSinceEpoch());
    EXPECT_EQ(tournament.gmtOffset(), -3.0);
    EXPECT_EQ(tournament.SQLDateTime(), QStringLiteral("2014-06-14 22:00:00"));
    EXPECT_EQ(tournament.year(), 2014);
    EXPECT_EQ(tournament.month(), 6);
    EXPECT_EQ(tournament.day(), 14);
    EXPECT_EQ(tournament.hour(), 22);
    EXPECT_EQ(tournament.minute(), 0);
    EXPECT_FALSE(tournament == *kickOff); // same instant, other offset
    EXPECT_TRUE(tournament.atOffset(0.0) == *kickOff);

    EXPECT_EQ(kickOff->atOffset(9.5).SQLDateTime(), QStringLiteral("2014-06-15 10:30:00"));
    EXPECT_EQ(kickOff->atOffset(-10).SQLDateTime(), QStringLiteral("2014-06-14 15:00:00"));

    const auto darwin = QTimeZone(QByteArrayLiteral("Australia/Darwin"));
    if (darwin.isValid()) {
        EXPECT_EQ(kickOff->inZone(darwin).gmtOffset(), 9.5);
        EXPECT_EQ(kickOff->inZone(darwin).SQLDateTime(), QStringLiteral("2014-06-15 10:30:00"));
    }
    const auto berlin = QTimeZone(QByteArrayLiteral("Europe/Berlin"));
    if (berlin.isValid()) {
        // Summer time on the match's date, winter time in January.
        EXPECT_EQ(kickOff->inZone(berlin).gmtOffset(), 2.0);
        EXPECT_EQ(TournamentDateTime::fromSQLDateTime(QStringLiteral("2014-01-15 01:00:00"), 0.0)->inZone(berlin).gmtOffset(), 1.0);
    }
}

TEST(TournamentDateTime, TextsThatAreNoDates)
{
    for (const char* text : {"", "2014-13-01 00:00:00", "2014-06-31", "2014-06-12 25:00:00", "12.06.2014", "2014-06-12T20:00:00Z"})
        EXPECT_FALSE(TournamentDateTime::fromSQLDateTime(QString::fromLatin1(text), 0.0)) << text;
    EXPECT_EQ(TournamentDateTime::fromSQLDateTime(QStringLiteral("2014-06-12"), 2.0)->SQLDateTime(),
        QStringLiteral("2014-06-12 00:00:00"));

    const TournamentDateTime invalid;
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(invalid.SQLDateTime(), QString());
    EXPECT_FALSE(invalid.atOffset(1.0).isValid());
    EXPECT_FALSE(invalid.inLocalZone().isValid());
}

// A kick-off's time as the locale writes a short time, hours and minutes
// only, and never with a pattern letter the formatter cannot write (Taiwan's
// format starts with the day period "B", which would show as "B20:00").
TEST(TournamentDateTime, KickOffTimesInTheLocalesOwnForm)
{
    const struct {
        const char* locale;
        QTime time;
        const char* text;
    } cases[] = {
        {"C", QTime(20, 0), "20:00"},          // its short format has seconds
        {"C", QTime(1, 0), "01:00"},
        {"de_DE", QTime(20, 0), "20:00"},
        {"en_US", QTime(20, 0), "8:00 PM"},
        {"fi_FI", QTime(16, 0), "16.00"},
        {"fr_CA", QTime(20, 0), "20 h 00"},     // a quoted letter is text
        {"bg_BG", QTime(20, 0), "20:00 ч."},
        {"ko_KR", QTime(20, 0), "오후 8:00"},
        {"ar_EG", QTime(20, 0), "٨:٠٠ م"},
        {"zh_CN", QTime(20, 0), "20:00"},
        {"zh_TW", QTime(20, 0), "20:00"},
        {"zh_TW", QTime(1, 0), "01:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(kickOffTimeText(QLocale(QString::fromLatin1(c.locale)), c.time), QString::fromUtf8(c.text));
    }
}
