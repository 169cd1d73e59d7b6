// The results store on a real application object: the built-in default,
// results.xml, the reset and the download files.
#include "RealShapedResults.h"
#include "UpdateTestSupport.h"

#include "plist/plistDict.h"
#include "update/ResultsLimits.h"

#include <sys/stat.h>

using namespace updatetest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Holds no state of its own; it gives the tests a suite name on top of AppFixture. A test that
// needs a certain results.xml writes it before start(), because start() loads the file and puts
// the built-in default in place when there is none.
class ResultsStore : public AppFixture {};

// Built-in results have the FileType "zarvo2014onlinedb", so this one value tells whether the file
// or the default was loaded.
std::string customResults()
{
    return resultsWithGlobals("<key>FileType</key>\n<string>custom</string>\n");
}

} // namespace

TEST_F(ResultsStore, FirstStartWritesTheDefaultAndLoadsIt)
{
    start();
    EXPECT_EQ(readFile(results()), defaultResultsData());
    // ResultsData holds the default as Base64 text. Decoding it must give the same bytes as the
    // file just written, so the copy in memory and the one on disk agree.
    EXPECT_EQ(QByteArray::fromBase64(app->ResultsData.toLatin1()).toStdString(), defaultResultsData());
    // Stops the test here if a section is missing, since the lines below dereference these
    // pointers.
    ASSERT_TRUE(app->globals && app->standing && app->teamStage2 && app->matchesResults);
    EXPECT_EQ(app->globals->GetString("FileType"), "zarvo2014onlinedb");
    EXPECT_EQ(app->matchesResults->count(), 0);
    // A count of 0 says nothing about the kind of node, so the type is checked apart: no matches
    // played must still be an array.
    EXPECT_TRUE(app->matchesResults->isArray());
    EXPECT_EQ(app->standing->count(), 8);
    const auto groupA = app->standing->child("G_A");
    ASSERT_TRUE(groupA);
    EXPECT_EQ(groupA->count(), 4);
    EXPECT_EQ(groupA->GetString("0"), "BRA");
    EXPECT_EQ(groupA->GetString("3"), "CMR");
    EXPECT_EQ(app->standing->child("G_H")->GetString("1"), "ALG");
    EXPECT_EQ(app->teamStage2->count(), 32);
    // A slot of the second stage with no team yet holds its own name: "W62" and "1A" read back as
    // themselves.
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
    // Compared with whole lines below, so a page address counts only when its string element
    // stands alone on a line.
    const std::string page = "<string>" + app->url_ZarvoSitePage.toStdString() + "</string>";
    int pages = 0;
    for (const std::string& line : linesOf(data)) {
        if (line == page) {
            ++pages;
        } else if (line.find("://") != std::string::npos) {
            // Apart from the product page, the only line with an address may be the DOCTYPE. Any
            // other link that slips into the default data fails here and is printed.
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

    // The same results indented by another tool read the same, and stay.
    const std::string indented = laidOut(customResults(), Layout::BlankIndented);
    // Replaces the file under the running program and loads again. Had the indented text been
    // refused, FileType would have fallen back to the default's value and a results.xml.bad would
    // have appeared.
    writeFile(results(), indented);
    app->loadResultsData();
    EXPECT_EQ(app->globals->GetString("FileType"), "custom");
    EXPECT_EQ(readFile(results()), indented);
    EXPECT_FALSE(fs::exists(folder() / "results.xml.bad"));
}

TEST_F(ResultsStore, ResultsOfTheFirstTenMatchesAreLoadedAndKept)
{
    const std::string partial = firstRecordsOnly(10);
    writeFile(results(), partial);
    start();
    EXPECT_EQ(app->matchesResults->count(), 10);
    // Matches are counted from 0, so index 9 is the tenth and last one with a record, and index 10
    // below is the first without.
    const PlayedMatch& tenth = playedMatches()[9];
    EXPECT_EQ(app->stringArrayResultsOfMatch(9, false),
              (QStringList{QString::number(tenth.goals1), QString::number(tenth.goals2)}));
    // Joining the list lets one comparison cover both an empty list and a list of empty strings.
    EXPECT_EQ(app->stringArrayResultsOfMatch(10, false).join(QString()), QString());
    // The default gives "CRO" for the same call, as expectTheDefaultResults checks, so "MEX" shows
    // that the standings come from the file.
    EXPECT_EQ(app->teamOfGroup(QStringLiteral("G_A"), 2, true, true), QStringLiteral("MEX"));
    EXPECT_EQ(readFile(results()), partial);
    EXPECT_FALSE(fs::exists(folder() / "results.xml.bad"));
}

TEST(ResultsStoreRun, ResultsOfTheFirstTenMatchesSurviveARestart)
{
    testsupport::TempFolder home;
    const fs::path folder = home / "ZarvoVerevu2014";
    const std::string partial = firstRecordsOnly(10);
    writeFile(folder / "results.xml", partial);
    // Both runs share one home folder, so the second start reads what the first one left behind. A
    // program that rewrote or moved the file would be caught in either run.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testsupport::AppRun app;
        app.dataHome = home.path();
        app.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
        // Ends the run once this text shows up on stderr. The exit code must still be 0, so the
        // program has to close in an orderly way when told to stop.
        app.terminateWhenStderrHas = "first-paint";
        const testsupport::ProcessResult result = testsupport::runApplication(app);
        ASSERT_FALSE(result.crashed) << result.standardError.constData();
        EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
        // A refused file is reported on stderr with this prefix, as the garbage test further down
        // expects, so its absence means that the partial results were accepted.
        EXPECT_FALSE(result.standardError.contains("verevu2014: results.xml")) << result.standardError.constData();
        EXPECT_EQ(readFile(folder / "results.xml"), partial);
        EXPECT_FALSE(fs::exists(folder / "results.xml.bad"));
    }
}

namespace {

// Results files that do not read as results data: damaged on the disk (an
// empty one too), edited by hand, or written by an earlier version from a download it should
// have refused.
std::vector<std::pair<const char*, std::string>> unreadableResults()
{
    const std::string data = defaultResultsData();
    // These two offsets bound the Standing section: it runs from its own key up to the TeamsStage2
    // key. Both are taken from the unchanged default, and the case that empties the two sections
    // cuts by them.
    const std::size_t standing = data.find("<key>Standing</key>");
    const std::size_t slotsAt = data.find("<key>TeamsStage2</key>");
    // Changes the first occurrence only, and works on a copy, so data stays whole for the other
    // cases. The text to replace must be present: with npos as the position, std::string::replace
    // throws.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // The empty file must stay first, because the test using this list expects its log line to
    // name results.xml.bad. Where both sections are emptied, the 8 added to the last
    // "</dict>\n</dict>" is the length of "</dict>\n": the cut takes the closing tag of
    // TeamsStage2 and leaves the one of the root.
    return {
        // Cut short to nothing: the program never leaves an empty file.
        {"empty", ""},
        {"garbage", "\x01\x02 garbage \xff\n"},
        {"an html page", "<html>no results here</html>\n"},
        {"a blank line after each element", laidOut(realShapedResults(), Layout::BlankLineAfterEach)},
        {"cut short", data.substr(0, data.size() / 2)},
        {"no MatchesResults",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Globals</key>\n<dict>\n"
         "</dict>\n<key>Standing</key>\n<dict>\n</dict>\n<key>TeamsStage2</key>\n<dict>\n</dict>\n</dict>\n</plist>\n"},
        {"Standing a plain value",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
         "<key>Standing</key>\n<string>oops</string>\n</dict>\n</plist>\n"},
        {"Standing and TeamsStage2 empty",
         replaced(replaced(data, data.substr(standing, slotsAt - standing), "<key>Standing</key>\n<dict/>\n"),
                  data.substr(slotsAt, data.rfind("</dict>\n</dict>") + 8 - slotsAt),
                  "<key>TeamsStage2</key>\n<dict/>\n")},
        {"MatchesResults twice, the first empty",
         replaced(realShapedResults(), "<key>MatchesResults</key>\n",
                  "<key>MatchesResults</key>\n<array/>\n<key>MatchesResults</key>\n")},
        {"past the bound of elements", withElementFlood(data, resultslimits::kMaxElements)},
    };
}

// Needs a started program, as the sections are dereferenced unchecked. The team in G_A tells the
// default from results with matches played, which give "MEX" there.
void expectTheDefaultResults(App& app)
{
    EXPECT_EQ(app.globals->GetString("FileType"), "zarvo2014onlinedb");
    EXPECT_EQ(app.standing->count(), 8);
    EXPECT_EQ(app.teamOfGroup(QStringLiteral("G_A"), 2, true, true), QStringLiteral("CRO"));
    EXPECT_EQ(app.teamStage2->count(), 32);
    EXPECT_EQ(app.matchesResults->count(), 0);
    EXPECT_TRUE(app.matchesResults->isArray());
}

} // namespace

TEST_F(ResultsStore, UnreadableResultsAreKeptAsideAndTheDefaultTakesTheirPlace)
{
    const auto cases = unreadableResults();
    // Opened before start(), so that what is logged during the first load is caught too.
    startLog();
    bool started = false;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [name, bytes] = cases[i];
        SCOPED_TRACE(name);
        writeFile(results(), bytes);
        if (!started) {
            start(); // at the program's start, and at every later load
            started = true;
        } else {
            app->loadResultsData();
        }
        expectTheDefaultResults(*app);
        // The bad bytes were written a moment ago, so finding the default here shows that this
        // round's load ran and replaced them.
        EXPECT_EQ(readFile(results()), defaultResultsData());
        // Each kept under a name of its own; the earlier ones stay as they were.
        const std::string aside = i == 0 ? "results.xml.bad" : "results.xml.bad." + std::to_string(i + 1);
        EXPECT_EQ(readFile(folder() / aside), bytes);
        EXPECT_TRUE(logText().contains(QStringLiteral("kept as ") + QString::fromStdString(aside)));
    }
    EXPECT_TRUE(logText().contains(QStringLiteral("results.xml does not read as results data (the file is empty); "
                                                  "kept as results.xml.bad, the built-in results take its place")));
    // Read again after all the rounds, to show that no later one wrote over the first kept file.
    EXPECT_EQ(readFile(folder() / "results.xml.bad"), cases[0].second);
    EXPECT_TRUE(messageBoxes.isEmpty());
}

