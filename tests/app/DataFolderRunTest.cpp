// The real executable with a hostile data folder: binary and damaged
// preferences, symlinks, kills and interrupts in the middle of a save, a
// folder that takes no file or fills up, the proxy password without a secret
// store, and the permissions of what the folder keeps.
#include "DataFolderRunSupport.h"
#include "PlistXml.h"
#include "TestSupport.h"

#include "plist/plist.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace datafolderrun;
using namespace testsupport::xml;
using testsupport::AppRun;
using testsupport::ProcessResult;
using testsupport::namesIn;
using testsupport::permissionsOf;
using testsupport::readFile;
using testsupport::runApplication;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

constexpr fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;

QList<QByteArray> reports(const ProcessResult& result)
{
    return linesStarting(result, "verevu2014: ");
}

} // namespace

TEST(DataFolderRun, BinaryPreferencesHoldingMarkupAreReadChangedAndSavedBinary)
{
    TempFolder home;
    const fs::path folder = dataFolder(home);
    fs::create_directories(folder);
    writeFile(home / "source.xml", prefsDocument(entry("Note & more", string("a & b <c>")) +
                                                 entry("CurrentPanelId", string("matchdetail")) +
                                                 entry("ProxyUsername", string("tom&jerry"))));
    writeBinaryPrefs(folder / "prefs.xml", readFile(home / "source.xml"));
    fs::remove(home / "source.xml");
    // The program converts in its own process: no tool on the PATH is needed.
    fs::create_directories(home / "no-tools");
    const QString noTools = QStringLiteral("PATH=") + QString::fromStdString((home / "no-tools").string());

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        expectCleanRun(runApplication(untilShown(home.path(), {noTools})));
        EXPECT_EQ(readFile(folder / "prefs.xml").rfind("bplist", 0), 0u);
        EXPECT_EQ(permissionsOf(folder / "prefs.xml"), kPrivate);
        // The XML copy of the preferences is theirs alone too.
        EXPECT_EQ(permissionsOf(folder / "prefs.xml temp"), kPrivate);
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"prefs.xml", "prefs.xml temp", "results.xml"}));
    }
    plist saved(folder / "prefs.xml");
    ASSERT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetValue("Note & more"), "a & b <c>");
    EXPECT_EQ(saved.root->GetValue("ProxyUsername"), "tom&jerry");
    EXPECT_EQ(saved.root->GetValue("CurrentPanelId"), "calendar");
    EXPECT_EQ(saved.root->GetInteger("UpdatesCountForUserMessageDisplay", 0), 999);
}

TEST(DataFolderRun, TheProxyPasswordStaysInTheFileUntilASecretStoreHoldsIt)
{
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    const std::string password = "pa&ss <1>";
    writeFile(prefs, prefsDocument(entry("ProxyUsername", string("tom")) + entry("ProxyPassword", string(password))));
    const std::string inClear = "<key>ProxyPassword</key>\n\t<string>pa&amp;ss &lt;1&gt;</string>";
    const std::string blank = "<key>ProxyPassword</key>\n\t<string></string>";
    const fs::path store = home / "secret-store";
    const QString storeSetting = QStringLiteral("VEREVU_TEST_SECRET_STORE=") + QString::fromStdString(store.string());
    const std::string stored = "ProxyPassword\t" + QByteArray::fromStdString(password).toBase64().toStdString() + "\n";

    struct Run {
        QString store;
        std::string prefsHold;
    };
    const Run runs[] = {
        {QStringLiteral("VEREVU_TEST_SECRET_STORE=unreachable"), inClear}, // no store: the file keeps it
        {QStringLiteral("VEREVU_TEST_SECRET_STORE=unreachable"), inClear}, // and keeps it again
        {storeSetting, blank},                                          // a store holds it now
        {storeSetting, blank},                                          // and the next run leaves it there
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.store.toStdString());
        const ProcessResult result = runApplication(untilShown(home.path(), {run.store}));
        expectCleanRun(result);
        EXPECT_FALSE(result.standardError.contains("pa&ss")) << result.standardError.constData();
        const std::string saved = readFile(prefs);
        EXPECT_NE(saved.find(run.prefsHold), std::string::npos) << saved;
        EXPECT_EQ(permissionsOf(prefs), kPrivate);
        if (run.prefsHold == blank) {
            EXPECT_EQ(readFile(store), stored);
        }
    }
}

