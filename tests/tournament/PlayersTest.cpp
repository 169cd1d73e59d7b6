// The texts and roles of squad members.
#include "TournamentFixture.h"

using namespace tournamenttest;

TEST_F(TournamentTest, PlayerTextsForEveryCombination)
{
    struct Case {
        const char* team;
        const char* number;
        bool withNumber;
        bool withFirstName;
        QString expected;
    };
    const Case cases[] = {
        {"CRO", "10", false, false, "MODRIC"},
        {"CRO", "10", false, true, "Luka MODRIC"},
        {"CRO", "10", true, false, "MODRIC (10)"},
        {"CRO", "10", true, true, "Luka MODRIC (10)"},
        {"cro", "10", false, false, "MODRIC"},
        {"BRA", "10", false, true, " NEYMAR"},       // known by one name
        {"BRA", "10", true, true, " NEYMAR (10)"},
        {"ALG", "23", false, false, "M'BOLHI"},      // stored with an entity
        {"CMR", "9", false, true, "Samuel ETO'O"},
        {"BRA", "CO", false, false, "Luiz Felipe SCOLARI"},
        {"BRA", "CO", true, false, "Luiz Felipe SCOLARI"},
        {"BRA", "co", true, true, "Luiz Felipe SCOLARI"},
        {"1A", "CO", true, true, ""},                // a placeholder has no squad
        {"1A", "10", true, true, "? (10)"},
        {"BRA", "30", true, false, "? (30)"},
        {"BRA", "30", false, true, "?"},
        {"BRA", "", true, true, ""},
        {"", "", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.team << " " << c.number << " " << c.withNumber << c.withFirstName);
        EXPECT_EQ(data->playerOfTeam(QString::fromUtf8(c.team), QString::fromUtf8(c.number), c.withNumber,
                      c.withFirstName),
            c.expected);
    }
    EXPECT_EQ(data->teamsPlayers->count(), 32); // unknown teams were not added
    EXPECT_EQ(data->teamsPlayers->child("BRA")->count(), 24);
}

// The squads are those that took part: a player injured before the
// tournament gave his shirt number to the one called up in his place, and
// the results name that player by this number.
TEST_F(TournamentTest, SquadsHoldThePlayersCalledUpForTheInjured)
{
    struct Case {
        const char* team;
        const char* number;
        QString player;
        QString role;
    };
    const Case cases[] = {
        {"GER", "21", "Shkodran MUSTAFI", "DF"}, // for Marco Reus
        {"RUS", "15", "Pavel MOGILEVETS", "MF"}, // for Roman Shirokov
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.team << " " << c.number);
        const QString team = QString::fromUtf8(c.team);
        const QString number = QString::fromUtf8(c.number);
        EXPECT_EQ(data->playerOfTeam(team, number, false, true), c.player);
        EXPECT_EQ(data->playerRoleOfTeam(team, number), c.role);
    }
}

TEST_F(TournamentTest, PlayerRoles)
{
    EXPECT_EQ(data->playerRoleOfTeam(QStringLiteral("BRA"), QStringLiteral("1")), QStringLiteral("GK"));
    EXPECT_EQ(data->playerRoleOfTeam(QStringLiteral("BRA"), QStringLiteral("4")), QStringLiteral("DF"));
    EXPECT_EQ(data->playerRoleOfTeam(QStringLiteral("CRO"), QStringLiteral("10")), QStringLiteral("MF"));
    EXPECT_EQ(data->playerRoleOfTeam(QStringLiteral("BRA"), QStringLiteral("10")), QStringLiteral("FW"));
    EXPECT_EQ(data->playerRoleOfTeam(QStringLiteral("BRA"), QStringLiteral("CO")), QStringLiteral("CO"));
    EXPECT_EQ(data->playerRoleOfTeam(QStringLiteral("BRA"), QStringLiteral("24")), QString());
    EXPECT_EQ(data->playerRoleOfTeam(QStringLiteral("W49"), QStringLiteral("CO")), QString());
}
