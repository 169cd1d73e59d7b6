// The real executable on an X server of the test's own with a window
// manager, under limits on its address space as `ulimit -v` sets them, its
// event pages opened with a double-click on an event's row: where the limit
// leaves the web engine its room, the page shows; under a smaller one, the
// page's window says why, standard error says it once, and the program runs
// on and quits keeping what a quit keeps.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "EventLinkResults.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace datafolderrun;
using desktoprun::XServer;
using testsupport::TempFolder;

namespace {

// What a double-click on an event's page link did in one run under a limit
// (in bytes).
struct PageRun {
    // The run was refused at its start, for too little memory.
    bool refused = false;
    // The page's own script ran, and asked the server for "/shown".
    bool shown = false;
    QByteArray standardError;
};

PageRun openAnEventPageUnder(unsigned long long limit, const XServer& server, updatetest::TestHttpServer& pages)
{
    PageRun result;
    const std::string what = "a limit of " + std::to_string(limit >> 20) + " MB";
    TempFolder home;
    const fs::path folder = dataFolder(home);
    fs::create_directories(folder);
    const std::string goal = (pages.base() + QStringLiteral("/goal")).toStdString();
    testsupport::writeResultsWithEventLinks(folder / "results.xml", std::vector<testsupport::EventLinks>(
                                                                         4, testsupport::EventLinks {goal.c_str(), ""}));
    testsupport::writeFile(folder / "prefs.xml", prefsDocument(testsupport::preferencesShowingTheEventLinks()));
    testsupport::AppRun run = server.shown(untilShown(home.path()));
    run.launcher = {QStringLiteral("prlimit"), QStringLiteral("--as=%1").arg(limit), QStringLiteral("--")};
    const qsizetype askedBefore = pages.requests().size();

    desktoprun::RunningProgram program(run);
    if (!program.running() && program.standardError().contains("Unable to start: too little memory")) {
        EXPECT_EQ(program.waitForExit(), 1) << what;
        result.refused = true;
        return result;
    }
    EXPECT_TRUE(program.standardError().contains("first-paint")) << what << "\n" << program.standardError().constData();
    const QList<QByteArray> shown = server.visibleWindows(program.pid());
    EXPECT_EQ(shown.size(), 1) << what;
    if (shown.isEmpty())
        return result;
    // A double-click on the second goal's row of the events pane (the rows
    // run from the last event down to the kick-off), with a person's pauses.
    server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(shown.first()),
                    QStringLiteral("200"), QStringLiteral("390"), QStringLiteral("mousedown"), QStringLiteral("1"),
                    QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("1"),
                    QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mousedown"), QStringLiteral("1"),
                    QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("1")});
    const auto asked = [&](const QByteArray& target) {
        const QList<updatetest::HttpRequest> requests = pages.requests();
        for (qsizetype i = askedBefore; i < requests.size(); ++i) {
            if (requests[i].target == target)
                return true;
        }
        return false;
    };
    // The page's window on the screen, and the page shown or why not said.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            return server.visibleWindows(program.pid()).size() == 2 &&
                   (asked("/shown") || program.standardError().contains("web pages cannot be shown"));
        },
        60000))
        << what << "\n" << program.standardError().constData();
    result.shown = asked("/shown");
    EXPECT_TRUE(program.running()) << what << "\n" << program.standardError().constData();
    EXPECT_EQ(program.quit(), 0) << what << "\n" << program.standardError().constData();
    result.standardError = program.standardError();
    // The quit kept the preferences, and left no lock behind.
    EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"})) << what;
    EXPECT_NE(testsupport::readFile(folder / "prefs.xml").find("<key>WebWindowWidth</key>"), std::string::npos)
        << what;
    return result;
}

} // namespace

// At the limits under which the program used to crash inside the graphics
// driver or the web engine (about 350 to 800 MB), or said no OpenGL (about
// 300 MB), or showed nothing (4 and 16 GB): the line names the limit and
// what a page needs, in the kilobytes that ulimit -v takes; under exactly
// that need, the page shows.
TEST(WebPageRun, UnderAnAddressSpaceLimitAnEventPageShowsOrItsWindowSaysWhy)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << kNoMemoryLimitsUnderTheSanitizer;
    if (const std::optional<QString> missing = desktoprun::missingTool(
            {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"), QStringLiteral("xprop"),
             QStringLiteral("dbus-daemon"), QStringLiteral("prlimit")}))
        GTEST_SKIP() << missing->toStdString() << " is missing (tools/install-deps installs it)";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    // A page whose script asks for "/shown" once it runs.
    updatetest::TestHttpServer pages([](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target == "/goal")
            response.body = "<!DOCTYPE html><html><body><h1>Goal</h1><script>fetch('/shown')</script></body></html>";
        return response;
    });

    static const QRegularExpression said(
        QStringLiteral("^verevu2014: web pages cannot be shown under an address-space limit of (\\d+) MB: the web "
                       "engine needs (\\d+) MB for each page \\(ulimit -v (\\d+)\\)$"),
        QRegularExpression::MultilineOption);
    unsigned long long needed = 0;
    for (const unsigned long long megabytes : {300ull, 400ull, 800ull, 4096ull, 16384ull}) {
        const PageRun run = openAnEventPageUnder(megabytes << 20, server, pages);
        if (run.refused)
            continue;
        const QString err = QString::fromUtf8(run.standardError);
        EXPECT_FALSE(run.shown) << megabytes;
        EXPECT_EQ(err.count(QStringLiteral("web pages cannot be shown")), 1) << megabytes << "\n" << err.toStdString();
        const QRegularExpressionMatch line = said.match(err);
        ASSERT_TRUE(line.hasMatch()) << megabytes << "\n" << err.toStdString();
        EXPECT_EQ(line.captured(1).toULongLong(), megabytes);
        EXPECT_EQ(line.captured(3).toULongLong(), line.captured(2).toULongLong() * 1024);
        needed = line.captured(3).toULongLong();
    }
    ASSERT_GT(needed, 16384ull << 10);
    const PageRun run = openAnEventPageUnder(needed << 10, server, pages);
    EXPECT_TRUE(run.shown) << run.standardError.constData();
    EXPECT_FALSE(run.standardError.contains("web pages cannot be shown")) << run.standardError.constData();
}