TEST(DataFolderRun, KilledSavesLeaveTheOldOrTheNewFileAndTheNextStartRemovesWhatWasLeft)
{
    TempFolder home;
    const fs::path folder = dataFolder(home);
    const fs::path prefs = folder / "prefs.xml";
    // A large entry makes the save at quit long enough to be cut.
    const std::string initial =
        prefsDocument(entry("Large", string(std::string(8 << 20, 'x'))) + entry("CurrentPanelId", string("groups")));
    writeFile(prefs, initial);
    expectCleanRun(runApplication(untilShown(home.path())));
    const std::string saved = readFile(prefs);
    ASSERT_NE(saved, initial);

    for (const int delayMs : {0, 1, 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128}) {
        SCOPED_TRACE(delayMs);
        writeFile(prefs, initial);
        QProcess process;
        testsupport::prepareApplicationProcess(process, untilShown(home.path()));
        process.start();
        ASSERT_TRUE(process.waitForStarted(10000));
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        while (!err.contains("first-paint") && process.state() == QProcess::Running && clock.elapsed() < 60000) {
            process.waitForReadyRead(50);
            err += process.readAllStandardError();
        }
        ASSERT_TRUE(err.contains("first-paint")) << err.constData();
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(10000);
        const std::string now = readFile(prefs);
        EXPECT_TRUE(now == initial || now == saved) << "a file of " << now.size() << " bytes";
    }

    expectCleanRun(runApplication(untilShown(home.path())));
    EXPECT_EQ(readFile(prefs), saved);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"prefs.xml", "results.xml"}));
}

