// The results store on a real application object: the built-in default,
// results.xml, the reset and the download files.
#include "UpdateTestSupport.h"

#include "plist/plistDict.h"

using namespace updatetest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class ResultsStore : public AppFixture {};

std::string customResults()
{
    return resultsWithGlobals("<key>FileType</key>\n<string>custom</string>\n");
}

} // namespace

TEST_F(ResultsStore, FirstStartWritesTheDefaultAndLoadsIt)
{
    start();
    EXPECT_EQ(readFile(results()), defaultResultsData());
    EXPECT_EQ(QByteArray::fromBase64(app->ResultsData.toLatin1()).toStdString(), defaultResultsData());
    ASSERT_TRUE(app->globals && app->standing && app->teamStage2 && app->matchesResults);
    EXPECT_EQ(app->globals->GetString("FileType"), "zarvo2014onlinedb");
    EXPECT_EQ(app->matchesResults->count(), 0);
    EXPECT_TRUE(app->matchesResults->isArray());
    EXPECT_EQ(app->standing->count(), 8);
    const auto groupA = app->standing->child("G_A");
    ASSERT_TRUE(groupA);
    EXPECT_EQ(groupA->count(), 4);
    EXPECT_EQ(groupA->GetString("0"), "BRA");
    EXPECT_EQ(groupA->GetString("3"), "CMR");
    EXPECT_EQ(app->standing->child("G_H")->GetString("1"), "ALG");
    EXPECT_EQ(app->teamStage2->count(), 32);
    EXPECT_EQ(app->teamStage2->GetString("W62"), "W62");
    EXPECT_EQ(app->teamStage2->GetString("1A"), "1A");
    EXPECT_FALSE(app->featureForceBackupResultsUpdateUrlEnabled());
    EXPECT_FALSE(app->featureEventsDetailURLEnabled());
    EXPECT_TRUE(messageBoxes.isEmpty());
}

TEST_F(ResultsStore, DefaultMessagesOpenTheProductPageAndShowNothing)
{
    start();
    const std::string data = defaultResultsData();
    const std::string page = "<string>" + app->url_ZarvoSitePage.toStdString() + "</string>";
    int pages = 0;
    for (const std::string& line : linesOf(data)) {
        if (line == page) {
            ++pages;
        } else if (line.find("://") != std::string::npos) {
            EXPECT_NE(line.find("DOCTYPE"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(pages, 8);
    EXPECT_EQ(app->stringInResultsDataMessageWithId(QStringLiteral("Default"), QStringLiteral("FREE"),
                                                    QStringLiteral("MessageMoreURL")),
              app->url_ZarvoSitePage);
    app->handleResultDataMessage();
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(ResultsStore, ExistingResultsAreLoadedAndKept)
{
    writeFile(results(), customResults());
    start();
    EXPECT_EQ(app->globals->GetString("FileType"), "custom");
    EXPECT_EQ(readFile(results()), customResults());
}

TEST_F(ResultsStore, ZeroByteResultsAreReplacedByTheDefault)
{
    writeFile(results(), "");
    start();
    EXPECT_EQ(readFile(results()), defaultResultsData());
    EXPECT_EQ(app->globals->GetString("FileType"), "zarvo2014onlinedb");
}

TEST_F(ResultsStore, ResultsThatAreNoPropertyListGiveEmptyNodesAndStay)
{
    writeFile(results(), "<html>no results here</html>\n");
    start();
    EXPECT_EQ(app->globals->count(), 0);
    EXPECT_EQ(app->standing->count(), 0);
    EXPECT_EQ(app->matchesResults->count(), 0);
    EXPECT_EQ(readFile(results()), "<html>no results here</html>\n");
    EXPECT_TRUE(messageBoxes.isEmpty());
}

TEST_F(ResultsStore, MissingOrPlainTopKeysReadAsEmptyNodes)
{
    // MatchesResults missing, Standing a plain value: both readable nodes.
    const std::string data =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>Standing</key>\n<string>oops</string>\n</dict>\n</plist>\n";
    writeFile(results(), data);
    start();
    ASSERT_TRUE(app->matchesResults && app->standing);
    EXPECT_EQ(app->matchesResults->count(), 0);
    EXPECT_EQ(app->standing->count(), 0);
    EXPECT_EQ(readFile(results()), data);
}

TEST_F(ResultsStore, ResetDeletesDownloadedResultsAndWritesTheDefault)
{
    writeFile(results(), customResults());
    start();
    ASSERT_EQ(app->globals->GetString("FileType"), "custom");
    app->resetResultsData();
    EXPECT_EQ(readFile(results()), defaultResultsData());
    EXPECT_EQ(app->globals->GetString("FileType"), "zarvo2014onlinedb");
    EXPECT_EQ(app->standing->count(), 8);
}

TEST_F(ResultsStore, LeftoverDownloadFilesAreDeletedAtStart)
{
    writeFile(download(), "left over");
    writeFile(compressedStage(), "left over");
    writeFile(processedStage(), "left over");
    start();
    EXPECT_FALSE(anyDownloadFileLeft());
    EXPECT_EQ(app->getDownloadedResultsFile(), download());
}

TEST_F(ResultsStore, DefaultThatCannotBeWrittenIsReadFromMemory)
{
    // A folder where results.xml belongs: nothing can be written there.
    fs::create_directories(results() / "blocked");
    start();
    EXPECT_TRUE(messageBoxes.isEmpty()) << messageBoxes.join('|').toStdString();
    ASSERT_TRUE(app->globals && app->standing && app->teamStage2 && app->matchesResults);
    EXPECT_EQ(app->standing->count(), 8);
    EXPECT_TRUE(fs::is_directory(results() / "blocked"));
}