TEST_F(ResultsStore, UnreadableResultsThatCannotBeKeptAsideStayAndTheDefaultIsShown)
{
    writeFile(results(), "garbage\n");
    // Every name for a kept file is taken.
    writeFile(folder() / "results.xml.bad", "earlier");
    // Together with results.xml.bad this takes 1000 names, the last being results.xml.bad.1000.
    // The program must then give up instead of going on to 1001 or overwriting an earlier file.
    for (int n = 2; n <= 1000; ++n)
        writeFile(folder() / ("results.xml.bad." + std::to_string(n)), "earlier");
    start();
    expectTheDefaultResults(*app);
    // With nowhere to keep them, the unreadable bytes stay in results.xml, and the default is
    // shown without being written over them.
    EXPECT_EQ(readFile(results()), "garbage\n");
    EXPECT_EQ(readFile(folder() / "results.xml.bad"), "earlier");
    EXPECT_EQ(readFile(folder() / "results.xml.bad.1000"), "earlier");
    EXPECT_FALSE(fs::exists(folder() / "results.xml.bad.1001"));
}

TEST(ResultsStoreRun, AGarbageResultsFileAtStartIsKeptAsideAndSaidSo)
{
    testsupport::TempFolder home;
    const fs::path folder = home / "ZarvoVerevu2014";
    writeFile(folder / "results.xml", "garbage\n");
    testsupport::AppRun run;
    run.dataHome = home.path();
    run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
    run.terminateWhenStderrHas = "first-paint";
    const testsupport::ProcessResult result = testsupport::runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    // Checked on the real program's stderr, where the fixture's log is not at hand.
    EXPECT_TRUE(result.standardError.contains("verevu2014: results.xml does not read as results data"))
        << result.standardError.constData();
    EXPECT_FALSE(result.standardError.contains("message:")) << result.standardError.constData();
    EXPECT_EQ(readFile(folder / "results.xml.bad"), "garbage\n");
    EXPECT_EQ(readFile(folder / "results.xml"), defaultResultsData());
}

