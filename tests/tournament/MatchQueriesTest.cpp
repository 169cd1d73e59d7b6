// Queries about matches, teams, groups, stages and venues.
#include "TournamentFixture.h"

#include "platform/graphics/Color.h"
#include "tournament/TournamentRecords.h"

#include <QLocale>

using namespace tournamenttest;

namespace {

// Puts questions about teams, stages, venues, groups and kick-offs to the tournament data and
// checks the codes, names and dates that come back. The fixture loads the language and an empty
// set of results before each test, and a test that needs filled knockout slots loads the results
// again. Most queries take a flag that chooses between the raw code and the name from the
// language. Several tests also check that asking changes nothing: node counts, a cursor and later
// answers must stay as they were.
class MatchQueries : public TournamentTest {
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called by hand, and before the
        // loaders that build on it.
        TournamentTest::SetUp();
        loadLanguage();
        loadResults({});
    }
};

} // namespace

TEST_F(MatchQueries, TeamsOfMatchesRawAndNamedWithSlotsResolvedOpenAndMissing)
{
    // Slots 1A and 2B are filled, 2B with a code that no team has, so one load covers both a
    // resolved name and a resolved code without a name.
    loadResults({}, {{"1A", "BRA"}, {"2B", "XYZ"}, {"W49", ""}});
    struct Case {
        int match;
        int side;
        bool raw;
        QString expected;
    };
    // A missing name shows differently by match: in the group match 2 the code gets " (not
    // found)", while the resolved slot of match 48 shows the bare code XYZ. An index outside 0 to
    // 63 gives an empty text.
    const Case cases[] = {
        {0, 1, true, "BRA"},
        {0, 1, false, "Zodada"},
        {0, 3, true, "CRO"},       // any side but 1 is side 2
        {0, 0, false, "Croatia"},
        {1, 1, false, "Mexico"},
        {2, 1, false, "ESP (not found)"}, // the language lacks the name
        {14, 1, true, "BEL"},      // the team, not the venue of the same code
        {14, 1, false, "Belgium"},
        {48, 1, true, "BRA"},      // 1A resolved
        {48, 1, false, "Zodada"},
        {48, 2, true, "XYZ"},      // resolved to a code the language lacks
        {48, 2, false, "XYZ"},
        {49, 1, true, "1C"},       // open slot
        {49, 1, false, "1C"},
        {56, 1, true, "W49 (not found)"}, // missing from TeamsStage2
        {56, 1, false, "W49 (not found)"},
        {62, 2, false, "L62"},
        {64, 1, true, ""},
        {-1, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.match << " side " << c.side << (c.raw ? " raw" : " named"));
        EXPECT_EQ(data->teamOfMatch(c.match, c.side, c.raw), c.expected);
    }
    EXPECT_EQ(data->team1OfMatch(48, true), QStringLiteral("BRA"));
    EXPECT_EQ(data->team2OfMatch(0, false), QStringLiteral("Croatia"));
}

TEST_F(MatchQueries, StagesLettersAndColours)
{
    struct Case {
        int match;
        QString code;
        QString name;
        QString letter;
    };
    const Case cases[] = {
        {0, "G_A_1", "Group A", "A"},
        {47, "G_H_6", "Group H", "H"},
        {2, "G_B_1", "", "B"}, // a stage the language lacks has no name
        {48, "R_8_1", "Round of 16", "8"},
        {56, "R_4_1", "Quarter-finals", "4"},
        {60, "R_2_1", "Semi-finals", "2"},
        {62, "R_1_T", "Match for third place", "T"},
        {63, "R_1_F", "Final", "F"},
        {64, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match);
        EXPECT_EQ(data->stageOfMatch(c.match, true), c.code);
        EXPECT_EQ(data->stageOfMatch(c.match, false), c.name);
        // For group matches the letter is that of the group. For knockout matches it is the
        // round's digit, but the third-place match and the final, which share R_1, give T and F.
        EXPECT_EQ(data->stageLetterOfMatch(c.match), c.letter);
    }
    EXPECT_EQ(Tournament::stageLetterOfStage(QStringLiteral("G_A")), QStringLiteral("A"));
    // R_1 alone cannot tell T from F, so it has no letter.
    EXPECT_EQ(Tournament::stageLetterOfStage(QStringLiteral("R_1")), QString());
    EXPECT_EQ(Tournament::stageLetterOfStage(QStringLiteral("G")), QString());

    using platform::Color;
    // Case and the match number do not matter: g_b_3 gets the colour of group B, and R_8_4 that of
    // its round. R_1 without T or F, and unknown stages, fall back to black.
    const std::pair<QString, Color> colours[] = {
        {"G_A_1", Color(23, 105, 56)}, {"G_A", Color(23, 105, 56)}, {"g_b_3", Color(228, 0, 140)},
        {"G_H", Color(242, 163, 45)}, {"R_8_4", Color(0, 81, 157)}, {"R_4", Color(90, 122, 183)},
        {"R_2_2", Color(142, 159, 205)}, {"R_1_T", Color(142, 142, 142)}, {"R_1_F", Color(250, 186, 0)},
        {"R_1", Color(0, 0, 0)}, {"R_1_X", Color(0, 0, 0)}, {"", Color(0, 0, 0)}, {"G_Z", Color(0, 0, 0)},
    };
    for (const auto& [stage, colour] : colours)
        EXPECT_EQ(Tournament::colorOfStage(stage), colour) << stage.toStdString();
}

