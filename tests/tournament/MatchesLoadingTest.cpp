// Loading the built-in matches data through the transient file, and what the
// queries answer when the load fails.
#include "TournamentFixture.h"

#include "platform/windows/Dialogs.h"
#include "tournament/TAK_ComparableItemsSorter.h"
#include "tournament/TournamentRecords.h"

namespace fs = std::filesystem;
using namespace tournamenttest;

namespace {

// Collects the texts of message boxes while it lives. The observer holds a pointer to this object,
// so the destructor must remove it before the list goes away. It sets the observer to null and
// does not restore an earlier one, so two of these must not overlap.
class MessageBoxes {
public:
    MessageBoxes() { platform::setMessageBoxObserver([this](const QString& text) { shown << text; }); }
    ~MessageBoxes() { platform::setMessageBoxObserver(nullptr); }
    QStringList shown;
};

} // namespace

// The fixture's SetUp has already done the load, so this test only looks at what it left behind.
TEST_F(TournamentTest, LoadsTheThreeTreesAndDeletesTheTransientFile)
{
    EXPECT_FALSE(fs::exists(folder / "matches.xml"));
    EXPECT_FALSE(data->MatchesData.isEmpty());
    // The trees are dereferenced from here on, so a null one has to end the test.
    ASSERT_TRUE(data->matches && data->groups && data->teamsPlayers);
    EXPECT_EQ(data->matches->count(), 64);
    ASSERT_EQ(data->groups->count(), 8);
    data->groups->MoveFirst();
    EXPECT_EQ(data->groups->CurrentKey(), "G_A");
    data->groups->MoveLast();
    EXPECT_EQ(data->groups->CurrentKey(), "G_H");
    ASSERT_EQ(data->teamsPlayers->count(), 32);
    // Walks with the dict's own cursor: MoveFirst, then MoveNext until eof. Each squad has 23
    // shirts and CO, which makes 24.
    for (data->teamsPlayers->MoveFirst(); !data->teamsPlayers->eof; data->teamsPlayers->MoveNext())
        EXPECT_EQ(data->teamsPlayers->child(data->teamsPlayers->CurrentKey())->count(), 24)
            << data->teamsPlayers->CurrentKey();
}

TEST_F(TournamentTest, LeftoverTransientFileIsReplacedReadAndDeleted)
{
    testsupport::writeFile(folder / "matches.xml", "left over from a crashed run\n");
    // Dropping the tree that SetUp loaded means the count of 64 below can only come from the
    // second load.
    data->matches.reset();
    // Created just before the load, so that it records the messages of this load alone.
    MessageBoxes boxes;
    data->loadMatchesData(matchesFile());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(data->matches->count(), 64);
    EXPECT_FALSE(fs::exists(folder / "matches.xml"));
}

TEST_F(TournamentTest, ADataFolderThatTakesNoFileStillGivesTheMatchesFromMemory)
{
    // A data folder that is not there, and none at all (no transient file).
    const fs::path unusable[] = {folder / "missing" / "folder" / "matches.xml", fs::path()};
    for (const fs::path& transientFile : unusable) {
        SCOPED_TRACE(transientFile.string());
        // Each round starts without matches, so the second path cannot pass on the result of the
        // first.
        data->matches.reset();
        MessageBoxes boxes;
        data->loadMatchesData(transientFile);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(data->matches->count(), 64);
        EXPECT_EQ(data->groups->count(), 8);
        EXPECT_EQ(data->teamsPlayers->count(), 32);
    }
    // The load must fall back to memory without creating the folders it did not find.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(TournamentTest, EmptyTreesAnswerEveryQueryEmpty)
{
    {
        // Despite its name this is the fixture's loaded object, whose three trees are swapped for
        // empty ones below.
        Tournament& fresh = *data;
        // What the trees hold when the matches data cannot be parsed.
        fresh.matches = std::make_shared<plistDict>();
        fresh.groups = std::make_shared<plistDict>();
        fresh.teamsPlayers = std::make_shared<plistDict>();

        // Must follow the swap, as the indexes would otherwise still describe the 64 matches
        // loaded by SetUp.
        fresh.buildIndexes();
        // Empty trees still have to give index objects, just without items.
        ASSERT_TRUE(fresh.byDateIndex && fresh.byStageIndex);
        EXPECT_EQ(fresh.byDateIndex->getItemCount(), 0);
        EXPECT_EQ(fresh.byStageIndex->getItemCount(), 0);

        // The first group match, the first match after the group stage and the final, so that both
        // kinds of match are asked for.
        for (int match : {0, 48, 63}) {
            EXPECT_TRUE(fresh.dataOfMatch(match, QStringLiteral("Date")).isNothing());
            EXPECT_TRUE(fresh.dateOfMatch(match, false, true).isNothing());
            EXPECT_EQ(fresh.dateOfMatch(match, true, true).text(), QString());
            EXPECT_EQ(fresh.team1OfMatch(match, false), QString());
            EXPECT_EQ(fresh.stageOfMatch(match, false), QString());
            EXPECT_EQ(fresh.stageLetterOfMatch(match), QString());
            EXPECT_EQ(fresh.cityOfMatch(match), QString());
            EXPECT_EQ(fresh.stringResultsOfMatch(match, 1, false), QString());
            EXPECT_TRUE(fresh.statsOfMatch(match).isEmpty());
            EXPECT_FALSE(fresh.formationsOfMatch(match).hasLineUps());
            EXPECT_TRUE(fresh.eventsOfMatch(match) == nullptr);
        }
        // Not every answer is an empty text: a group that is asked for by name and an unknown
        // player with a number have visible replacements.
        EXPECT_EQ(fresh.groupOfTeam(QStringLiteral("BRA"), true), QStringLiteral("group of BRA (not found)"));
        EXPECT_EQ(fresh.groupStatsOfTeam(QStringLiteral("BRA")).value(QStringLiteral("MP")), 0);
        EXPECT_EQ(fresh.groupStatsOfTeam(QString()).value(QStringLiteral("MP")), 0);
        EXPECT_EQ(fresh.playerOfTeam(QStringLiteral("BRA"), QStringLiteral("10"), true, true), QStringLiteral("? (10)"));
        EXPECT_EQ(fresh.teamOfGroup(QStringLiteral("G_A"), 1, false, true), QString());
    }
}