TEST(DataFolderRun, WhatStandsWherePrefsBelongIsNeverWrittenThroughOrChanged)
{
    // A symlink to a file elsewhere: the link is replaced, the file untouched.
    {
        TempFolder home;
        const fs::path elsewhere = home / "elsewhere.xml";
        const std::string theirs = prefsDocument(entry("SomethingElse", string("theirs")));
        writeFile(elsewhere, theirs);
        fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
        fs::create_directories(dataFolder(home));
        fs::create_symlink(elsewhere, dataFolder(home) / "prefs.xml");

        expectCleanRun(runApplication(untilShown(home.path())));
        EXPECT_EQ(readFile(elsewhere), theirs);
        EXPECT_EQ(permissionsOf(elsewhere),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        const fs::path prefs = dataFolder(home) / "prefs.xml";
        EXPECT_FALSE(fs::is_symlink(prefs));
        EXPECT_EQ(permissionsOf(prefs), kPrivate);
        EXPECT_NE(readFile(prefs).find("<key>UpdatesCountForUserMessageDisplay</key>"), std::string::npos);
    }
    // A folder named prefs.xml: nothing can be saved, and it stays as it was.
    {
        TempFolder home;
        const fs::path prefs = dataFolder(home) / "prefs.xml";
        writeFile(prefs / "inside.txt", "mine");
        const fs::perms before = permissionsOf(prefs);

        const ProcessResult result = runApplication(untilShown(home.path()));
        expectCleanRun(result);
        // What cannot be read is said once, and never written over.
        EXPECT_TRUE(messages(result).isEmpty()) << result.standardError.constData();
        ASSERT_EQ(reports(result).size(), 1) << result.standardError.constData();
        EXPECT_EQ(reports(result)[0].toStdString(),
                  "verevu2014: " + prefs.string() +
                      " could not be read: a folder; this run uses the default preferences and will not save them");
        EXPECT_EQ(permissionsOf(prefs), before);
        EXPECT_EQ(readFile(prefs / "inside.txt"), "mine");
    }
}

TEST(DataFolderRun, DeeplyNestedPreferencesAreSetAsideAndNeverGrow)
{
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    std::string deep;
    for (int level = 0; level < 100000; ++level)
        deep += "\t<key>a</key>\n\t<dict>\n";
    const std::string first = prefsDocument(entry("CurrentPanelId", string("groups")) + deep);
    const std::string second = prefsDocument(deep + entry("CurrentPanelId", string("stage2")));

    writeFile(prefs, first);
    const ProcessResult firstRun = runApplication(untilShown(home.path()));
    expectCleanRun(firstRun);
    writeFile(prefs, second);
    const ProcessResult secondRun = runApplication(untilShown(home.path()));
    expectCleanRun(secondRun);

    // Each damaged file is kept aside, the later one beside the earlier, the
    // user's alone, and each run says so.
    EXPECT_EQ(readFile(fs::path(prefs) += ".bad"), first);
    EXPECT_EQ(readFile(fs::path(prefs) += ".bad.2"), second);
    EXPECT_EQ(permissionsOf(fs::path(prefs) += ".bad"), kPrivate);
    EXPECT_EQ(reports(firstRun),
              QList<QByteArray>{"verevu2014: prefs.xml does not read as preferences (Damaged file: nested deeper "
                                "than 256 levels); kept as prefs.xml.bad, the default preferences take its place"});
    EXPECT_EQ(reports(secondRun).size(), 1);
    EXPECT_TRUE(reports(secondRun).value(0).contains("kept as prefs.xml.bad.2")) << secondRun.standardError.constData();
    const std::string fresh = readFile(prefs);
    EXPECT_LT(fresh.size(), 4096u);
    EXPECT_NE(fresh.find("<key>CurrentPanelId</key>\n\t<string>calendar</string>"), std::string::npos) << fresh;
}

// A key held twice in one dictionary (a file edited by hand) reads the same
// in every layout: the later value, a plain one or a container, stands where
// the key first stood; one line says so, and the file is used, not set aside.
// The next save writes each key once.
TEST(DataFolderRun, AKeyHeldTwiceReadsAsItsLaterValueInEveryLayout)
{
    TempFolder home;
    const fs::path folder = dataFolder(home);
    const fs::path prefs = folder / "prefs.xml";
    const std::string own = prefsDocument(
        "\t<key>ProxyAddress</key>\n\t<string>first.example:80</string>\n"
        "\t<key>Notes</key>\n\t<dict>\n\t\t<key>earlier</key>\n\t\t<string>a</string>\n\t</dict>\n"
        "\t<key>CurrentLanguageID</key>\n\t<dict>\n\t\t<key>x</key>\n\t\t<string>1</string>\n\t</dict>\n"
        "\t<key>proxyaddress</key>\n\t<string>later.example:8080</string>\n"
        "\t<key>Notes</key>\n\t<dict>\n\t\t<key>later</key>\n\t\t<string>b</string>\n\t</dict>\n"
        "\t<key>CurrentLanguageID</key>\n\t<string>it</string>\n");
    const auto layouts = testsupport::plistLayouts(own, home.path());
    ASSERT_FALSE(layouts.empty());
    for (const auto& [name, text] : layouts) {
        SCOPED_TRACE(name);
        writeFile(prefs, text);
        const ProcessResult result = runApplication(untilShown(home.path()));
        expectCleanRun(result);
        EXPECT_EQ(reports(result), QList<QByteArray>{"verevu2014: prefs.xml holds the key \"proxyaddress\" twice; "
                                                     "its later value is used"})
            << result.standardError.constData();
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"prefs.xml", "results.xml"}));

        const std::string saved = readFile(prefs);
        EXPECT_EQ(testsupport::xmlProblem(prefs), QString()) << saved;
        const plist read(prefs);
        ASSERT_FALSE(read.error()) << read.errorMessage();
        EXPECT_FALSE(read.repeatedKey()) << saved;
        EXPECT_EQ(read.root->readString("ProxyAddress"), "later.example:8080");
        EXPECT_EQ(read.root->readString("CurrentLanguageID"), "it");
        EXPECT_EQ(read.root->childOrEmpty("Notes")->keys(), std::vector<std::string>{"later"});
        EXPECT_EQ(saved.find("earlier"), std::string::npos) << saved;
        // Each where the key first stood.
        EXPECT_LT(saved.find("<key>ProxyAddress</key>"), saved.find("<key>Notes</key>"));
        EXPECT_LT(saved.find("<key>Notes</key>"), saved.find("<key>CurrentLanguageID</key>"));
    }
}