TEST_F(MatchQueries, VenuesOfMatchesWithoutChangingTheLanguage)
{
    EXPECT_EQ(data->cityOfMatch(0), QStringLiteral("Sao Paulo"));
    EXPECT_EQ(data->stadiumOfMatch(0), QStringLiteral("Arena de Sao Paulo"));
    EXPECT_EQ(data->cityOfMatch(4), QStringLiteral("Belo Horizonte")); // venue BEL, not the team
    // Counted before the failing lookups below, so a lookup that adds an empty node for NAT would
    // show up as one more.
    const int venues = data->locations->count();
    EXPECT_EQ(data->cityOfMatch(1), QString()); // NAT: not in the language
    EXPECT_EQ(data->stadiumOfMatch(1), QString());
    EXPECT_EQ(data->cityOfMatch(99), QString());
    EXPECT_EQ(data->locations->count(), venues);
}

TEST_F(MatchQueries, GroupsOfTeamsAndTeamsOfGroups)
{
    EXPECT_EQ(data->groupOfTeam(QStringLiteral("KOR"), true), QStringLiteral("G_H"));
    EXPECT_EQ(data->groupOfTeam(QStringLiteral("kor"), true), QStringLiteral("G_H"));
    EXPECT_EQ(data->groupOfTeam(QStringLiteral("KOR"), false), QStringLiteral("Group H"));
    EXPECT_EQ(data->groupOfTeam(QStringLiteral("XYZ"), false), QStringLiteral("group of XYZ (not found)"));

    // A group name the language lacks, asked before and after the stage name
    // of one of its matches: the answer does not depend on what ran before.
    EXPECT_EQ(data->groupOfTeam(QStringLiteral("ESP"), false), QStringLiteral("G_B(name not found)"));
    EXPECT_EQ(data->stageOfMatch(2, false), QString());
    EXPECT_EQ(data->groupOfTeam(QStringLiteral("ESP"), false), QStringLiteral("G_B(name not found)"));

    // The group tables walk the same node: the walk leaves its cursor alone.
    data->groups->MoveFirst();
    data->groups->MoveNext();
    data->groups->MoveNext();
    data->groupOfTeam(QStringLiteral("KOR"), true);
    EXPECT_EQ(data->groups->CurrentKey(), "G_C");
    EXPECT_FALSE(data->groups->eof);

    // The second argument is a place counted from 1. Places 0 and 5 and the unknown group G_Z give
    // an empty code.
    EXPECT_EQ(data->teamOfGroup(QStringLiteral("G_A"), 4, false, true), QStringLiteral("CMR"));
    EXPECT_EQ(data->teamOfGroup(QStringLiteral("G_A"), 4, false, false), QStringLiteral("Cameroon"));
    EXPECT_EQ(data->teamOfGroup(QStringLiteral("G_A"), 2, true, true), QStringLiteral("MEX"));
    EXPECT_EQ(data->teamOfGroup(QStringLiteral("G_A"), 5, false, true), QString());
    // The empty code of place 0 goes through the name lookup, so only the suffix " (not found)" is
    // left.
    EXPECT_EQ(data->teamOfGroup(QStringLiteral("G_A"), 0, false, false), QStringLiteral(" (not found)"));
    EXPECT_EQ(data->teamOfGroup(QStringLiteral("G_Z"), 1, true, true), QString());
    EXPECT_EQ(data->teamOfGroup(QStringLiteral("G_B"), 1, false, false), QStringLiteral("ESP (not found)"));

    EXPECT_EQ(data->teamName(QStringLiteral("BRA")), QStringLiteral("Zodada"));
    EXPECT_EQ(data->teamName(QStringLiteral("civ")), QStringLiteral("C\u00f4te d'Ivoire"));
    EXPECT_EQ(data->teamName(QStringLiteral("XYZ")), QStringLiteral("XYZ (not found)"));
}

