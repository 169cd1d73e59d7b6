// One program per data folder, tried with the real executable: two starts
// at once, a later start while the first runs, is frozen, is starting or is
// quitting, and lock files that no running program can answer for.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "TestSupport.h"

#include "platform/system/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>

#include <csignal>
#include <functional>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using namespace datafolderrun;
using testsupport::AppRun;
using testsupport::namesIn;
using testsupport::ProcessResult;
using testsupport::readFile;
using testsupport::runApplication;
using testsupport::TempFolder;
using testsupport::writeFile;

using desktoprun::RunningProgram;
using desktoprun::XServer;

TEST(SingleInstanceRun, TwoStartsTogetherLeaveOneProgramAndALeftLockIsTakenOver)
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
    EXPECT_TRUE(endedErr.contains("already running with this data folder: its window was brought to the front"))
        << endedErr.constData();
    EXPECT_FALSE(endedErr.contains("first-paint"));

    // A later start while it runs hands over too.
    AppRun third = run;
    third.terminateWhenStderrHas.clear();
    third.timeoutMs = 30000;
    const ProcessResult handedOver = runApplication(third);
    EXPECT_EQ(handedOver.exitCode, 0);
    EXPECT_FALSE(handedOver.crashed);
    EXPECT_TRUE(handedOver.standardError.contains("its window was brought to the front"))
        << handedOver.standardError.constData();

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

TEST(SingleInstanceRun, AFrozenProgramIsReportedBusyNamingItsLock)
{
    TempFolder home;
    const fs::path folder = dataFolder(home);
    const AppRun run = untilShown(home.path());
    RunningProgram holder(run);
    ASSERT_TRUE(holder.standardError().contains("first-paint")) << holder.standardError().constData();

    AppRun later = run;
    later.terminateWhenStderrHas.clear();
    holder.signal(SIGSTOP);
    const ProcessResult busy = runApplication(later);
    EXPECT_FALSE(busy.crashed);
    EXPECT_EQ(busy.exitCode, 1) << busy.standardError.constData();
    const QByteArray expected = "message: Zarvo Verevu 2014 is already running with this data folder, but it does "
                                "not answer: " +
                                QByteArray::fromStdString((folder / "verevu2014.lock").string()) +
                                " is held by process " + QByteArray::number(holder.pid()) +
                                ". Try again once it has finished, or end it.";
    EXPECT_EQ(messages(busy), QList<QByteArray>{expected}) << busy.standardError.constData();
    EXPECT_FALSE(busy.standardError.contains("brought to the front"));
    EXPECT_FALSE(busy.standardError.contains("first-paint"));

    // Running again, it answers.
    holder.signal(SIGCONT);
    const ProcessResult handedOver = runApplication(later);
    EXPECT_EQ(handedOver.exitCode, 0) << handedOver.standardError.constData();
    EXPECT_TRUE(handedOver.standardError.contains("its window was brought to the front"));
    EXPECT_EQ(holder.quit(), 0);
}

