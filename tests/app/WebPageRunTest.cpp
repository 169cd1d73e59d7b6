// The real executable on an X server of the test's own with a window
// manager, under limits on the resources the web engine needs (open files,
// data, the user's processes, address space, the size of a file) as ulimit
// and prlimit set them, its event pages opened with a double-click on an
// event's row: where the limit leaves the web engine its room, or only its
// soft limit is lower and the program raises it, the page shows; under a
// smaller one, the page's window says why, standard error says it once, and
// the program runs on and quits keeping what a quit keeps.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "EventLinkResults.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UsedUpDescriptors.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace datafolderrun;
using desktoprun::XServer;
using testsupport::TempFolder;

namespace {

// How a run sets its limit: prlimit's option and value ("--nofile=40",
// "--nofile=40:4096" for a soft limit below a hard one), as the program
// starts or on the running program just before the page opens; as a user of
// its own (a launcher that starts the program and prlimit as that user).
// The page the event's link names, of those goalPage() serves.
struct LimitSetting {
    QString prlimitOption;
    bool onTheRunningProgram = false;
    QStringList asUser;
    unsigned user = 0;
    QString page = QStringLiteral("/goal");
};

LimitSetting asItStarts(const QString& prlimitOption)
{
    LimitSetting setting;
    setting.prlimitOption = prlimitOption;
    return setting;
}

// What a double-click on an event's page link did in one run under a limit.
struct PageRun {
    // The run was refused at its start, for too little memory.
    bool refused = false;
    // The page's own script ran, and asked the server for "/shown".
    bool shown = false;
    QByteArray standardError;
};

// The data folder of a run whose events pane lists goals with a page each
// (the page at `goal`; the last goal's at `lastGoal`, where one is given),
// the pane shown.
void putEventPagesIn(const fs::path& folder, const std::string& goal, const std::string& lastGoal = {})
{
    fs::create_directories(folder);
    std::vector<testsupport::EventLinks> links(4, testsupport::EventLinks {goal.c_str(), ""});
    if (!lastGoal.empty())
        links.back().page = lastGoal.c_str();
    testsupport::writeResultsWithEventLinks(folder / "results.xml", links);
    testsupport::writeFile(folder / "prefs.xml", prefsDocument(testsupport::preferencesShowingTheEventLinks()));
}

// The heights in the main window at which a double-click lands on a goal's
// row of the events pane, whose rows run from the last event down to the
// kick-off, 24 pixels apart.
constexpr int kSecondGoalRow = 390;
constexpr int kLastGoalRow = 342;

// A double-click on a goal's row of the events pane (the second goal's
// unless another is given), with a person's pauses, until the program takes
// it: a new window of its own on the X server (made as the page opens,
// before it shows), its line that the page was not opened, or what else the
// caller gives as a sign (a page shown anew in the window it went from opens
// none). On a busy machine the two clicks can reach the X server too far
// apart to be a double-click, and then open nothing.
void doubleClickAnEventPage(const XServer& server, desktoprun::RunningProgram& program, const QByteArray& window,
                            int row = kSecondGoalRow, const std::function<bool()>& takenOtherwise = {})
{
    const auto windowsOfTheProgram = [&] {
        const QByteArray found =
            server.xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
                            QString::number(program.pid()), QStringLiteral("--name"), QStringLiteral(".*")});
        return found.isEmpty() ? 0 : found.count('\n') + 1;
    };
    const qsizetype before = windowsOfTheProgram();
    const auto taken = [&] {
        return windowsOfTheProgram() > before || program.standardError().contains("the event's page was not opened") ||
               (takenOtherwise && takenOtherwise());
    };
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::fromLatin1(window),
                            QStringLiteral("200"), QString::number(row), QStringLiteral("mousedown"),
                            QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.08"),
                            QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("sleep"),
                            QStringLiteral("0.08"), QStringLiteral("mousedown"), QStringLiteral("1"),
                            QStringLiteral("sleep"), QStringLiteral("0.08"), QStringLiteral("mouseup"),
                            QStringLiteral("1")});
            return testsupport::waitUntil(taken, 30000);
        },
        90000))
        << program.standardError().constData();
}