TEST(DataFolderRun, AReadOnlyFullOrVanishedFolderStillShowsEverythingAndSaysOnceItCannotSave)
{
    const std::string germanPrefs = prefsDocument(entry("CurrentLanguageID", string("de")));
    const bool root = ::geteuid() == 0;
    // As root only a read-only mount stops writes; others are stopped by permissions.
    const std::optional<QStringList> readOnly =
        root ? mountingLauncher(QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                                               "shift && exec \"$@\""))
             : std::optional<QStringList>(QStringList());
    const std::optional<QStringList> full =
        root ? mountingLauncher(QStringLiteral("mount -t tmpfs -o size=1m tmpfs \"$1\" && cp \"$2\" \"$1/prefs.xml\" && "
                                               "{ dd if=/dev/zero of=\"$1/filler\" bs=4k 2>/dev/null; true; } && "
                                               "shift 2 && exec \"$@\""))
             : std::nullopt;
    enum class Kind { Vanished, ReadOnly, Full };
    for (const Kind kind : {Kind::Vanished, Kind::ReadOnly, Kind::Full}) {
        SCOPED_TRACE(static_cast<int>(kind));
        if ((kind == Kind::ReadOnly && !readOnly) || (kind == Kind::Full && !full))
            continue; // a read-only or full file system of its own needs a mount namespace
        TempFolder home;
        const fs::path folder = dataFolder(home);
        writeFile(folder / "prefs.xml", germanPrefs);
        writeFile(home / "prefs-source.xml", germanPrefs);
        AppRun run = untilShown(home.path());
        const QString folderText = QString::fromStdString(folder.string());
        if (kind == Kind::ReadOnly) {
            run.launcher = *readOnly;
            if (!run.launcher.isEmpty())
                run.launcher << folderText;
            else
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        } else if (kind == Kind::Full) {
            run.launcher = *full;
            run.launcher << folderText << QString::fromStdString((home / "prefs-source.xml").string());
        } else {
            run.beforeTerminating = [&] { fs::remove_all(folder); };
        }

        const ProcessResult result = runApplication(run);
        expectCleanRun(result);
        const auto shown = messages(result);
        ASSERT_EQ(shown.size(), 1) << result.standardError.constData();
        EXPECT_TRUE(shown[0].startsWith("message: Unable to save in the data folder")) << shown[0].constData();
        if (kind == Kind::Vanished) {
            EXPECT_FALSE(fs::exists(folder));
        } else {
            fs::permissions(folder, fs::perms::owner_all);
            EXPECT_EQ(namesIn(folder), std::set<std::string>{"prefs.xml"});
            EXPECT_EQ(readFile(folder / "prefs.xml"), germanPrefs);
        }
    }
    if (!readOnly)
        GTEST_SKIP() << "as root without mount namespaces nothing makes the data folder read-only here";
}

