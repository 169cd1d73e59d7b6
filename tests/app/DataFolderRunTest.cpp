// The real executable with a hostile data folder: binary and damaged
// preferences, symlinks, kills in the middle of a save, a folder that takes
// no file, the proxy password without a secret store, and two starts at once.
#include "PlistXml.h"
#include "TestSupport.h"

#include "plist/plist.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <optional>
#include <set>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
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

std::string prefsDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           body + "</dict>\n</plist>\n";
}

fs::path dataFolder(const TempFolder& home)
{
    return home / "ZarvoVerevu2014";
}

AppRun untilShown(const fs::path& dataHome, QStringList environment = {})
{
    AppRun run;
    run.dataHome = dataHome;
    run.environment = environment;
    run.environment << QStringLiteral("VEREVU_STARTUP_REPORT=1");
    run.terminateWhenStderrHas = "first-paint";
    return run;
}

// The "message: " lines the program printed instead of showing a box.
QList<QByteArray> messages(const ProcessResult& result)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : result.standardError.split('\n')) {
        if (line.startsWith("message: "))
            lines << line;
    }
    return lines;
}

void expectCleanRun(const ProcessResult& result)
{
    EXPECT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_TRUE(result.standardError.contains("first-paint")) << result.standardError.constData();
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
    ASSERT_EQ(QProcess::execute(QStringLiteral("plistutil"),
                                {QStringLiteral("-i"), QString::fromStdString((home / "source.xml").string()),
                                 QStringLiteral("-o"), QString::fromStdString((folder / "prefs.xml").string()),
                                 QStringLiteral("-f"), QStringLiteral("bin")}),
              0);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        expectCleanRun(runApplication(untilShown(home.path())));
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
        const auto shown = messages(result);
        ASSERT_EQ(shown.size(), 1) << result.standardError.constData();
        EXPECT_TRUE(shown[0].startsWith("message: Unable to save in the data folder"));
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
    expectCleanRun(runApplication(untilShown(home.path())));
    writeFile(prefs, second);
    expectCleanRun(runApplication(untilShown(home.path())));

    // Each damaged file is kept aside, the later one beside the earlier.
    EXPECT_EQ(readFile(fs::path(prefs) += ".bad"), first);
    EXPECT_EQ(readFile(fs::path(prefs) += ".bad.2"), second);
    const std::string fresh = readFile(prefs);
    EXPECT_LT(fresh.size(), 4096u);
    EXPECT_NE(fresh.find("<key>CurrentPanelId</key>\n\t<string>calendar</string>"), std::string::npos) << fresh;
}

namespace {

// Runs the shell script as root in a mount namespace of its own, where it
// can mount over the data folder before it starts the program; nullopt when
// this machine allows no such namespace.
std::optional<QStringList> mountingLauncher(const QString& script)
{
    for (const QStringList& unshare : {QStringList{QStringLiteral("-m")}, QStringList{QStringLiteral("-rm")}}) {
        TempFolder probe;
        const QString folder = QString::fromStdString(probe.path().string());
        const QString test = QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                                            "! touch \"$1/probe\" 2>/dev/null");
        if (QProcess::execute(QStringLiteral("unshare"),
                              unshare + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), test,
                                                    QStringLiteral("sh"), folder}) == 0)
            return QStringList{QStringLiteral("unshare")} + unshare +
                   QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh")};
    }
    return std::nullopt;
}

} // namespace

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

TEST(DataFolderRun, TwoStartsTogetherLeaveOneProgramAndALeftLockIsTakenOver)
{
    TempFolder home;
    const fs::path folder = dataFolder(home);
    const AppRun run = untilShown(home.path());

    QProcess first, second;
    testsupport::prepareApplicationProcess(first, run);
    testsupport::prepareApplicationProcess(second, run);
    first.start();
    second.start();
    ASSERT_TRUE(first.waitForStarted(10000) && second.waitForStarted(10000));
    QByteArray firstErr, secondErr;
    QElapsedTimer clock;
    clock.start();
    // One shows its window, the other hands over and ends by itself.
    const auto settled = [&] {
        const bool firstShown = firstErr.contains("first-paint");
        const bool secondShown = secondErr.contains("first-paint");
        return (firstShown && second.state() == QProcess::NotRunning) ||
               (secondShown && first.state() == QProcess::NotRunning);
    };
    while (!settled() && clock.elapsed() < 60000) {
        first.waitForReadyRead(20);
        second.waitForReadyRead(20);
        firstErr += first.readAllStandardError();
        secondErr += second.readAllStandardError();
    }
    ASSERT_TRUE(settled()) << firstErr.constData() << "\n---\n" << secondErr.constData();
    QProcess& running = first.state() == QProcess::Running ? first : second;
    QProcess& ended = &running == &first ? second : first;
    EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode(), 0);
    const QByteArray endedErr = &ended == &first ? firstErr : secondErr;
    EXPECT_TRUE(endedErr.contains("already running")) << endedErr.constData();
    EXPECT_FALSE(endedErr.contains("first-paint"));

    // A later start while it runs hands over too.
    AppRun third = run;
    third.terminateWhenStderrHas.clear();
    third.timeoutMs = 30000;
    const ProcessResult handedOver = runApplication(third);
    EXPECT_EQ(handedOver.exitCode, 0);
    EXPECT_FALSE(handedOver.crashed);
    EXPECT_TRUE(handedOver.standardError.contains("already running")) << handedOver.standardError.constData();

    // Killed, the running program leaves its lock behind; the next start takes it over.
    ::kill(static_cast<pid_t>(running.processId()), SIGKILL);
    running.waitForFinished(10000);
    EXPECT_TRUE(fs::exists(folder / "verevu2014.lock"));
    const ProcessResult next = runApplication(run);
    expectCleanRun(next);
    EXPECT_FALSE(next.standardError.contains("already running"));
    EXPECT_FALSE(fs::exists(folder / "verevu2014.lock"));
    EXPECT_TRUE(fs::exists(folder / "prefs.xml"));
}