PageRun openAnEventPageUnder(const LimitSetting& limit, const XServer& server, updatetest::TestHttpServer& pages)
{
    PageRun result;
    const std::string what = (limit.prlimitOption + (limit.onTheRunningProgram ? QStringLiteral(" on the running program")
                                                                                 : QStringLiteral(" as it starts")))
                                 .toStdString();
    TempFolder home;
    const fs::path folder = dataFolder(home);
    putEventPagesIn(folder, (pages.base() + limit.page).toStdString());
    if (!limit.asUser.isEmpty()) {
        for (const fs::path& path : {home.path(), folder, folder / "results.xml", folder / "prefs.xml"})
            EXPECT_EQ(::chown(path.c_str(), limit.user, limit.user), 0) << path;
    }
    testsupport::AppRun run = server.shown(untilShown(home.path()));
    run.launcher = limit.asUser;
    if (!limit.onTheRunningProgram)
        run.launcher << QStringLiteral("prlimit") << limit.prlimitOption << QStringLiteral("--");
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
    if (limit.onTheRunningProgram) {
        // By the program's own user, as a user lowers the limits of a
        // program of theirs.
        const QStringList prlimit = limit.asUser + QStringList {QStringLiteral("prlimit"), QStringLiteral("--pid"),
                                                                QString::number(program.pid()), limit.prlimitOption};
        EXPECT_EQ(QProcess::execute(prlimit.first(), prlimit.mid(1)), 0) << what;
    }
    doubleClickAnEventPage(server, program, shown.first());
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

std::optional<std::string> missingForPages()
{
    if (const std::optional<QString> missing = desktoprun::missingTool(
            {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"), QStringLiteral("xprop"),
             QStringLiteral("dbus-daemon"), QStringLiteral("prlimit")}))
        return missing->toStdString() + " is missing (tools/install-deps installs it)";
    return std::nullopt;
}

// A picture of 1920 by 1080 pixels, as a PNG file: of no one colour, so
// that the web engine decodes it whole.
QByteArray fullHdPicture()
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
    }
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return file;
}

// Pages whose script asks for "/shown" once it runs: "/goal"; "/pictured",
// with that picture, once it has loaded; "/reloading", which loads itself
// again every second.
updatetest::TestHttpServer::Handler goalPage()
{
    return [](const updatetest::HttpRequest& request) {
        static const QByteArray picture = fullHdPicture();
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target == "/goal")
            response.body = "<!DOCTYPE html><html><body><h1>Goal</h1><script>fetch('/shown')</script></body></html>";
        else if (request.target == "/pictured")
            response.body = "<!DOCTYPE html><html><body><h1>Goal</h1>"
                            "<img src=\"/goal.png\" onload=\"fetch('/shown')\"></body></html>";
        else if (request.target == "/reloading")
            response.body = "<!DOCTYPE html><html><body><h1>Goal</h1><script>fetch('/shown');"
                            "setTimeout(function () { location.reload(); }, 1000)</script></body></html>";
        else if (request.target == "/goal.png") {
            response.headers = {{"Content-Type", "image/png"}};
            response.body = picture;
        }
        return response;
    };
}

} // namespace

// An open-file limit lowered on the running program below what it holds
// (prlimit --pid): an event page used to leave the program waiting for good
// for an answer of the X server (the picture of a new window comes as an
// open file), a termination signal unanswered, the preferences lost and the
// lock left behind. The page is not opened, standard error says why, and
// the program runs on to a quit that ends.
TEST(WebPageRun, UnderAnOpenFileLimitLoweredBelowWhatTheProgramHoldsAnEventPageIsNotOpenedAndSaid)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << testsupport::kNoDescriptorLimitsUnderTheSanitizer;
    if (const std::optional<std::string> missing = missingForPages())
        GTEST_SKIP() << *missing;
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    updatetest::TestHttpServer pages(goalPage());
    TempFolder home;
    const fs::path folder = dataFolder(home);
    putEventPagesIn(folder, (pages.base() + QStringLiteral("/goal")).toStdString());
    const std::string prefs = testsupport::readFile(folder / "prefs.xml");
    desktoprun::RunningProgram program(server.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    const QList<QByteArray> shown = server.visibleWindows(program.pid());
    ASSERT_EQ(shown.size(), 1);
    const auto limitFiles = [&](const QString& files) {
        return QProcess::execute(QStringLiteral("prlimit"), {QStringLiteral("--pid"), QString::number(program.pid()),
                                                             QStringLiteral("--nofile=") + files});
    };

    ASSERT_EQ(limitFiles(QStringLiteral("8")), 0);
    doubleClickAnEventPage(server, program, shown.first());
    EXPECT_TRUE(program.waitFor("the event's page was not opened: too many open files (ulimit -n 8)", 30000))
        << program.standardError().constData();
    EXPECT_TRUE(program.running()) << program.standardError().constData();
    EXPECT_EQ(server.visibleWindows(program.pid()).size(), 1);
    EXPECT_EQ(pages.requestCount(), 0);

    // The quit cannot open a file to save in: it says so by the cause, and
    // leaves the preferences as they were and no lock behind.
    EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
    EXPECT_TRUE(program.standardError().contains("message: Unable to save in the data folder " + folder.string() +
                                                 ": too many open files (ulimit -n 8); the changes of this run "
                                                 "will not be kept.\n"))
        << program.standardError().constData();
    EXPECT_EQ(testsupport::readFile(folder / "prefs.xml"), prefs);
    EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
}

