// The real executable on an X server that ends under it, as at a logout:
// the toolkit ends the process at once, and what a quit keeps is kept.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "PlistXml.h"
#include "TestSupport.h"

#include "plist/plist.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <set>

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