// The preferences' save at the quit fails as the system refuses a step of
// it: the flush (an I/O error of a failing disk) or the rename into place (a
// file system that will not rename across devices, as some network and
// union file systems answer). The message names the cause in the system's
// words, and prefs.xml stays as it was.
TEST(DataFolderRun, APreferencesSaveThatTheSystemRefusesNamesTheCause)
{
    struct Case {
        const char* call;
        const char* error;
        const char* words;
    };
    const Case cases[] = {
        {"fsync", "EIO", "input/output error"},
        {"rename", "EXDEV", "invalid cross-device link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::optional<QStringList> failing = testsupport::syscallFaultLauncher(
            QString::fromLatin1(c.call), QStringLiteral("error=") + QString::fromLatin1(c.error));
        if (!failing)
            GTEST_SKIP() << "strace is missing or cannot trace here";
        TempFolder home;
        const fs::path folder = dataFolder(home);
        expectCleanRun(runApplication(untilShown(home.path())));
        const std::string saved = readFile(folder / "prefs.xml");
        AppRun run = untilShown(home.path());
        run.launcher = *failing;
        const ProcessResult result = runApplication(run);
        expectCleanRun(result);
        EXPECT_EQ(messages(result),
                  (QList<QByteArray> {"message: Unable to save in the data folder " + QByteArray(folder.c_str()) + ": " +
                                      c.words + "; the changes of this run will not be kept."}))
            << result.standardError.constData();
        EXPECT_EQ(readFile(folder / "prefs.xml"), saved);
        EXPECT_EQ(namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
    }
}

namespace {

// The peak resident memory of the process so far, in kB (0 once it is gone).
long peakMemoryKB(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Runs like runApplication, watching the peak memory the program reaches.
ProcessResult runWatchingMemory(AppRun run, long& peakKB)
{
    peakKB = 0;
    run.whileRunning = [&peakKB](qint64 pid) { peakKB = std::max(peakKB, peakMemoryKB(pid)); };
    return testsupport::runApplication(run);
}

} // namespace

// 20,000 dicts nested in each other take 160 KB in the binary format and
// 600 MB written out as XML: the file is refused while it is bytes.
TEST(DataFolderRun, ADeepBinaryFileIsSetAsideAtOnceWithoutGrowingTheProgram)
{
    std::string deep;
    for (int level = 0; level < 20000; ++level)
        deep += "<key>a</key><dict>";
    for (int level = 0; level < 20000; ++level)
        deep += "</dict>";
    const std::string document = prefsDocument(entry("CurrentPanelId", string("groups")) + deep + "\n");

    TempFolder plainHome, deepHome;
    writeBinaryPrefs(dataFolder(plainHome) / "prefs.xml", prefsDocument(entry("CurrentPanelId", string("groups"))));
    const fs::path prefs = dataFolder(deepHome) / "prefs.xml";
    writeBinaryPrefs(prefs, document);
    const std::string original = readFile(prefs);
    ASSERT_LT(original.size(), 200000u);

    long plainKB = 0, deepKB = 0;
    expectCleanRun(runWatchingMemory(untilShown(plainHome.path()), plainKB));
    const ProcessResult result = runWatchingMemory(untilShown(deepHome.path()), deepKB);
    expectCleanRun(result);
    EXPECT_EQ(reports(result),
              QList<QByteArray>{"verevu2014: prefs.xml does not read as preferences (Damaged file: nested deeper "
                                "than 256 levels); kept as prefs.xml.bad, the default preferences take its place"});
    EXPECT_EQ(readFile(fs::path(prefs) += ".bad"), original);
    EXPECT_EQ(permissionsOf(fs::path(prefs) += ".bad"), kPrivate);
    // No copy is written for it, and the program is no larger for it.
    EXPECT_EQ(namesIn(dataFolder(deepHome)), (std::set<std::string>{"prefs.xml", "prefs.xml.bad", "results.xml"}));
    EXPECT_GT(plainKB, 0);
    EXPECT_LT(deepKB, plainKB + 64 * 1024) << "peak " << deepKB << " kB against " << plainKB << " kB";
}

// Where no copy can be written the binary file is read in memory: the proxy
// password it holds reaches the secret store, though nothing can be saved
// in the folder.
TEST(DataFolderRun, BinaryPreferencesInAReadOnlyFolderAreReadAllTheSame)
{
    const bool root = ::geteuid() == 0;
    const std::optional<QStringList> readOnly =
        root ? mountingLauncher(QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                                               "shift && exec \"$@\""))
             : std::optional<QStringList>(QStringList());
    if (!readOnly)
        GTEST_SKIP() << "as root without mount namespaces nothing makes the data folder read-only here";
    TempFolder home;
    const fs::path folder = dataFolder(home);
    const std::string password = "pa&ss <1>";
    writeBinaryPrefs(folder / "prefs.xml", prefsDocument(entry("ProxyPassword", string(password))));
    const std::string original = readFile(folder / "prefs.xml");
    const fs::path store = home / "secret-store";
    AppRun run = untilShown(home.path(), {QStringLiteral("VEREVU_TEST_SECRET_STORE=") + QString::fromStdString(store.string())});
    run.launcher = *readOnly;
    if (!run.launcher.isEmpty())
        run.launcher << QString::fromStdString(folder.string());
    else
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    const ProcessResult result = runApplication(run);
    expectCleanRun(result);
    EXPECT_EQ(messages(result).size(), 1) << result.standardError.constData();
    EXPECT_TRUE(messages(result).value(0).startsWith("message: Unable to save in the data folder"));
    EXPECT_EQ(readFile(store), "ProxyPassword\t" + QByteArray::fromStdString(password).toBase64().toStdString() + "\n");
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readFile(folder / "prefs.xml"), original);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"prefs.xml"});
}