// At the limits under which the program used to crash inside the graphics
// driver or the web engine (about 350 to 800 MB), or said no OpenGL (about
// 300 MB), or showed nothing (4 and 16 GB): the line names the limit and
// what a page needs, in the kilobytes that ulimit -v takes; under exactly
// that need, the page shows.
TEST(WebPageRun, UnderAnAddressSpaceLimitAnEventPageShowsOrItsWindowSaysWhy)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << kNoMemoryLimitsUnderTheSanitizer;
    if (const std::optional<std::string> missing = missingForPages())
        GTEST_SKIP() << *missing;
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    updatetest::TestHttpServer pages(goalPage());

    static const QRegularExpression said(
        QStringLiteral("^verevu2014: web pages cannot be shown under an address-space limit of (\\d+) MB: the web "
                       "engine needs (\\d+) MB for each page \\(ulimit -v (\\d+)\\)$"),
        QRegularExpression::MultilineOption);
    unsigned long long needed = 0;
    for (const unsigned long long megabytes : {300ull, 400ull, 800ull, 4096ull, 16384ull}) {
        const PageRun run = openAnEventPageUnder(asItStarts(QStringLiteral("--as=%1").arg(megabytes << 20)), server, pages);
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
    const PageRun run = openAnEventPageUnder(asItStarts(QStringLiteral("--as=%1").arg(needed << 10)), server, pages);
    EXPECT_TRUE(run.shown) << run.standardError.constData();
    EXPECT_FALSE(run.standardError.contains("web pages cannot be shown")) << run.standardError.constData();
}

namespace {

// One limit the web engine needs room under, as prlimit sets it and as the
// program's line names it.
struct EngineLimit {
    const char* name;
    // prlimit's option, and the bytes of one unit of its value in one unit
    // of ulimit (1 for a count, 1,024 for memory, which prlimit takes in
    // bytes and ulimit in kilobytes).
    const char* option;
    unsigned long long bytesPerUlimitUnit;
    // A limit under which the engine used to end the whole program as a page
    // opened, in prlimit's unit, and the same in the unit of the line.
    unsigned long long tooSmall;
    unsigned long long tooSmallAsSaid;
    // The line, with the limit, what the engine needs and the ulimit value
    // captured; the unit of the line in ulimit's units (1,024 KB in a MB).
    const char* line;
    unsigned long long ulimitUnitsPerLineUnit;
    // What the program has in use when the page opens, which the need
    // counts, moves a little from one run to the next (a worker thread of
    // its own more or less, with its stack): the room, in prlimit's unit,
    // that a run at the figure another run named is given for that.
    unsigned long long moves;
    // Only a user's own processes count, and root has no such limit: the
    // program runs as a user of its own.
    bool asAnotherUser;
    // Kept from the sanitizer build, whose shadow memory no limit on memory
    // leaves room for.
    bool memory;
    // The event's page, of those goalPage() serves: one that needs what
    // pages hold, where that moves the need.
    const char* page = "/goal";
};

void PrintTo(const EngineLimit& limit, std::ostream* out)
{
    *out << limit.name;
}

class WebPageRunUnder : public testing::TestWithParam<EngineLimit> {};

} // namespace