// A start while the running program quits waits for it, and runs on after
// it, also when the quit takes longer than a start waits for an answer: here
// every flush of a file to the disk takes 6 seconds, as on a slow disk, and
// the quit flushes the preferences and their folder. The quitting program
// keeps saying that it quits; one that says nothing is reported busy (above).
TEST(SingleInstanceRun, AStartWhileTheProgramQuitsSlowlyWaitsAndRunsOnceItHasGone)
{
    const std::optional<QStringList> slowDisk = testsupport::fsyncFaultLauncher(QStringLiteral("delay_enter=6000000"));
    if (!slowDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    TempFolder home;
    const fs::path folder = dataFolder(home);
    // A first run writes the data folder's files, so that the slow run
    // flushes nothing before it quits.
    expectCleanRun(runApplication(untilShown(home.path())));
    AppRun slow = untilShown(home.path());
    slow.launcher = *slowDisk;
    RunningProgram first(slow);
    ASSERT_TRUE(first.standardError().contains("first-paint")) << first.standardError().constData();

    first.signal(SIGTERM);
    QElapsedTimer quitting;
    quitting.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    RunningProgram second(untilShown(home.path()), false);
    EXPECT_TRUE(second.waitFor("first-paint", 120000)) << second.standardError().constData();
    EXPECT_EQ(first.quit(), 0) << first.standardError().constData();
    // The quit outlasted a start's wait for an answer (10 seconds), or this
    // test would have tried nothing.
    EXPECT_GT(quitting.elapsed(), 10500);
    EXPECT_FALSE(second.standardError().contains("message:")) << second.standardError().constData();
    EXPECT_FALSE(second.standardError().contains("already running")) << second.standardError().constData();
    EXPECT_EQ(second.quit(), 0);
    EXPECT_FALSE(fs::exists(folder / "verevu2014.lock"));
}

// A lock file no running program holds is taken over at once, whatever it
// says: empty, written by a program on another host (a shared home folder),
// or naming a process that runs, here the program of another data folder
// (the number of a killed run went to it).
TEST(SingleInstanceRun, ALockNoRunningProgramHoldsIsTakenOverAtOnce)
{
    TempFolder otherHome;
    RunningProgram other(untilShown(otherHome.path()));
    ASSERT_TRUE(other.standardError().contains("first-paint")) << other.standardError().constData();
    const std::string host = QSysInfo::machineHostName().toStdString();
    const std::string otherPid = std::to_string(other.pid());
    for (const std::string& lock :
         {std::string(), std::string("4242\nverevu2014\nelsewhere.example\n"), otherPid + "\nverevu2014\n" + host + "\n",
          readFile(dataFolder(otherHome) / "verevu2014.lock")}) {
        SCOPED_TRACE(lock);
        TempFolder home;
        writeFile(dataFolder(home) / "verevu2014.lock", lock);
        const ProcessResult result = runApplication(untilShown(home.path()));
        expectCleanRun(result);
        EXPECT_FALSE(result.standardError.contains("already running")) << result.standardError.constData();
        EXPECT_FALSE(fs::exists(dataFolder(home) / "verevu2014.lock"));
        EXPECT_TRUE(fs::exists(dataFolder(home) / "prefs.xml"));
    }
    EXPECT_TRUE(other.running());
    EXPECT_EQ(other.quit(), 0);
}

// A later start from another environment (a terminal over ssh, a launcher
// with another runtime folder, or none) finds the running program through
// its lock and brings its window to the front.
TEST(SingleInstanceRun, ALaterStartWithAnotherOrNoRuntimeFolderHandsOver)
{
    TempFolder home;
    const auto privateFolder = [&](const char* name) {
        fs::create_directories(home / name);
        fs::permissions(home / name, fs::perms::owner_all);
        return QString::fromStdString((home / name).string());
    };
    const QString tmp = QStringLiteral("TMPDIR=") + privateFolder("tmp");
    RunningProgram first(untilShown(home.path(), {QStringLiteral("XDG_RUNTIME_DIR=") + privateFolder("runtime-1"), tmp}));
    ASSERT_TRUE(first.standardError().contains("first-paint")) << first.standardError().constData();
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another runtime folder" : "none");
        AppRun later = untilShown(home.path(), {tmp});
        later.terminateWhenStderrHas.clear();
        if (another)
            later.environment << QStringLiteral("XDG_RUNTIME_DIR=") + privateFolder("runtime-2");
        else
            later.unsetEnvironment << QStringLiteral("XDG_RUNTIME_DIR");
        const ProcessResult handedOver = runApplication(later);
        EXPECT_EQ(handedOver.exitCode, 0) << handedOver.standardError.constData();
        EXPECT_TRUE(handedOver.standardError.contains("its window was brought to the front"))
            << handedOver.standardError.constData();
        EXPECT_FALSE(handedOver.standardError.contains("first-paint"));
    }
    EXPECT_EQ(first.quit(), 0);
    EXPECT_TRUE(namesIn(home / "runtime-1").empty());
    EXPECT_TRUE(namesIn(home / "runtime-2").empty());
}