// The disk fills while the program quits, with room for the XML copy but
// not for the binary file, which is twice as large here (text beyond ASCII
// takes two bytes a character in the binary format): the file stays whole.
TEST(DataFolderRun, AFullDiskDuringTheBinarySaveKeepsTheWholeFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file system of its own that fills up needs root";
    // In a mount namespace of its own: a 1 MB data folder holding the
    // preferences; when asked to quit, it fills the folder up to 96 kB,
    // passes the request on, and copies out what is left of the folder.
    const std::optional<QStringList> launcher = mountingLauncher(QStringLiteral(
        "mount -t tmpfs -o size=1m tmpfs \"$1\" && cp \"$2\" \"$1/prefs.xml\" || exit 9\n"
        "folder=$1; out=$3; shift 3\n"
        "\"$@\" & app=$!\n"
        "trap '{ dd if=/dev/zero of=\"$folder/filler\" bs=4k; truncate -s -96K \"$folder/filler\"; } 2>/dev/null; "
        "kill -TERM $app' TERM\n"
        "wait $app; wait $app; status=$?\n"
        "cp \"$folder/prefs.xml\" \"$out/prefs.xml\"; ls -A \"$folder\" > \"$out/names\"; exit $status\n"));
    if (!launcher)
        GTEST_SKIP() << "no mount namespaces on this machine";
    TempFolder home;
    const fs::path folder = dataFolder(home);
    fs::create_directories(folder);
    fs::create_directories(home / "out");
    const std::string note = std::string(64 * 1024, 'x') + "\xC3\xA9"; // 64 kB and an e with an accent
    writeBinaryPrefs(home / "prefs-source.plist",
                     prefsDocument(entry("Note", string(note)) + entry("CurrentPanelId", string("groups"))));
    const std::string original = readFile(home / "prefs-source.plist");
    ASSERT_GT(original.size(), 128u * 1024);

    AppRun run = untilShown(home.path());
    run.launcher = *launcher;
    run.launcher << QString::fromStdString(folder.string()) << QString::fromStdString((home / "prefs-source.plist").string())
                 << QString::fromStdString((home / "out").string());
    const ProcessResult result = runApplication(run);
    expectCleanRun(result);
    EXPECT_EQ(messages(result).size(), 1) << result.standardError.constData();
    EXPECT_TRUE(messages(result).value(0).startsWith("message: Unable to save in the data folder"));
    EXPECT_EQ(readFile(home / "out" / "prefs.xml"), original);
    EXPECT_EQ(readFile(home / "out" / "names"), "filler\nprefs.xml\nprefs.xml temp\nresults.xml\n");

    // The next start reads it whole.
    fs::copy_file(home / "out" / "prefs.xml", folder / "prefs.xml");
    const ProcessResult next = runApplication(untilShown(home.path()));
    expectCleanRun(next);
    EXPECT_TRUE(reports(next).isEmpty()) << next.standardError.constData();
    plist saved(folder / "prefs.xml");
    EXPECT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetString("Note"), note);
}

