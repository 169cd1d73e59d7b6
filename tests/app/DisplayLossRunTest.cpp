// The real executable on an X server that ends under it, as at a logout:
// the toolkit ends the process at once, and what a quit keeps is kept; while
// the program starts, the start says that it cannot continue; during a
// quit, the quit finishes.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "PlistXml.h"
#include "TestSupport.h"

#include "plist/plist.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace datafolderrun;
using namespace testsupport::xml;
using testsupport::AppRun;
using testsupport::namesIn;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

using desktoprun::XServer;

// The user makes the window wider and goes to another page, then the X
// server ends: the next start finds both, and no transient file is left.
TEST(DisplayLossRun, TheXServerEndingUnderTheProgramKeepsWhatAQuitKeeps)
{
    for (const char* tool : {"Xvfb", "xdotool", "dbus-run-session"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is missing (tools/install-deps installs it)";
    }
    TempFolder home;
    const fs::path folder = dataFolder(home);
    writeFile(folder / "prefs.xml", prefsDocument(entry("RestoreLastScreen", boolean(true)) +
                                                  entry("CurrentPanelId", string("calendar")) +
                                                  entry("MainWindowWidth", integer(640))));
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";

    AppRun run = untilShown(home.path(), {QStringLiteral("DISPLAY=") + server.display(),
                                          QStringLiteral("QT_QPA_PLATFORM=xcb")});
    // A session bus of its own, as a desktop has: the toolkit asks for one.
    run.launcher = {QStringLiteral("dbus-run-session"), QStringLiteral("--")};
    QProcess program;
    testsupport::prepareApplicationProcess(program, run);
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray err;
    const auto readUntil = [&](const std::function<bool()>& done, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && program.state() == QProcess::Running && clock.elapsed() < timeoutMs) {
            program.waitForReadyRead(50);
            err += program.readAllStandardError();
        }
        return done();
    };
    ASSERT_TRUE(readUntil([&] { return err.contains("first-paint"); }, 60000)) << err.constData();

    // The main window, once it is on the screen.
    QByteArray window;
    ASSERT_TRUE(readUntil(
        [&] {
            window = server.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--class"), QStringLiteral("verevu2014")})
                         .split('\n')
                         .last();
            return !window.isEmpty();
        },
        20000))
        << err.constData();
    const QString id = QString::fromLatin1(window);
    const QByteArray title = server.xdotool({QStringLiteral("getwindowname"), id});
    // Wider, then a click on the toolbar's Groups button: the X server sends
    // the program both in this order, so the new title says it has both.
    server.xdotool({QStringLiteral("windowsize"), id, QStringLiteral("700"), QStringLiteral("600")});
    server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("258"),
                    QStringLiteral("50"), QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                    QStringLiteral("0.1"), QStringLiteral("mouseup"), QStringLiteral("1")});
    QByteArray newTitle;
    ASSERT_TRUE(readUntil(
        [&] {
            newTitle = server.xdotool({QStringLiteral("getwindowname"), id});
            return !newTitle.isEmpty() && newTitle != title;
        },
        20000))
        << title.constData();
    EXPECT_TRUE(newTitle.startsWith("Groups")) << newTitle.constData();

    server.end();
    ASSERT_TRUE(program.waitForFinished(60000));
    err += program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.constData();
    EXPECT_TRUE(err.contains("verevu2014: the connection to the display was lost")) << err.constData();

    plist saved(folder / "prefs.xml");
    ASSERT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetValue("CurrentPanelId"), "groups");
    EXPECT_EQ(saved.root->GetInteger("MainWindowWidth", 0), 700);
    EXPECT_TRUE(saved.root->GetBoolean("RestoreLastScreen", false));
    // Every entry, as at a quit.
    EXPECT_EQ(saved.root->GetInteger("UpdatesCountForUserMessageDisplay", 0), 999);
    const std::set<std::string> left = namesIn(folder);
    EXPECT_EQ(left.count("matches.xml") + left.count("language.xml"), 0u);
    EXPECT_TRUE(left.count("results.xml"));
}

// The X server ends while the program starts, before its window is shown
// (here while the start awaits the answer of a program that holds its data
// folder and says nothing): the start ends with its message, as a start
// that cannot continue does.
TEST(DisplayLossRun, TheXServerEndingBeforeTheWindowShowsEndsTheStartWithItsMessage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is missing (tools/install-deps installs it)";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    TempFolder home;
    SilentHolder silent(dataFolder(home));
    ASSERT_TRUE(silent.ready());

    desktoprun::RunningProgram program(server.shown(untilShown(home.path())), false);
    EXPECT_EQ(silent.nextRequest(), "activate\n") << program.standardError().constData();
    server.end();
    EXPECT_EQ(program.waitForExit(), 1) << program.standardError().constData();
    EXPECT_EQ(program.standardError().toStdString(),
              "message: Unable to start: the connection to the display was lost (DISPLAY=" +
                  server.display().toStdString() + ")\n");
}

// The user quits (Ctrl+Q) on a disk that fails its first flush: the quit
// says in a message that it could not save, and while that message is up
// the X server ends (a logout). The quit goes on to its end (the saving
// tried again, here on a disk that works again), says so, and ends as a
// quit does; standard error holds the program's lines alone, none of
// Xlib's.
TEST(DisplayLossRun, TheXServerEndingWhileAQuitShowsAMessageLetsTheQuitFinish)
{
    const std::optional<QString> missing = desktoprun::missingTool(
        {QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("openbox"), QStringLiteral("dbus-daemon")});
    if (missing)
        GTEST_SKIP() << missing->toStdString() << " is missing (tools/install-deps installs it)";
    const std::optional<QStringList> failingDisk = testsupport::fsyncFaultLauncher(QStringLiteral("error=EIO:when=1"));
    if (!failingDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    // A first run writes the data folder's files, so that the failing run
    // flushes nothing before it quits.
    expectCleanRun(testsupport::runApplication(untilShown(home.path())));
    struct stat before {};
    ASSERT_EQ(::stat(prefs.c_str(), &before), 0);

    AppRun run = server.shown(untilShown(home.path()));
    run.launcher = *failingDisk;
    desktoprun::RunningProgram program(run);
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    QByteArray window;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            window = server.visibleWindows(program.pid()).value(0);
            return !window.isEmpty();
        },
        20000));

    server.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(window),
                    QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("ctrl+q")});
    // The quit's message on the screen: a window of its own, beside the main
    // window (which the quit takes away as it begins).
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const QList<QByteArray> shown = server.visibleWindows(program.pid());
            return std::any_of(shown.begin(), shown.end(), [&](const QByteArray& other) { return other != window; });
        },
        30000))
        << program.standardError().constData();
    struct stat during {};
    ASSERT_EQ(::stat(prefs.c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino) << program.standardError().constData();
    server.end();
    EXPECT_EQ(program.waitForExit(60000), 0) << program.standardError().constData();
    EXPECT_EQ(program.standardError().toStdString(),
              "first-paint\nverevu2014: the connection to the display was lost during the quit, which is finished as "
              "usual\n");
    struct stat after {};
    ASSERT_EQ(::stat(prefs.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << program.standardError().constData();
    EXPECT_FALSE(fs::exists(dataFolder(home) / "verevu2014.lock")) << program.standardError().constData();
}
