// The real executable started as a launcher starts it, with what the
// launcher hands to that start alone (its start-up notification's id, an
// activation token, a connected Wayland socket), on an X server of the
// test's own with a window manager; a button of the main window starts the
// desktop's opener (a stand-in on the PATH, which writes down what it got).
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "EventLinkResults.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

using namespace datafolderrun;
using desktoprun::XServer;
using testsupport::TempFolder;
namespace fs = std::filesystem;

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

namespace {

// The soft and hard limits that a /proc/PID/limits table gives, by the
// name of the limit ("Max open files": "1024 8192").
std::map<std::string, std::string> limitsIn(const std::string& table)
{
    static const QRegularExpression row(QStringLiteral("^(Max [a-z ]+?)\\s{2,}(\\S+)\\s+(\\S+)"));
    std::map<std::string, std::string> limits;
    for (const QString& line : QString::fromStdString(table).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            limits[match.captured(1).toStdString()] = (match.captured(2) + QLatin1Char(' ') + match.captured(3)).toStdString();
    }
    return limits;
}

} // namespace

// The program raises soft limits of its own as it runs: the web engine's
// room under the address-space limit as its first page opens, and the
// engine itself the open files (to 8,192, where the hard limit allows). A
// program it starts after a page gets the limits the program was started
// with all the same: a mail program that uses select() breaks on a
// descriptor past 1,024, and the user's address-space limit is meant for
// every program. A limit the user lowered on the running program since
// (prlimit) is the lower one, its hard limit too.
TEST(StartedProgramRun, TheOpenerGetsTheLimitsTheProgramStartedWithAfterAPage)
{
    if (const std::optional<QString> missing = desktoprun::missingTool(
            {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"), QStringLiteral("dbus-daemon"),
             QStringLiteral("prlimit")}))
        GTEST_SKIP() << missing->toStdString() << " is missing (tools/install-deps installs it)";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    updatetest::TestHttpServer pages([](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target == "/goal")
            response.body = "<!DOCTYPE html><html><body><h1>Goal</h1><script>fetch('/shown')</script></body></html>";
        return response;
    });
    TempFolder home;
    const fs::path folder = dataFolder(home);
    fs::create_directories(folder);
    const std::string goal = (pages.base() + QStringLiteral("/goal")).toStdString();
    testsupport::writeResultsWithEventLinks(folder / "results.xml",
                                            std::vector<testsupport::EventLinks>(4, {goal.c_str(), ""}));
    testsupport::writeFile(folder / "prefs.xml", prefsDocument(testsupport::preferencesShowingTheEventLinks()));
    const fs::path tools = home / "tools";
    const fs::path given = home / "opener-limits";
    fs::create_directories(tools);
    testsupport::writeFile(tools / "xdg-open", "#!/bin/sh\ncat /proc/$$/limits > '" + given.string() + ".part' && mv '" +
                                                   given.string() + ".part' '" + given.string() + "'\n");
    fs::permissions(tools / "xdg-open", fs::perms::owner_all);

    // As the program starts: soft limits below the hard ones, and one that
    // the user lowers on the running program. No limit on memory leaves
    // the sanitizer build its shadow memory.
    QStringList asItStarts = {QStringLiteral("--nofile=1024:8192"), QStringLiteral("--core=1000000:unlimited")};
    std::map<std::string, std::string> expected = {{"Max open files", "1024 8192"},
                                                   {"Max core file size", "4096 8192"}};
    if (!kAddressSanitizer) {
        asItStarts << QStringLiteral("--as=%1:unlimited").arg(8ull << 30);
        expected["Max address space"] = std::to_string(8ull << 30) + " unlimited";
    }
    testsupport::AppRun run = server.shown(untilShown(home.path()));
    // The sanitizer's runtime sets the core file limit to nothing as the
    // process starts, before the program keeps its limits, unless told not to.
    if (kAddressSanitizer)
        run.environment << QStringLiteral("ASAN_OPTIONS=disable_coredump=0");
    run.environment << QStringLiteral("PATH=") + QString::fromStdString(tools.string()) + QLatin1Char(':') +
                           qEnvironmentVariable("PATH");
    run.launcher = QStringList {QStringLiteral("prlimit")} + asItStarts + QStringList {QStringLiteral("--")};
    desktoprun::RunningProgram program(run);
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    const QList<QByteArray> shown = server.visibleWindows(program.pid());
    ASSERT_EQ(shown.size(), 1);
    ASSERT_EQ(QProcess::execute(QStringLiteral("prlimit"), {QStringLiteral("--pid"), QString::number(program.pid()),
                                                            QStringLiteral("--core=4096:8192")}),
              0);

    // A double-click on the second goal's row of the events pane, with a
    // person's pauses, opens its page.
    const qsizetype askedBefore = pages.requests().size();
    server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(shown.first()),
                    QStringLiteral("200"), QStringLiteral("390"), QStringLiteral("mousedown"), QStringLiteral("1"),
                    QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("1"),
                    QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mousedown"), QStringLiteral("1"),
                    QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            const QList<updatetest::HttpRequest> requests = pages.requests();
            for (qsizetype i = askedBefore; i < requests.size(); ++i) {
                if (requests[i].target == "/shown")
                    return true;
            }
            return false;
        },
        60000))
        << program.standardError().constData();
    // What the page raised in the program's process.
    const std::map<std::string, std::string> raised =
        limitsIn(testsupport::readFile("/proc/" + std::to_string(program.pid()) + "/limits"));
    EXPECT_NE(raised.at("Max open files"), expected["Max open files"]);

    // The mobile edition's button, at the left of the bottom bar of the
    // main window, opens the edition's web page.
    server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(shown.first()),
                    QStringLiteral("56"), QStringLiteral("556"), QStringLiteral("sleep"), QStringLiteral("0.2"),
                    QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.08"),
                    QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return fs::exists(given); }, 30000)) << program.standardError().constData();
    EXPECT_EQ(program.quit(), 0) << program.standardError().constData();

    const std::map<std::string, std::string> got = limitsIn(testsupport::readFile(given));
    for (const auto& [name, limits] : expected) {
        ASSERT_TRUE(got.count(name)) << name << "\n" << testsupport::readFile(given);
        EXPECT_EQ(got.at(name), limits) << name;
    }
}