// Ctrl+C in the terminal reaches the whole process group: at any moment of
// the start, or twice while the program quits, the preferences stay whole
// and the user's own.
TEST(DataFolderRun, InterruptsOfTheProcessGroupNeverCostThePreferences)
{
    const std::string document = prefsDocument(entry("Note", string("keep me")) + entry("RestoreLastScreen", boolean(true)) +
                                               entry("CurrentPanelId", string("groups")));
    struct Interrupt {
        bool atQuit;
        int delayMs;
    };
    std::vector<Interrupt> interrupts;
    for (const int delayMs : {0, 20, 50, 100, 150, 200, 300, 400, 600, 800})
        interrupts.push_back({false, delayMs});
    for (const int delayMs : {0, 1, 2, 5, 10, 20, 40, 80})
        interrupts.push_back({true, delayMs});

    // Three programs at a time, each in a home of its own.
    const auto runOne = [&](const Interrupt& interrupt, const fs::path& homePath, std::string& failure) {
        const fs::path folder = homePath / "ZarvoVerevu2014";
        QProcess process;
        testsupport::prepareApplicationProcess(process, untilShown(homePath));
        // The program leads a session and a process group of its own, as a
        // program started from a terminal does.
        process.setChildProcessModifier([] {
            testsupport::restoreTerminalSignals();
            ::setsid();
        });
        process.start();
        const pid_t group = static_cast<pid_t>(process.processId());
        if (!process.waitForStarted(10000) || group <= 1) {
            failure = "could not start";
            return;
        }
        QByteArray err;
        if (!interrupt.atQuit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(interrupt.delayMs));
            ::kill(-group, SIGINT);
        } else {
            QElapsedTimer clock;
            clock.start();
            while (!err.contains("first-paint") && process.state() == QProcess::Running && clock.elapsed() < 60000) {
                process.waitForReadyRead(20);
                err += process.readAllStandardError();
            }
            ::kill(-group, SIGINT);
            std::this_thread::sleep_for(std::chrono::milliseconds(interrupt.delayMs));
            ::kill(-group, SIGINT);
        }
        if (!process.waitForFinished(60000)) {
            // A program the interrupts did not end is a failure, not an exit
            // read before it happened.
            process.kill();
            process.waitForFinished(10000);
            failure += "did not end within 60 s of the interrupt\n";
        }
        err += process.readAllStandardError();
        if (interrupt.atQuit && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
            failure = "did not quit normally: " + err.toStdString();
        plist saved(folder / "prefs.xml");
        if (!saved.isBinary() || saved.error() || saved.root->GetString("Note") != "keep me" ||
            !saved.root->GetBoolean("RestoreLastScreen", false))
            failure += "preferences lost: " + saved.errorMessage() + "\n" + err.toStdString();
        for (const std::string& name : namesIn(folder)) {
            if (name.find(".bad") != std::string::npos || name.rfind(".prefs", 0) == 0)
                failure += "left in the folder: " + name + "\n";
        }
    };
    for (std::size_t first = 0; first < interrupts.size(); first += 3) {
        std::vector<std::unique_ptr<TempFolder>> homes;
        std::vector<std::string> failures(3);
        std::vector<std::thread> runs;
        for (std::size_t i = first; i < std::min(first + 3, interrupts.size()); ++i) {
            homes.push_back(std::make_unique<TempFolder>());
            writeBinaryPrefs(homes.back()->path() / "ZarvoVerevu2014" / "prefs.xml", document);
            runs.emplace_back(runOne, interrupts[i], homes.back()->path(), std::ref(failures[i - first]));
        }
        for (std::thread& t : runs)
            t.join();
        for (std::size_t i = first; i < std::min(first + 3, interrupts.size()); ++i) {
            EXPECT_EQ(failures[i - first], "") << (interrupts[i].atQuit ? "twice at quit, " : "at start, ")
                                               << interrupts[i].delayMs << " ms";
        }
    }
}

// The folder and the preferences (which may hold the proxy password) are
// the user's alone from the start of the run; results and what is kept
// aside are written so.
TEST(DataFolderRun, TheDataFolderAndWhatItKeepsAreTheUsersAloneWhileRunning)
{
    TempFolder home;
    const fs::path folder = dataFolder(home);
    writeFile(folder / "prefs.xml", prefsDocument(entry("ProxyPassword", string("secret"))));
    writeFile(folder / "results.xml", "no results here\n");
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder / "prefs.xml", readable);
    fs::permissions(folder / "results.xml", readable);

    AppRun run = untilShown(home.path(), {QStringLiteral("VEREVU_TEST_SECRET_STORE=unreachable")});
    std::map<std::string, fs::perms> whileRunning;
    run.beforeTerminating = [&] {
        for (const char* name : {"", "prefs.xml", "results.xml", "results.xml.bad"})
            whileRunning[name] = permissionsOf(folder / name);
    };
    expectCleanRun(runApplication(run));
    const std::map<std::string, fs::perms> expected = {
        {"", fs::perms::owner_all}, {"prefs.xml", kPrivate}, {"results.xml", kPrivate}, {"results.xml.bad", kPrivate}};
    EXPECT_EQ(whileRunning, expected);
    EXPECT_EQ(readFile(folder / "results.xml.bad"), "no results here\n");
    EXPECT_EQ(permissionsOf(folder / "prefs.xml"), kPrivate);
}