// Under each limit the web engine needs: set as the program starts and on
// the running program below what the engine needs, the page's window says
// which limit and what the engine needs under it (the ulimit value that
// gives it), standard error says so once, and the program runs on to a quit
// that keeps what a quit keeps; with only the soft limit below and the hard
// one leaving room, as desktop sessions start programs, the program raises
// its soft limit and the page shows; at the figure the line names, the page
// shows.
TEST_P(WebPageRunUnder, EachLimitTheEngineNeedsAnEventPageShowsOrItsWindowSaysWhich)
{
    const EngineLimit& limit = GetParam();
    if (limit.memory && kAddressSanitizer)
        GTEST_SKIP() << kNoMemoryLimitsUnderTheSanitizer;
    if (const std::optional<std::string> missing = missingForPages())
        GTEST_SKIP() << *missing;
    LimitSetting setting;
    setting.page = QString::fromLatin1(limit.page);
    const testsupport::UserOfItsOwn ownUser;
    if (limit.asAnotherUser) {
        std::string whyNot;
        setting.user = ownUser.id();
        const std::optional<QStringList> launcher = testsupport::anotherUserLauncher(whyNot, {}, setting.user);
        if (!launcher)
            GTEST_SKIP() << whyNot;
        setting.asUser = *launcher;
    }
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    updatetest::TestHttpServer pages(goalPage());
    const QRegularExpression said(QStringLiteral("^verevu2014: web pages cannot be shown under ") +
                                      QString::fromLatin1(limit.line) + QLatin1Char('$'),
                                  QRegularExpression::MultilineOption);
    const auto option = [&](const QString& value) {
        return QString::fromLatin1(limit.option) + QLatin1Char('=') + value;
    };

    // Below the need, as it starts and on the running program: the need
    // named, in the unit of ulimit.
    unsigned long long need = 0;
    for (const bool onTheRunningProgram : {false, true}) {
        SCOPED_TRACE(onTheRunningProgram ? "on the running program" : "as it starts");
        setting.prlimitOption = option(QString::number(limit.tooSmall));
        setting.onTheRunningProgram = onTheRunningProgram;
        const PageRun run = openAnEventPageUnder(setting, server, pages);
        ASSERT_FALSE(run.refused);
        const QString err = QString::fromUtf8(run.standardError);
        EXPECT_FALSE(run.shown) << err.toStdString();
        EXPECT_EQ(err.count(QStringLiteral("web pages cannot be shown")), 1) << err.toStdString();
        const QRegularExpressionMatch line = said.match(err);
        ASSERT_TRUE(line.hasMatch()) << err.toStdString();
        EXPECT_EQ(line.captured(1).toULongLong(), limit.tooSmallAsSaid);
        EXPECT_EQ(line.captured(3).toULongLong(), line.captured(2).toULongLong() * limit.ulimitUnitsPerLineUnit);
        need = line.captured(3).toULongLong();
        EXPECT_GT(need * limit.bytesPerUlimitUnit, limit.tooSmall);
    }

    // The soft limit below, the hard one above: raised as far as the need.
    // At the figure named (with the room for what moves between runs), as a
    // hard limit on the running program.
    const unsigned long long needInPrlimitUnits = need * limit.bytesPerUlimitUnit;
    const std::pair<const char*, QString> shownUnder[] = {
        {"a soft limit below the need", option(QStringLiteral("%1:%2").arg(limit.tooSmall).arg(needInPrlimitUnits * 2))},
        {"the figure named", option(QString::number(needInPrlimitUnits + limit.moves))},
    };
    for (const auto& [what, prlimitOption] : shownUnder) {
        SCOPED_TRACE(what);
        setting.prlimitOption = prlimitOption;
        setting.onTheRunningProgram = std::string(what) == "the figure named";
        const PageRun run = openAnEventPageUnder(setting, server, pages);
        EXPECT_TRUE(run.shown) << run.standardError.constData();
        EXPECT_FALSE(run.standardError.contains("web pages cannot be shown")) << run.standardError.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WebPageRunUnder,
    testing::Values(
        // Used to crash from 20 to 48 files (SIGTRAP, SIGSEGV).
        EngineLimit {"OpenFiles", "--nofile", 1, 40, 40,
                     "a limit of (\\d+) open files: the web engine needs (\\d+) open files in the program "
                     "\\(ulimit -n (\\d+)\\)",
                     1, 2, false, false},
        // Used to end in an uncaught std::bad_alloc from 300 to 400 MB.
        EngineLimit {"Data", "--data", 1024, 350ull << 20, 350,
                     "a data limit of (\\d+) MB: the web engine needs (\\d+) MB of data in the program "
                     "\\(ulimit -d (\\d+)\\)",
                     1024, 16ull << 20, false, true},
        // Used to crash from 10 to 40 (SIGTRAP), or to leave the page empty
        // and the quit waiting for good.
        EngineLimit {"Processes", "--nproc", 1, 40, 40,
                     "a limit of (\\d+) processes and threads of the user: the web engine needs (\\d+) with those the "
                     "user runs now, and only root can raise that hard limit \\(ulimit -Hu (\\d+)\\)",
                     1, 4, true, false},
        EngineLimit {"AddressSpace", "--as", 1024, 4096ull << 20, 4096,
                     "an address-space limit of (\\d+) MB: the web engine needs (\\d+) MB for each page "
                     "\\(ulimit -v (\\d+)\\)",
                     1024, 0, false, true},
        // Used to leave the page gone: the engine's page process crashed
        // (its shared memory not grown) or was ended by SIGXFSZ. The page
        // holds a picture of 1920 by 1080, which the need leaves room for.
        EngineLimit {"FileSize", "--fsize", 1024, 1ull << 20, 1024,
                     "a file-size limit of (\\d+) KB: the web engine needs (\\d+) KB for the files of its shared "
                     "memory \\(ulimit -f (\\d+)\\)",
                     1, 0, false, false, "/pictured"},
        EngineLimit {"FileSizeOfAUser", "--fsize", 1024, 64ull << 10, 64,
                     "a file-size limit of (\\d+) KB: the web engine needs (\\d+) KB for the files of its shared "
                     "memory, and only root can raise that hard limit \\(ulimit -Hf (\\d+)\\)",
                     1, 0, true, false, "/pictured"}),
    [](const testing::TestParamInfo<EngineLimit>& info) { return std::string(info.param.name); });

// A file-size limit lowered on the running program once the web engine runs
// (prlimit --pid): the page it showed went as it loaded itself again, and
// opened again it went again each time, as did every further page, its
// window asking to open it again, which could not help. Opened again, the
// window it went from says which limit and what the engine needs, as does
// a further page's window, standard error says it once for each limit, and
// the program runs on to a quit that keeps what a quit keeps.
TEST(WebPageRun, UnderAFileSizeLimitLoweredOnceTheEngineRunsAPageOpenedAgainOrAnotherSaysWhy)
{
    if (const std::optional<std::string> missing = missingForPages())
        GTEST_SKIP() << *missing;
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    updatetest::TestHttpServer pages(goalPage());
    TempFolder home;
    const fs::path folder = dataFolder(home);
    putEventPagesIn(folder, (pages.base() + QStringLiteral("/reloading")).toStdString(),
                    (pages.base() + QStringLiteral("/goal")).toStdString());
    desktoprun::RunningProgram program(server.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    const QList<QByteArray> shown = server.visibleWindows(program.pid());
    ASSERT_EQ(shown.size(), 1);
    const auto limitFileSize = [&](unsigned long long bytes) {
        return QProcess::execute(QStringLiteral("prlimit"), {QStringLiteral("--pid"), QString::number(program.pid()),
                                                             QStringLiteral("--fsize=%1").arg(bytes)});
    };
    const auto asked = [&](const QByteArray& target) {
        const QList<updatetest::HttpRequest> requests = pages.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const updatetest::HttpRequest& request) { return request.target == target; });
    };
    const auto said = [&](const QByteArray& line) { return program.standardError().count(line); };
    const QByteArray gone = "verevu2014: web page gone: ";
    const auto underLimit = [](int kilobytes) {
        return "verevu2014: web pages cannot be shown under a file-size limit of " + QByteArray::number(kilobytes) +
               " KB: the web engine needs 8196 KB for the files of its shared memory (ulimit -f 8196)\n";
    };

    // The page shows, and has loaded itself again under no limit.
    doubleClickAnEventPage(server, program, shown.first());
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked("/shown") >= 2; }, 60000))
        << program.standardError().constData();
    EXPECT_EQ(said(gone), 0) << program.standardError().constData();

    // Lowered: the page goes as it loads itself again, which the program
    // cannot keep from happening; opened again, its window says why.
    ASSERT_EQ(limitFileSize(1ull << 20), 0);
    ASSERT_TRUE(program.waitFor(gone, 60000)) << program.standardError().constData();
    const qsizetype loadsBefore = asked("/reloading");
    doubleClickAnEventPage(server, program, shown.first(), kSecondGoalRow,
                           [&] { return said(underLimit(1024)) > 0; });
    EXPECT_TRUE(program.waitFor(underLimit(1024), 30000)) << program.standardError().constData();
    EXPECT_EQ(server.visibleWindows(program.pid()).size(), 2);

    // Lowered further, another event's page in a window of its own.
    ASSERT_EQ(limitFileSize(512ull << 10), 0);
    doubleClickAnEventPage(server, program, shown.first(), kLastGoalRow);
    EXPECT_TRUE(program.waitFor(underLimit(512), 30000)) << program.standardError().constData();
    EXPECT_EQ(server.visibleWindows(program.pid()).size(), 3);

    EXPECT_TRUE(program.running()) << program.standardError().constData();
    EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
    EXPECT_EQ(said(gone), 1) << program.standardError().constData();
    EXPECT_EQ(said(underLimit(1024)), 1) << program.standardError().constData();
    EXPECT_EQ(said(underLimit(512)), 1) << program.standardError().constData();
    EXPECT_EQ(asked("/reloading"), loadsBefore);
    EXPECT_EQ(asked("/goal"), 0);
    EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
    EXPECT_NE(testsupport::readFile(folder / "prefs.xml").find("<key>WebWindowWidth</key>"), std::string::npos);
}