// What lies at the lock file's place and takes no lock (a folder, a link)
// lets the program run with the user's data, and it says that a second
// start would run beside it; what lies there is left as it was.
TEST(SingleInstanceRun, ALockFileThatCannotBeUsedIsSaidAndTheProgramRuns)
{
    TempFolder elsewhere;
    writeFile(elsewhere / "target", "kept");
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"it is a folder", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"it is a symbolic link", [&](const fs::path& lock) { fs::create_symlink(elsewhere / "target", lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const fs::path lock = dataFolder(home) / "verevu2014.lock";
        fs::create_directories(dataFolder(home));
        c.make(lock);
        const ProcessResult result = runApplication(untilShown(home.path()));
        expectCleanRun(result);
        const QByteArray expected = "verevu2014: Unable to lock the data folder: " + QByteArray(lock.c_str()) +
                                    " cannot be used (" + c.what +
                                    "); a second start with this folder would run beside this one";
        EXPECT_EQ(linesStarting(result, "verevu2014: Unable to lock"), QList<QByteArray>{expected})
            << result.standardError.constData();
        EXPECT_TRUE(messages(result).isEmpty()) << result.standardError.constData();
        EXPECT_TRUE(fs::exists(dataFolder(home) / "prefs.xml"));
        EXPECT_TRUE(fs::is_directory(lock) || fs::is_symlink(lock));
    }
    EXPECT_EQ(readFile(elsewhere / "target"), "kept");
}

// A first start on a fresh data folder writes the built-in results, with
// two flushes of 6 seconds each here (a slow disk), before its window is up.
// A second start meanwhile hears that it is starting, says after a few
// seconds that it waits and for which process, and hands over once the
// first one's window is shown, however long that took.
TEST(SingleInstanceRun, AStartWhileTheProgramStartsSlowlyWaitsSaysSoAndHandsOver)
{
    const std::optional<QStringList> slowDisk = testsupport::fsyncFaultLauncher(QStringLiteral("delay_enter=6000000"));
    if (!slowDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    TempFolder home;
    const fs::path lock = dataFolder(home) / "verevu2014.lock";
    AppRun slow = untilShown(home.path());
    slow.launcher = *slowDisk;
    RunningProgram first(slow, false);
    // The first holds the folder once its lock names its socket.
    QElapsedTimer clock;
    clock.start();
    while (QByteArray::fromStdString(fs::exists(lock) ? readFile(lock) : std::string()).count('\n') < 6 &&
           first.running() && clock.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(first.standardError().contains("first-paint")) << "the start was not slow";

    RunningProgram second(untilShown(home.path()), false);
    QElapsedTimer waiting;
    waiting.start();
    EXPECT_EQ(second.waitForExit(120000), 0) << second.standardError().constData();
    // The start outlasted a start's wait for an answer (10 seconds), or this
    // test would have tried nothing.
    EXPECT_GT(waiting.elapsed(), 10500);
    const QByteArray err = second.standardError();
    const QByteArray holder = "process " + QByteArray::number(first.pid());
    EXPECT_TRUE(err.contains("verevu2014: this start waits for " + holder + ", which holds " +
                             QByteArray(lock.c_str()) + " and is starting: it brings that process's window to "
                                                        "the front once it has started\n"))
        << err.constData();
    EXPECT_TRUE(err.contains("dialog: Waiting for Zarvo Verevu 2014 to finish starting… | Zarvo Verevu 2014 | P" +
                             holder.mid(1) + " holds " + QByteArray(lock.c_str()) +
                             ". Its window comes to the front once it has started. | Cancel\n"))
        << err.constData();
    EXPECT_TRUE(err.contains("its window was brought to the front")) << err.constData();
    EXPECT_FALSE(err.contains("message:")) << err.constData();
    EXPECT_FALSE(err.contains("first-paint")) << err.constData();
    EXPECT_TRUE(first.waitFor("first-paint"));
    EXPECT_EQ(first.quit(), 0) << first.standardError().constData();
}

// A start that waits for a program that hangs in its quit (here one that
// answers "quitting" for ever: this test holds the folder) says so after a
// few seconds, in a notice with a button to give the wait up, and goes on
// waiting; a Cancel, or a termination signal, ends it with status 1, said.
// So they do at once when the program then stops answering altogether
// (stopped, or hung with the thread that answers: here its socket goes
// silent), while the start awaits an answer that does not come.
TEST(SingleInstanceRun, AStartWaitingForAHangingQuitSaysSoAndEndsOnCancelOrASignal)
{
    const std::optional<QString> missing = desktoprun::missingTool(
        {QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("openbox"), QStringLiteral("dbus-daemon"),
         QStringLiteral("xprop")});
    if (missing)
        GTEST_SKIP() << missing->toStdString() << " is missing (tools/install-deps installs it)";
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    const struct {
        const char* what;
        bool onDisplay;
        bool cancel; // else a termination signal
        bool thenSilent; // the program stops answering once the notice is up
    } cases[] = {
        {"headless, ended by a signal", false, false, false},
        {"on a display, Cancel", true, true, false},
        {"on a display, ended by a signal", true, false, false},
        {"headless, the program then silent, ended by a signal", false, false, true},
        {"on a display, the program then silent, Cancel", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        fs::create_directories(dataFolder(home));
        platform::SingleInstance hanging;
        ASSERT_EQ(hanging.claim(dataFolder(home)), platform::SingleInstance::Claim::Owner);
        hanging.announceQuitting();
        const QByteArray lock = QByteArray(platform::SingleInstance::lockFile(dataFolder(home)).c_str());
        const QByteArray holder = "process " + QByteArray::number(QCoreApplication::applicationPid());

        RunningProgram later(c.onDisplay ? desktop.shown(untilShown(home.path())) : untilShown(home.path()), false);
        EXPECT_TRUE(later.waitFor("verevu2014: this start waits for " + holder + ", which holds " + lock +
                                  " and is quitting: it runs once that process has ended\n"))
            << later.standardError().constData();
        QByteArray notice;
        if (c.onDisplay) {
            ASSERT_TRUE(testsupport::waitUntil(
                [&] {
                    notice = desktop.visibleWindows(later.pid(), QStringLiteral("^Zarvo Verevu 2014$")).value(0);
                    return !notice.isEmpty();
                },
                30000))
                << later.standardError().constData();
        } else {
            EXPECT_TRUE(later.waitFor("dialog: Waiting for Zarvo Verevu 2014 to finish quitting… | Zarvo Verevu 2014 | P" +
                                      holder.mid(1) + " holds " + lock + ". This start goes on once it has ended. | Cancel\n"))
                << later.standardError().constData();
        }
        EXPECT_TRUE(later.running());
        std::optional<testsupport::SilentHolderSocket> silent;
        if (c.thenSilent) {
            silent.emplace(hanging.socketAddress());
            // The start has asked again, and awaits the answer.
            EXPECT_EQ(silent->nextRequest(), "activate\n") << later.standardError().constData();
        }
        if (c.cancel) {
            // The notice's one button, from the keyboard.
            desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(notice),
                             QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"),
                             QStringLiteral("Return")});
        } else {
            later.signal(SIGTERM);
        }
        EXPECT_EQ(later.waitForExit(30000), 1) << later.standardError().constData();
        EXPECT_TRUE(later.standardError().contains(
            (c.cancel ? "verevu2014: this start was given up while it waited for "
                      : "verevu2014: this start was ended while it waited for ") +
            holder + "\n"))
            << later.standardError().constData();
        EXPECT_FALSE(later.standardError().contains("message:")) << later.standardError().constData();
        EXPECT_FALSE(later.standardError().contains("first-paint"));
    }
}

// A start whose first contact finds a program that does not answer at all
// (stopped, or hung before it said that it starts or quits: here its socket
// takes the request and says nothing) is ended by a termination signal or
// an interrupt (Ctrl+C) at once, not once the wait for an answer is over
// and it has said that the program does not answer.
TEST(SingleInstanceRun, AStartAwaitingAFirstAnswerEndsAtOnceOnASignal)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempFolder home;
        SilentHolder silent(dataFolder(home));
        ASSERT_TRUE(silent.ready());
        const QByteArray holder = "process " + QByteArray::number(QCoreApplication::applicationPid());

        RunningProgram later(untilShown(home.path()), false);
        EXPECT_EQ(silent.nextRequest(), "activate\n") << later.standardError().constData();
        later.signal(signal);
        EXPECT_EQ(later.waitForExit(30000), 1) << later.standardError().constData();
        EXPECT_EQ(later.standardError().toStdString(),
                  "verevu2014: this start was ended while it waited for " + holder.toStdString() + "\n");
    }
}