// A data home whose name is not UTF-8 (as older systems and some network
// shares name folders), given as XDG_DATA_HOME or as the home folder, is that
// very folder: the preferences and results in it are read and saved there,
// the lock is held there, and nothing is made beside it. A relative
// XDG_DATA_HOME is ignored for the home folder's default, as the
// base-directory rules say.
TEST(DataFolderRun, ADataHomeWhoseNameIsNotUtf8IsThatVeryFolder)
{
    const std::string name = "caf\xe9";
    // The environment is set by a shell: the test's own process hands on
    // environment and arguments as text, which cannot hold the byte.
    const QString withDataHome = QStringLiteral("XDG_DATA_HOME=\"$1$(printf '\\351')\"; export XDG_DATA_HOME; "
                                                "shift; exec \"$@\"");
    const QString withHome = QStringLiteral("HOME=\"$1$(printf '\\351')\"; export HOME; unset XDG_DATA_HOME; "
                                            "shift; exec \"$@\"");
    for (const bool viaHome : {false, true}) {
        SCOPED_TRACE(viaHome ? "HOME" : "XDG_DATA_HOME");
        TempFolder home;
        const fs::path dataHome = viaHome ? home / name / ".local" / "share" : home / name;
        const fs::path folder = dataHome / "ZarvoVerevu2014";
        writeFile(folder / "prefs.xml",
                  prefsDocument(entry("CurrentLanguageID", string("it")) + entry("Note", string("mine"))));
        writeFile(folder / "results.xml", "no results here\n");

        AppRun run = untilShown(home.path());
        run.launcher = QStringList{QStringLiteral("sh"), QStringLiteral("-c"), viaHome ? withHome : withDataHome,
                                   QStringLiteral("sh"), QString::fromStdString((home / "caf").string())};
        std::set<std::string> whileRunning;
        run.beforeTerminating = [&] { whileRunning = namesIn(folder); };
        const ProcessResult result = runApplication(run);
        expectCleanRun(result);
        EXPECT_EQ(namesIn(home.path()), std::set<std::string>{name});
        EXPECT_TRUE(whileRunning.count("verevu2014.lock")) << result.standardError.constData();
        EXPECT_EQ(readFile(folder / "results.xml.bad"), "no results here\n");
        const plist saved(folder / "prefs.xml");
        EXPECT_FALSE(saved.error()) << saved.errorMessage();
        EXPECT_EQ(saved.root->readString("CurrentLanguageID"), "it");
        EXPECT_EQ(saved.root->readString("Note"), "mine");
        EXPECT_TRUE(saved.root->Exists("UpdatesCountForUserMessageDisplay"));
        EXPECT_EQ(testsupport::xmlProblem(folder / "prefs.xml"), QString());
        EXPECT_EQ(testsupport::xmlProblem(folder / "results.xml"), QString());
    }

    // XDG_DATA_HOME=relative: the home folder's ~/.local/share, nothing made
    // in the folder the program starts in.
    TempFolder home;
    fs::create_directories(home / "start");
    AppRun run = untilShown(home.path(), {QStringLiteral("XDG_DATA_HOME=relative/share"),
                                          QStringLiteral("HOME=") + QString::fromStdString((home / "home").string())});
    run.launcher = QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("cd \"$1\"; shift; exec \"$@\""),
                               QStringLiteral("sh"), QString::fromStdString((home / "start").string())};
    expectCleanRun(runApplication(run));
    EXPECT_TRUE(namesIn(home / "start").empty());
    EXPECT_TRUE(fs::exists(home / "home" / ".local" / "share" / "ZarvoVerevu2014" / "prefs.xml"));
}