TEST_F(ResultsStore, ResetDeletesDownloadedResultsAndWritesTheDefault)
{
    writeFile(results(), customResults());
    start();
    // Makes sure that the downloaded results were in use, as otherwise the checks after the reset
    // would hold without it doing anything.
    ASSERT_EQ(app->globals->GetString("FileType"), "custom");
    app->resetResultsData();
    EXPECT_EQ(readFile(results()), defaultResultsData());
    EXPECT_EQ(app->globals->GetString("FileType"), "zarvo2014onlinedb");
    EXPECT_EQ(app->standing->count(), 8);
}

TEST_F(ResultsStore, LeftoverDownloadFilesAreDeletedAtStart)
{
    // One leftover for each stage a download passes through; start() has to clear all three.
    writeFile(download(), "left over");
    writeFile(compressedStage(), "left over");
    writeFile(processedStage(), "left over");
    start();
    EXPECT_FALSE(anyDownloadFileLeft());
    // Deleting the file does not change where the next download goes: the path is still the same.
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

// A results file that cannot be read at all (a pipe in its place; for a user
// other than root, one the user may not read) is left as it is, which is
// said, and this run shows the built-in results, as unreadable preferences
// are treated. It is not moved aside as damaged: what it holds is not known.
TEST_F(ResultsStore, ResultsThatCannotBeReadStayAsTheyAreAndTheBuiltInOnesAreShown)
{
    // The program has not started yet, and mkfifo does not create missing parent folders.
    fs::create_directories(folder());
    // Opening a pipe for reading normally waits for a writer, and there is none here. The program
    // must therefore notice the file type instead of simply reading, or start() would hang.
    ASSERT_EQ(::mkfifo(results().c_str(), 0600), 0);
    startLog();
    start();
    expectTheDefaultResults(*app);
    EXPECT_TRUE(fs::is_fifo(results()));
    EXPECT_FALSE(fs::exists(folder() / "results.xml.bad"));
    EXPECT_TRUE(logText().contains(QString::fromStdString(results().string()) +
                                   QStringLiteral(" could not be read: not a regular file; it stays as it is, and the "
                                                  "built-in results are shown for this run")))
        << logText().toStdString();
    EXPECT_TRUE(messageBoxes.isEmpty());

    if (::geteuid() != 0) { // permissions do not stop root
        // The pipe has to go first: writing to its path would open the pipe and wait for a reader,
        // not create a regular file.
        fs::remove(results());
        writeFile(results(), customResults());
        // Taken away only after the contents are written, since the test itself could not open the
        // file afterwards.
        fs::permissions(results(), fs::perms::none);
        app->loadResultsData();
        expectTheDefaultResults(*app);
        // The program must not grant itself access: the permissions are still none after the load.
        EXPECT_EQ(testsupport::permissionsOf(results()), fs::perms::none);
        EXPECT_FALSE(fs::exists(folder() / "results.xml.bad"));
        EXPECT_TRUE(logText().contains(QStringLiteral("could not be read: Permission denied; it stays as it is")));
        // Gives the test its own access back, so that it can check that the contents came through
        // unchanged.
        fs::permissions(results(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFile(results()), customResults());
    }
}