TEST_F(MatchQueries, ValuesOfMatchRecords)
{
    EXPECT_EQ(data->dataOfMatch(0, QStringLiteral("Location_ID")).text(), QStringLiteral("SAO"));
    // Keys are found whatever their case, as "stage_id" shows.
    EXPECT_EQ(data->dataOfMatch(0, QStringLiteral("stage_id")).text(), QStringLiteral("G_A_1"));
    EXPECT_TRUE(data->dataOfMatch(0, QStringLiteral("Nothing")).isNothing());
    EXPECT_TRUE(data->dataOfMatch(64, QStringLiteral("Date")).isNothing());
    EXPECT_TRUE(data->dataOfMatch(-1, QStringLiteral("Date")).isNothing());
    // The stored date is in UTC, offset 0; the conversions in the next test start from this value.
    const auto date = data->dataOfMatch(0, QStringLiteral("Date")).date();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->SQLDateTime(), QStringLiteral("2014-06-12 20:00:00"));
    EXPECT_EQ(date->gmtOffset(), 0.0);
    for (int match = 0; match < 64; ++match)
        EXPECT_EQ(data->refereeOfMatch(match), QString());
    // The loop above asked every match for a referee that it lacks. The six values of the first
    // record must still be six.
    EXPECT_EQ(data->matches->index(0)->count(), 6); // reading added nothing
    EXPECT_EQ(data->shortDateWithoutYear(), QString());
}

TEST_F(MatchQueries, KickOffsInTournamentTimeAndInLocalTime)
{
    // The second argument asks for a short date text instead of a date, and the third for local
    // time instead of the tournament's. Here 20:00 UTC becomes 17:00 at offset -3.
    const auto tournament = data->dateOfMatch(0, false, false).date();
    ASSERT_TRUE(tournament);
    EXPECT_EQ(tournament->SQLDateTime(), QStringLiteral("2014-06-12 17:00:00"));
    EXPECT_EQ(tournament->gmtOffset(), -3.0);
    // Kick-off 01:00 UTC on the 15th is still the 14th in the tournament's time.
    EXPECT_EQ(data->dateOfMatch(5, false, false).date()->SQLDateTime(), QStringLiteral("2014-06-14 22:00:00"));
    // The expected text comes from the same default locale, so the check holds whatever the
    // machine's language is.
    EXPECT_EQ(data->dateOfMatch(0, true, false).text(), QLocale().toString(QDate(2014, 6, 12), QLocale::ShortFormat));

    struct Case {
        QByteArray zone;
        QString match0;
        QString match5;
        double offset;
    };
    // The zones move the date both ways. In Darwin 20:00 plus 9.5 hours is 05:30 on the 13th; in
    // Honolulu 01:00 on the 15th less 10 hours is 15:00 on the 14th.
    const Case cases[] = {
        {"UTC", "2014-06-12 20:00:00", "2014-06-15 01:00:00", 0.0},
        {"Pacific/Honolulu", "2014-06-12 10:00:00", "2014-06-14 15:00:00", -10.0},
        {"Australia/Darwin", "2014-06-13 05:30:00", "2014-06-15 10:30:00", 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone.constData());
        LocalZone zone(c.zone);
        const auto local = data->dateOfMatch(0, false, true).date();
        ASSERT_TRUE(local);
        EXPECT_EQ(local->SQLDateTime(), c.match0);
        EXPECT_EQ(local->gmtOffset(), c.offset);
        EXPECT_EQ(data->dateOfMatch(5, false, true).date()->SQLDateTime(), c.match5);
        // The short text must name the local day, which for match 5 in Honolulu is the 14th and
        // not the 15th of UTC.
        EXPECT_EQ(data->dateOfMatch(5, true, true).text(),
            QLocale().toString(data->dateOfMatch(5, false, true).date()->date(), QLocale::ShortFormat));
    }
}

TEST_F(MatchQueries, SummerKickOffsReadInSummerTimeWhateverTheSeasonAtStartUp)
{
    // Without zone data the summer offset cannot be worked out, so the test is skipped instead of
    // failing.
    if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid())
        GTEST_SKIP() << "no time zone data for Europe/Berlin";
    LocalZone zone("Europe/Berlin");
    data->localGMTOffset = 1.0; // started in winter
    const auto local = data->dateOfMatch(0, false, true).date();
    ASSERT_TRUE(local);
    // The offset comes from the date of the kick-off, not from localGMTOffset: 20:00 UTC plus 2
    // hours is 22:00, while the recorded winter offset of 1 would give 21:00.
    EXPECT_EQ(local->SQLDateTime(), QStringLiteral("2014-06-12 22:00:00"));
    EXPECT_EQ(local->gmtOffset(), 2.0);
}
