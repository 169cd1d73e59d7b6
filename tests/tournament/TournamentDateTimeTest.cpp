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
