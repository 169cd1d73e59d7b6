// The real executable started as a launcher starts it, with what the
// launcher hands to that start alone (its start-up notification's id, an
// activation token, a connected Wayland socket), on an X server of the
// test's own with a window manager; a button of the main window starts the
// desktop's opener (a stand-in on the PATH, which writes down what it got).
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

using namespace datafolderrun;
using desktoprun::XServer;
using testsupport::TempFolder;

// The opener gets the environment the program was started with, without
// the start-up id that Qt's X11 platform took out of the process as it
// connected (a window manager would take the browser's window for this
// long-ended start), the activation token of this start, and the Wayland
// socket, whose descriptor the opener does not get.
TEST(StartedProgramRun, TheOpenerGetsTheStartsEnvironmentWithoutWhatTheLauncherHandedToThatStartAlone)
{
    if (const std::optional<QString> missing = desktoprun::missingTool(
            {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"), QStringLiteral("dbus-daemon")}))
        GTEST_SKIP() << missing->toStdString() << " is missing (tools/install-deps installs it)";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    TempFolder home;
    const std::filesystem::path tools = home / "tools";
    const std::filesystem::path given = home / "opener-environment";
    std::filesystem::create_directories(tools);
    // Written beside, then moved into place whole.
    testsupport::writeFile(tools / "xdg-open", "#!/bin/sh\ncat /proc/$$/environ > '" + given.string() + ".part' && mv '" +
                                                   given.string() + ".part' '" + given.string() + "'\n");
    std::filesystem::permissions(tools / "xdg-open", std::filesystem::perms::owner_all);

    testsupport::AppRun run = server.shown(untilShown(home.path()));
    run.environment << QStringLiteral("PATH=") + QString::fromStdString(tools.string()) + QLatin1Char(':') +
                           qEnvironmentVariable("PATH")
                    << QStringLiteral("DESKTOP_STARTUP_ID=launcher-start-42_TIME1234")
                    << QStringLiteral("XDG_ACTIVATION_TOKEN=launcher-token-42") << QStringLiteral("WAYLAND_SOCKET=7")
                    << QStringLiteral("VEREVU_TEST_STARTED_WITH=this");
    desktoprun::RunningProgram program(run);
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    const QList<QByteArray> shown = server.visibleWindows(program.pid());
    ASSERT_EQ(shown.size(), 1);
    // The mobile edition's button, at the left of the bottom bar, clicked
    // with a person's pause: it opens the edition's web page.
    server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(shown.first()),
                    QStringLiteral("56"), QStringLiteral("556"), QStringLiteral("sleep"), QStringLiteral("0.2"),
                    QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.08"),
                    QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return std::filesystem::exists(given); }, 30000))
        << program.standardError().constData();
    EXPECT_EQ(program.quit(), 0) << program.standardError().constData();

    std::set<std::string> names;
    std::istringstream entries(testsupport::readFile(given));
    for (std::string entry; std::getline(entries, entry, '\0');)
        names.insert(entry.substr(0, entry.find('=')));
    EXPECT_TRUE(names.count("VEREVU_TEST_STARTED_WITH")) << testsupport::readFile(given);
    for (const char* taken : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "WAYLAND_SOCKET"})
        EXPECT_FALSE(names.count(taken)) << taken;
}
