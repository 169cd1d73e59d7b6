// The web page window: its declared form, event pages opened from the
// match detail's events pane, "Share" windows and the stored geometry.
#include "EventLinkResults.h"
#include "MainWindowFixture.h"
#include "WindowInput.h"
#include "X11WindowManagerRequests.h"

#include "app/TAK_Debug.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/system/Diagnostics.h"
#include "platform/web/WebView.h"
#include "platform/windows/NormalGeometry.h"
#include "platform/windows/StandardControls.h"
#include "plist/plist.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchTextInfoCell.h"

#include "TestHttpServer.h"

#include <gmock/gmock.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QHostAddress>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>

using namespace mainwindowtest;
using namespace testsupport;

namespace {

// A server's answers with one HTML page at "/page", and nothing at every
// other address (which a page's script asks for to say what it did).
updatetest::TestHttpServer::Handler pageAt(const QByteArray& html)
{
    return [html](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target == "/page")
            response.body = html;
        return response;
    };
}

// What follows the prefix in each address the server was asked for that
// begins with it, in the order asked (an empty text for the prefix itself).
QList<QByteArray> askedAfter(const updatetest::TestHttpServer& server, const QByteArray& prefix)
{
    QList<QByteArray> seen;
    for (const updatetest::HttpRequest& request : server.requests()) {
        if (request.target.startsWith(prefix))
            seen.append(request.target.mid(prefix.size()));
    }
    return seen;
}

// What the question before a mail link shows of the link, as one text: its
// form's rows and body, line by line (the line before them counts the
// recipients).
QString described(const platform::MessageDialog& dialog)
{
    return dialog.explanation.section(QLatin1Char('\n'), 1);
}

// Whether the server was asked for exactly this address.
bool wasAsked(const updatetest::TestHttpServer& server, const QByteArray& target)
{
    return askedAfter(server, target).contains(QByteArray());
}

// The pages the windows load go to a local server that takes the connection
// and never answers, the results server's event-detail page included: the
// tests look at what the windows ask for, nothing goes out to the network,
// and the web engine has no page to show before the windows close.
class WebWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
        base = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
        ::setenv("VEREVU_RESULTS_SERVER", base.toUtf8().constData(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("VEREVU_RESULTS_SERVER");
        MainWindowFixture::TearDown();
    }

    // Puts one event row into the events pane and shows it.
    void showEventRow(const QString& media, const QString& page)
    {
        showRow([&] {
            auto row = std::make_shared<MatchDetailEvents>();
            row->eventTime = QStringLiteral("45'");
            row->eventText = QStringLiteral("A. Player");
            row->eventMediaURL = media;
            row->eventPageURL = page;
            return row;
        }());
    }

    // Puts one row into the events pane and shows it.
    void showRow(const TAK_UI_ScrollViewTable::CellPtr& row)
    {
        auto& table = window().MatchDetailView();
        table.empty(false);
        table.setCurrentPanelId(QStringLiteral("events"));
        table.addRow(row);
        table.showPanel(QStringLiteral("events"), false);
    }

    // A double click on the first row of the match detail's table.
    void doubleClickFirstRow()
    {
        auto& table = window().MatchDetailView();
        ASSERT_GT(table.getCellItemCount(), 0);
        const QPoint point = pointOfRow(table, table.getCellItem(0));
        ASSERT_GE(point.y(), 0) << "the row is not in view";
        doubleClickAt(table, point);
    }

    // An event window showing `address`, placed at the screen's top left and
    // active, as a user who opened it has it.
    WindowWebURL* openActivePage(const QString& address)
    {
        WindowWebURL* window = WindowWebURL::openEventWindow();
        window->setBoundsWithinScreen(20, 20, 400, 380);
        window->showWebPageUrl(address, QStringLiteral("Goal"), QString());
        window->show();
        activateWindow(*window);
        return window;
    }

    // Serves a page of links on 127.0.0.1 (the markup of its body: blocks of
    // 300 x 60 px, each placed by its own "top"), starts the program with its
    // log on and shows the page active in an event window.
    platform::WebView& showLinksPage(const char* links)
    {
        const QByteArray body = QByteArray(R"(<!DOCTYPE html><html><head><style>
body { margin: 0 }
a { position: absolute; left: 0; width: 300px; height: 60px; display: block; background: #ddd }
</style></head><body>
)") + links + "</body></html>";
        linksPage = std::make_unique<updatetest::TestHttpServer>([body](const updatetest::HttpRequest&) {
            updatetest::HttpResponse response;
            response.headers = {{"Content-Type", "text/html"}};
            response.body = body;
            return response;
        });
        start();
        TAK_Debug::instance().debugEnabled = true;
        TAK_Debug::instance().enableLog();
        return openActivePage(linksPage->base() + QStringLiteral("/page"))->HTMLViewer1();
    }

    // A click on the middle of the link placed at `top`.
    static void clickLink(platform::WebView& view, int top)
    {
        clickInWindow(handleOf(view), windowPoint(view, QPoint(150, top + 30)));
    }

    // The first link clicked again until the page, drawn by then, takes the
    // click and its question shows (one more dialog).
    bool firstLinkAsks(platform::WebView& view)
    {
        const std::size_t before = dialogs.size();
        return waitUntil([&] {
            clickLink(view, 0);
            return waitUntil([&] { return dialogs.size() > before; }, 1000);
        }, 60000);
    }

    QTcpServer silent;
    QString base;
    std::unique_ptr<updatetest::TestHttpServer> linksPage;
};

} // namespace

TEST_F(WebWindow, AnEventRowOpensItsMediaOrItsPageInANewWindowWhereTheLastOneClosed)
{
    startShown();
    Window7& w = window();
    app->pref_WebWindowTop = 40;
    app->pref_WebWindowLeft = 50;
    app->pref_WebWindowWidth = 420;
    app->pref_WebWindowHeight = 300;
    w.showDetailOfMatch(0);
    waitUntilIdle();

    const QString page = base + QStringLiteral("/goal");
    showEventRow(base + QStringLiteral("/goal.mp4"), page);
    doubleClickFirstRow();
    ASSERT_EQ(WindowWebURL::openWindowCount(), 1);
    showEventRow(QString(), page);
    doubleClickFirstRow();
    showEventRow(QString(), QString());
    doubleClickFirstRow();
    ASSERT_EQ(WindowWebURL::openWindowCount(), 2);

    // The title: date, time, the teams, the event's minute and text.
    const QString teams = app->team1OfMatch(0, false) + QStringLiteral(" : ") + app->team2OfMatch(0, false);
    int checked = 0;
    for (WindowWebURL* window : WindowWebURL::openWindows()) {
        EXPECT_TRUE(window->title().contains(QStringLiteral(" | ") + teams + QStringLiteral(" | 45' | A. Player")))
            << window->title().toStdString();
        // The kick-off's time as the pages show it: hours and minutes.
        EXPECT_TRUE(window->title().contains(QRegularExpression(QStringLiteral("^.* \\d\\d:\\d\\d \\| "))))
            << window->title().toStdString();
        EXPECT_FALSE(window->title().contains(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"))))
            << window->title().toStdString();
        EXPECT_EQ(window->left(), 50);
        EXPECT_EQ(window->top(), 40);
        EXPECT_EQ(window->width(), 420);
        EXPECT_EQ(window->height(), 300);
        EXPECT_TRUE(window->isVisible());
        const QString address = window->HTMLViewer1().requestedURL();
        if (address == page)
            ++checked;
        else if (address.contains(QStringLiteral("event_details.php")))
            checked += 10;
    }
    EXPECT_EQ(checked, 11);

    // A row that is no event row, or another pane: nothing opens.
    showRow(std::make_shared<MatchTextInfoCell>());
    doubleClickFirstRow();
    w.switchDetailPanel(QStringLiteral("scorers"));
    waitUntilIdle();
    doubleClickFirstRow();
    EXPECT_EQ(WindowWebURL::openWindowCount(), 2);
}

TEST_F(WebWindow, ClosingStoresTheGeometryAndShareWindowsSitBesideTheMainWindow)
{
    start();
    Window7& w = window();
    auto* window = new WindowWebURL();
    EXPECT_EQ(window->title(), QStringLiteral("Media"));
    EXPECT_EQ(window->width(), 360);
    EXPECT_EQ(window->height(), 360);
    EXPECT_EQ(window->minimumWidth(), 64);
    EXPECT_EQ(window->minimumHeight(), 64);
    window->show();

    platform::WebView* share = window->HTMLViewer1_NewWindow(window->HTMLViewer1());
    ASSERT_NE(share, nullptr);
    auto* shareWindow = dynamic_cast<WindowWebURL*>(share->window());
    ASSERT_NE(shareWindow, nullptr);
    EXPECT_EQ(shareWindow->title(), QStringLiteral("Share"));
    EXPECT_EQ(shareWindow->left(), w.left() + 32);
    EXPECT_EQ(shareWindow->top(), w.top() + 32);
    EXPECT_EQ(shareWindow->width(), 580);
    EXPECT_EQ(shareWindow->height(), 360);

    // The Edit items reach the view.
    EXPECT_TRUE(shareWindow->triggerMenuItem(QStringLiteral("EditSelectAll")));
    EXPECT_TRUE(shareWindow->triggerMenuItem(QStringLiteral("EditCopy")));

    // The last one closed tells where the next event window opens.
    shareWindow->setLeft(120);
    EXPECT_TRUE(shareWindow->close());
    EXPECT_EQ(app->pref_WebWindowLeft, 120);
    EXPECT_EQ(app->pref_WebWindowWidth, 580);
    EXPECT_EQ(app->pref_WebWindowHeight, 360);
    waitUntilIdle();
    EXPECT_EQ(WindowWebURL::openWindowCount(), 1);
    WindowWebURL* next = WindowWebURL::openEventWindow();
    EXPECT_EQ(next->left(), 120);
    EXPECT_EQ(next->width(), 580);
}

// Moved and sized through the window manager, then maximised through it
// and closed so a second later, an event page's window leaves the next one
// the place and size it was given, not the maximised ones, whichever order
// the window manager tells the program a maximise's state and size in (the
// test runs under openbox, which tells the state first, under icewm and
// xfwm4, which tell the size first, and under fluxbox, which tells the
// height, the width and the state in steps). Brought back from maximised in
// between, it has them again. Maximised on one axis alone (tiled to half the
// screen), which Qt does not report as maximised, and closed so after a
// while, it leaves the same.
TEST_F(WebWindow, AWindowClosedMaximisedLeavesTheNextOneThePlaceAndSizeItHadBefore)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    start();
    WindowWebURL* window = openActivePage(base + QStringLiteral("/page"));
    ASSERT_TRUE(waitUntil([&] { return window->isShownOnScreen(); }));
    runEventsFor(300);
    const auto boundsOf = [](const platform::Window& w) { return QRect(w.left(), w.top(), w.width(), w.height()); };
    const QRect opened = boundsOf(*window);
    testsupport::x11::askToMoveAndResize(*window->peer(), QRect(90, 110, 520, 430));
    ASSERT_TRUE(waitUntil([&] { return boundsOf(*window).width() != opened.width(); }))
        << "the window was not sized";
    // Looked at for a second, then maximised.
    runEventsFor(1000);
    const QRect normal = boundsOf(*window);
    const auto maximise = [&](bool on) {
        testsupport::x11::askToMaximise(*window->peer(), on);
        return waitUntil([&] { return window->peer()->isMaximized() == on && (boundsOf(*window) != normal) == on; });
    };
    ASSERT_TRUE(maximise(true)) << "the window was not maximised";
    runEventsFor(300);
    EXPECT_EQ(window->normalBounds(), normal);
    ASSERT_TRUE(maximise(false)) << "the window was not brought back";
    runEventsFor(300);
    EXPECT_EQ(boundsOf(*window), normal);
    EXPECT_EQ(window->normalBounds(), normal);

    ASSERT_TRUE(maximise(true)) << "the window was not maximised";
    runEventsFor(1000);
    testsupport::x11::askToClose(*window->peer());
    ASSERT_TRUE(waitUntil([] { return WindowWebURL::openWindowCount() == 0; }));
    const auto stored = [&] {
        return QRect(app->pref_WebWindowLeft, app->pref_WebWindowTop, app->pref_WebWindowWidth, app->pref_WebWindowHeight);
    };
    EXPECT_EQ(stored(), normal);
    WindowWebURL* next = WindowWebURL::openEventWindow();
    next->show();
    ASSERT_TRUE(waitUntil([&] { return next->isShownOnScreen(); }));
    runEventsFor(300);
    EXPECT_FALSE(next->peer()->isMaximized());
    EXPECT_EQ(boundsOf(*next), normal);

    // Held longer than a size the user made as high as the screen takes to
    // count.
    testsupport::x11::askToMaximise(*next->peer(), true, testsupport::x11::Axes::Vertically);
    ASSERT_TRUE(waitUntil([&] { return boundsOf(*next).height() > normal.height(); }))
        << "the window was not maximised vertically";
    runEventsFor(platform::NormalGeometry::kSettleMs + 500);
    EXPECT_FALSE(next->peer()->isMaximized());
    EXPECT_EQ(next->normalBounds(), normal);
    testsupport::x11::askToClose(*next->peer());
    ASSERT_TRUE(waitUntil([] { return WindowWebURL::openWindowCount() == 0; }));
    EXPECT_EQ(stored(), normal);
}

// A window still open when the program quits closes with it: the next
// start opens the event window where it was, not where an earlier one was
// closed.
TEST_F(WebWindow, AWindowStillOpenAtQuitIsWhereTheNextOneOpens)
{
    startShown();
    window().showDetailOfMatch(0);
    waitUntilIdle();
    showEventRow(QString(), base + QStringLiteral("/goal"));
    doubleClickFirstRow();
    doubleClickFirstRow();
    std::vector<WindowWebURL*> windows = WindowWebURL::openWindows();
    ASSERT_EQ(windows.size(), 2u);
    // One is moved and closed by the user, the other moved and left open.
    windows[0]->setBounds(30, 40, 380, 300);
    windows[1]->setBounds(70, 80, 500, 420);
    ASSERT_TRUE(windows[0]->close());
    EXPECT_EQ(app->pref_WebWindowWidth, 380);

    chooseFromMenuBar(*windows[1], QStringLiteral("FileMenu"), QStringLiteral("FileQuit"));
    ASSERT_TRUE(app->quitRequested());
    const plist saved(prefs());
    ASSERT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetInteger("WebWindowLeft", 0), 70);
    EXPECT_EQ(saved.root->GetInteger("WebWindowTop", 0), 80);
    EXPECT_EQ(saved.root->GetInteger("WebWindowWidth", 0), 500);
    EXPECT_EQ(saved.root->GetInteger("WebWindowHeight", 0), 420);
}

TEST_F(WebWindow, AStoredGeometryOffEveryScreenOpensTheWindowOnTheScreen)
{
    start();
    const int most = std::numeric_limits<int32_t>::max();
    const int least = std::numeric_limits<int32_t>::min();
    const std::array<int, 4> stored[] = {{most, most, most, most}, {least, least, least, least}, {40, -900, 0, 5000}};
    for (const auto& [top, left, width, height] : stored) {
        SCOPED_TRACE(testing::Message() << top << " " << left << " " << width << " " << height);
        app->pref_WebWindowTop = top;
        app->pref_WebWindowLeft = left;
        app->pref_WebWindowWidth = width;
        app->pref_WebWindowHeight = height;
        WindowWebURL* window = WindowWebURL::openEventWindow();
        // Within the 800 x 600 screen and the window's smallest size.
        EXPECT_GE(window->left(), 0);
        EXPECT_GE(window->top(), 0);
        EXPECT_LE(window->left() + window->width(), 800);
        EXPECT_LE(window->top() + window->height(), 600);
        EXPECT_GE(window->width(), 64);
        EXPECT_GE(window->height(), 64);
        delete window;
    }
}

TEST_F(WebWindow, EventLinksFromTheServerOpenOnlyAbsoluteWebAddresses)
{
    // A scheme in capitals is still http.
    const std::string page = "HTTP://127.0.0.1:" + std::to_string(silent.serverPort()) + "/goal";
    const std::string media = base.toStdString() + "/goal.mp4";
    // Each goal carries one kind of address; the table lists the newest first.
    const std::vector<EventLinks> links = {
        {"ftp://\xD0\xB0\xD1\x80\xD1\x80\xD3\x8F\xD0\xB5.com/goal", ""}, // "аррӏе.com", all Cyrillic
        {"data:text/html,<h1>page</h1>", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"goal.html", ""},
        {"http:///no-host", ""},
        {"", "data:text/html,<video>"},
        {"", "file:///tmp/goal.mp4"},
        {page.c_str(), ""},
        {"", media.c_str()},
    };
    std::filesystem::create_directories(folder());
    writeResultsWithEventLinks(folder() / "results.xml", links);
    start(preferencesWith(preferencesShowingTheEventLinks()));
    Window7& w = window();
    w.setHeight(700);
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    activateWindow(w);
    waitUntilIdle();

    auto& table = w.MatchDetailView();
    ASSERT_EQ(table.getCellItemCount(), int(links.size()) + 1);
    int rows = 0;
    for (int i = 0; i < table.getCellItemCount(); ++i) {
        const auto row = std::dynamic_pointer_cast<MatchDetailEvents>(table.getCellItem(i));
        ASSERT_TRUE(row);
        if (row->eventPageURL.isEmpty() && row->eventMediaURL.isEmpty())
            continue;
        const QPoint point = pointOfRow(table, row);
        ASSERT_GE(point.y(), 0) << "row " << i << " is not in view";
        doubleClickAt(table, point);
        ++rows;
    }
    EXPECT_EQ(rows, int(links.size()));
    // The web page as it is, the media through the server's event-detail page.
    QStringList requested;
    for (WindowWebURL* window : WindowWebURL::openWindows())
        requested << window->HTMLViewer1().requestedURL();
    ASSERT_EQ(requested.size(), 2) << requested.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(requested.contains(QString::fromStdString(page)))
        << requested.join(QLatin1Char(' ')).toStdString();
    const auto detail = std::find_if(requested.begin(), requested.end(), [](const QString& address) {
        return address.contains(QStringLiteral("/event_details.php?media_url="));
    });
    ASSERT_NE(detail, requested.end()) << requested.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(detail->startsWith(base)) << detail->toStdString();

    // Every refused address is noted in the log, by name.
    const QString log = TAK_Debug::instance().Log().text();
    EXPECT_EQ(log.count(QStringLiteral("web page not shown")), 8) << log.toStdString();
    // A host that could pass for another in its ASCII form.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "web page not shown: not an absolute http or https address: \"ftp://xn--80ak6aa92e.com/goal\"")))
        << log.toStdString();
    for (const EventLinks& link : std::vector<EventLinks>(links.begin() + 1, links.begin() + 8)) {
        const QString refused = QString::fromUtf8(*link.page ? link.page : link.media);
        EXPECT_TRUE(log.contains(QStringLiteral("web page not shown: not an absolute http or https address: \"") +
                                 refused + QLatin1Char('"')))
            << refused.toStdString() << "\n" << log.toStdString();
    }
}

// As root the web engine's sandbox refuses to start, and would end the whole
// program with it, unsaved: the first web page comes up without the sandbox,
// the user is told so, and the program goes on.
TEST_F(WebWindow, AsRootTheFirstPageShowsWithoutTheSandboxAndTheProgramGoesOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "for a run as root";
    // The engine loads once per process.
    const QByteArray maps = testsupport::readFile("/proc/self/maps").c_str();
    if (maps.contains("libverevu_webengine"))
        GTEST_SKIP() << "the web engine was loaded by an earlier test of this process";
    ::unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    start();
    testing::internal::CaptureStderr();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->showWebPageUrl(base + QStringLiteral("/page"), QStringLiteral("Media"), QString());
    window->show();
    runEventsFor(1000);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("verevu2014: running as root: web pages are shown with the web engine's sandbox switched off"),
              std::string::npos)
        << err;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->HTMLViewer1().currentURL(), base + QStringLiteral("/page"));
}

namespace {

// What this process has in use of a resource that a limit counts (none of
// the size of a file, which counts each file alone).
unsigned long long inUse(int resource)
{
    if (resource == RLIMIT_FSIZE)
        return 0;
    if (resource == RLIMIT_NOFILE)
        return static_cast<unsigned long long>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                             std::filesystem::directory_iterator()));
    // Pages: total, resident, shared, text, (unused), data and stack.
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages[6] = {};
    for (unsigned long long& field : pages)
        statm >> field;
    const auto page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    return (resource == RLIMIT_AS ? pages[0] : pages[5]) * page;
}

} // namespace

// Under each limit the web engine needs room under that this process cannot
// raise (its hard limit as low as the soft one) and that leaves the engine
// too little room, neither the engine nor its OpenGL starts: every page
// window says which limit and what the engine needs under it, standard
// error says it once, and the program goes on. With only the soft limit that
// low, the program raises it as far as the engine needs, and the page loads.
// Each row runs in a process of its own: a hard limit lowered stays so.
TEST_F(WebWindow, UnderEachLimitTheEngineNeedsThePageWindowSaysWhichOrTheSoftLimitIsRaised)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row {
        const char* what;
        int resource;
        // The limit set, beyond what this process has in use.
        unsigned long long beyondInUse;
        bool hardToo;
        // The limit as the line names it, in its words (empty: none said).
        const char* limit;
        unsigned long long lineUnit;
        // Kept from the sanitizer build, whose shadow memory no limit on
        // memory leaves room for.
        bool memory;
    };
    const Row rows[] = {
        {"open files", RLIMIT_NOFILE, 8, true, "a limit of (\\d+) open files", 1, false},
        {"data", RLIMIT_DATA, 128ull << 20, true, "a data limit of (\\d+) MB", 1ull << 20, true},
        {"address space", RLIMIT_AS, 3ull << 30, true, "an address-space limit of (\\d+) MB", 1ull << 20, true},
        {"a soft limit of open files only", RLIMIT_NOFILE, 8, false, "", 1, false},
        // Used to leave each page gone: its process crashed.
        {"file size", RLIMIT_FSIZE, 1ull << 20, true, "a file-size limit of (\\d+) KB", 1024, false},
        {"a soft file-size limit only", RLIMIT_FSIZE, 1ull << 20, false, "", 1024, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.memory && kAddressSanitizer)
            continue;
        rlimit before {};
        ASSERT_EQ(::getrlimit(row.resource, &before), 0);
        // The figures of the child process, which it says on standard error:
        // the limit it set, what each page window shows ("notice: ..." or
        // "view"), whether the engine loaded, whether the page was asked for,
        // and its soft limit at the end.
        const auto limitOfChild = [](const std::string& err) {
            static const QRegularExpression set(QStringLiteral("^limit: (\\d+)$"), QRegularExpression::MultilineOption);
            return set.match(QString::fromStdString(err)).captured(1).toULongLong();
        };
        const auto refusedAsSaid = [&](const std::string& err) {
            const QString text = QString::fromStdString(err);
            const QRegularExpression said(QStringLiteral("^verevu2014: (web pages cannot be shown under %1: the web "
                                                         "engine needs (\\d+) .*\\(ulimit -. (\\d+)\\))$")
                                              .arg(QString::fromLatin1(row.limit)),
                                          QRegularExpression::MultilineOption);
            const QRegularExpressionMatch line = said.match(text);
            if (!line.hasMatch() || text.count(QStringLiteral("web pages cannot be shown")) != 1)
                return false;
            // Each window says it as the line does, the need as it was when
            // the window opened (what the program has in use moves).
            const QRegularExpression notice(
                QStringLiteral("^notice: Web pages cannot be shown under %1: the web engine needs \\d+ .*\\(ulimit -. "
                               "\\d+\\)\\.$")
                    .arg(QString::fromLatin1(row.limit).replace(QStringLiteral("(\\d+)"), line.captured(2))),
                QRegularExpression::MultilineOption);
            // The limit as set, and a need above it.
            return line.captured(2).toULongLong() == limitOfChild(err) / row.lineUnit &&
                   line.captured(3).toULongLong() > line.captured(2).toULongLong() &&
                   text.count(notice) == 2 && text.contains(QStringLiteral("engine: not loaded")) &&
                   text.contains(QStringLiteral("asked: no"));
        };
        const auto raised = [&](const std::string& err) {
            const QString text = QString::fromStdString(err);
            static const QRegularExpression soft(QStringLiteral("^soft: (\\d+)$"), QRegularExpression::MultilineOption);
            return !text.contains(QStringLiteral("web pages cannot be shown")) && text.count(QStringLiteral("view\n")) == 2 &&
                   text.contains(QStringLiteral("engine: loaded")) && text.contains(QStringLiteral("asked: yes")) &&
                   soft.match(text).captured(1).toULongLong() > limitOfChild(err);
        };
        // In the child process: the limit is set on the running program,
        // whose start had the room a start is given.
        const auto openPagesUnderTheLimit = [&] {
            startShown();
            window().showDetailOfMatch(0);
            waitUntilIdle();
            const rlim_t limit = inUse(row.resource) + row.beyondInUse;
            const rlimit limited {limit, row.hardToo ? limit : before.rlim_max};
            if (::setrlimit(row.resource, &limited) != 0)
                std::_Exit(3);
            std::fprintf(stderr, "limit: %llu\n", static_cast<unsigned long long>(limit));
            showEventRow(QString(), base + QStringLiteral("/goal"));
            doubleClickFirstRow();
            doubleClickFirstRow();
            const bool engine = row.hardToo ? (runEventsFor(500), false)
                                            : waitUntil([&] { return silent.hasPendingConnections(); }, 30000);
            for (WindowWebURL* page : WindowWebURL::openWindows()) {
                if (auto* notice = qobject_cast<QLabel*>(page->HTMLViewer1().peer()))
                    std::fprintf(stderr, "notice: %s\n", notice->text().toUtf8().constData());
                else if (page->isVisible())
                    std::fputs("view\n", stderr);
            }
            const bool loaded = QByteArray(readFile("/proc/self/maps").c_str()).contains("libverevu_webengine");
            std::fprintf(stderr, "engine: %s\nasked: %s\n", loaded ? "loaded" : "not loaded",
                         engine || silent.hasPendingConnections() ? "yes" : "no");
            rlimit after {};
            ::getrlimit(row.resource, &after);
            std::fprintf(stderr, "soft: %llu\n", static_cast<unsigned long long>(after.rlim_cur));
            std::fflush(stderr);
            std::_Exit(testing::Test::HasFailure() ? 2 : 0);
        };
        const std::function<bool(const std::string&)> asExpected =
            row.hardToo ? std::function<bool(const std::string&)>(refusedAsSaid) : raised;
        EXPECT_EXIT(openPagesUnderTheLimit(), testing::ExitedWithCode(0), testing::Truly(asExpected));
    }
}

namespace {

// The web engine's page (a QWebEnginePage, a child of the view's widget),
// and the process that shows it.
qint64 pageProcessOf(platform::WebView& view)
{
    for (QObject* child : view.peer()->children()) {
        if (child->inherits("QWebEnginePage"))
            return child->property("renderProcessPid").toLongLong();
    }
    return 0;
}

} // namespace

// An event page goes: the web engine's process that showed it ends (killed,
// as the system or the engine itself kills one), or a click on a mail link
// longer than the engine takes has the engine put its blank page in its
// place. The page's window says so where the page was, standard error says
// it once, and a later double-click on the event's row shows the page anew
// in that window, brought to the front: no second window opens over it.
TEST_F(WebWindow, APageThatIsGoneSaysWhyAndLaterPagesStillShow)
{
    // The page is a mail link from edge to edge, of 2.1 million characters.
    updatetest::TestHttpServer pages(pageAt(R"(<!DOCTYPE html><html><body style="margin: 0">
<a id="mail" style="position: fixed; left: 0; top: 0; right: 0; bottom: 0">mail</a>
<script>
document.getElementById('mail').href = 'mailto:fan@example.org?body=' + 'x'.repeat(2100000);
document.addEventListener('mousedown', function () { fetch('/pressed'); });
fetch('/shown');
</script></body></html>)"));
    startShown();
    window().showDetailOfMatch(0);
    waitUntilIdle();
    showEventRow(QString(), pages.base() + QStringLiteral("/page"));
    const struct {
        const char* how;
        std::function<void(platform::WebView&)> takeThePage;
        const char* why;
    } ways[] = {
        {"its process killed",
         [](platform::WebView& view) {
             const qint64 process = pageProcessOf(view);
             ASSERT_GT(process, 0);
             ASSERT_EQ(::kill(pid_t(process), SIGKILL), 0);
         },
         "the web engine's process that showed the page was killed"},
        {"a mail link longer than the engine takes",
         // Clicked again until the page, drawn by then, takes the click.
         [&pages](platform::WebView& view) {
             const qsizetype pressed = askedAfter(pages, "/pressed").size();
             EXPECT_TRUE(waitUntil([&] {
                 clickInWindow(handleOf(view), windowPoint(view));
                 return waitUntil([&] { return askedAfter(pages, "/pressed").size() > pressed; }, 1000);
             }, 30000));
         },
         "the web engine blocked the address the page went to, as it does one longer than 2 MB"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const qsizetype shown = askedAfter(pages, "/shown").size();
        doubleClickFirstRow();
        ASSERT_TRUE(waitUntil([&] { return askedAfter(pages, "/shown").size() == shown + 1; }, 60000));
        WindowWebURL* page = WindowWebURL::openWindows().back();
        activateWindow(*page);
        platform::WebView& view = page->HTMLViewer1();
        const qint64 process = pageProcessOf(view);
        testing::internal::CaptureStderr();
        way.takeThePage(view);
        QLabel* notice = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            notice = view.peer()->findChild<QLabel*>(QStringLiteral("verevu_page_gone"));
            return notice != nullptr;
        }, 60000));
        runEventsFor(300);
        const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->geometry(), view.peer()->rect());
        EXPECT_EQ(notice->text(), QStringLiteral("This page is gone: ") + QString::fromLatin1(way.why) +
                                      QStringLiteral(". Open it again to show it anew."));
        EXPECT_EQ(err, QStringLiteral("verevu2014: web page gone: ") + QString::fromLatin1(way.why) +
                           QLatin1Char('\n'));
        EXPECT_TRUE(openedUrls.isEmpty());

        // The event's page again (from the main window, active), in the
        // window that said it was gone, active again and, where the process
        // that showed it ended, in another.
        const int windows = WindowWebURL::openWindowCount();
        activateWindow(window());
        doubleClickFirstRow();
        EXPECT_TRUE(waitUntil([&] { return askedAfter(pages, "/shown").size() == shown + 2; }, 60000));
        EXPECT_EQ(WindowWebURL::openWindowCount(), windows);
        EXPECT_EQ(WindowWebURL::openWindows().back(), page);
        EXPECT_FALSE(view.peer()->findChild<QLabel*>(QStringLiteral("verevu_page_gone")));
        EXPECT_TRUE(waitUntil([&] { return page->isActive(); }));
        if (QString::fromLatin1(way.how).contains(QLatin1String("killed"))) {
            EXPECT_TRUE(waitUntil([&] { return pageProcessOf(view) > 0; }, 30000));
            EXPECT_NE(pageProcessOf(view), process);
        }
        page->close();
    }
}

namespace {

// Stands in for the desktop's opener of the schemes a page may ask for, so
// that an address the web engine handed to the desktop would be seen here
// (and no program started).
class DesktopOpenerCatcher : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSchemes[] = {"mailto", "ssh", "custom-scheme", "file"};
    DesktopOpenerCatcher()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopOpenerCatcher() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

// A page whose script tries, without the user, to open thirty windows and
// the addresses of other programs, then tells the server it is done; its
// three links wait for the user's clicks.
const QByteArray kRestlessPage = R"(<!DOCTYPE html>
<html><head><style>
body { margin: 0 }
a { position: absolute; left: 0; width: 300px; height: 60px; display: block; background: #ddd }
</style></head><body>
<a id="share" href="/share" target="_blank" style="top: 0">share</a>
<a id="mail" href="mailto:news@example.org?subject=goal" style="top: 80px">mail</a>
<a id="ssh" href="ssh://xn--mller-kva.example/" style="top: 160px">ssh</a>
<a id="attach" href="mailto:news@example.org?subject=goal&amp;%41ttach=%2Fetc%2Fpasswd" style="top: 240px">attach</a>
<script>
for (let i = 0; i < 30; ++i)
    window.open('/popup' + i);
document.getElementById('ssh').click();
document.getElementById('share').click();
setTimeout(function () {
    location.href = 'custom-scheme:do-something';
    new Image().src = '/tried';
}, 0);
</script>
</body></html>)";

} // namespace

TEST_F(WebWindow, APageOpensWindowsAndOtherProgramsOnlyForTheUsersClick)
{
    updatetest::TestHttpServer pages([](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        response.body = request.target == "/page" ? kRestlessPage : QByteArray("<html><body>share</body></html>");
        return response;
    });
    const auto asked = [&pages](const QByteArray& prefix) { return askedAfter(pages, prefix).size(); };
    DesktopOpenerCatcher desktop;
    start();
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    WindowWebURL* window = openActivePage(pages.base() + QStringLiteral("/page"));

    // Without the user: no window, no other program, nothing asked.
    ASSERT_TRUE(waitUntil([&] { return asked("/tried") == 1; }, 60000));
    runEventsFor(500);
    EXPECT_EQ(WindowWebURL::openWindowCount(), 1);
    EXPECT_EQ(asked("/popup"), 0);
    EXPECT_EQ(asked("/share"), 0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(openedUrls.isEmpty()) << openedUrls.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(QLatin1Char(' ')).toStdString();

    // The user's clicks on the links.
    platform::WebView& view = window->HTMLViewer1();
    const auto click = [&](int top) { clickLink(view, top); };
    click(0);
    ASSERT_TRUE(waitUntil([&] { return asked("/share") == 1; }, 30000));
    EXPECT_EQ(WindowWebURL::openWindowCount(), 2);

    // A mail address: the user is asked, shown what it gives; Cancel opens
    // nothing.
    click(80);
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 1; }, 30000));
    EXPECT_EQ(described(dialogs[0]), QStringLiteral("To: news@example.org\nsubject: goal"));
    EXPECT_TRUE(dialogs[0].cancelVisible);
    EXPECT_TRUE(dialogs[0].cancelIsDefault); // a key pressed for the page answers Cancel
    // Over the page's window, whose page asked; keys and clicks meant for
    // the page answer nothing.
    EXPECT_EQ(dialogs[0].window, window);
    EXPECT_TRUE(dialogs[0].answerAfterDelay);
    EXPECT_TRUE(openedUrls.isEmpty());
    dialogAnswer = platform::DialogButton::Action;
    click(80);
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 2; }, 30000));
    EXPECT_EQ(openedUrls, QStringList {QStringLiteral("mailto:news@example.org?subject=goal")});

    // Any other program's address is refused, and said so, its host named
    // as a page's question names it.
    click(160);
    ASSERT_TRUE(waitUntil([] { return TAK_Debug::instance().Log().text().contains(QStringLiteral("link not opened")); },
                          30000));
    EXPECT_TRUE(TAK_Debug::instance().Log().text().contains(QStringLiteral(
        "link not opened: only http, https and mailto addresses are opened: \"ssh://müller.example/\"")))
        << TAK_Debug::instance().Log().text().toStdString();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(openedUrls.size(), 1);
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(QLatin1Char(' ')).toStdString();

    // So is a mail address that would have the mail program attach a file.
    click(240);
    ASSERT_TRUE(waitUntil([] { return TAK_Debug::instance().Log().text().contains(
                                          QStringLiteral("a mail address that attaches a file")); },
                          30000));
    EXPECT_TRUE(TAK_Debug::instance().Log().text().contains(
        QStringLiteral("link not opened: a mail address that attaches a file: "
                       "\"mailto:news@example.org?subject=goal&Attach=%2Fetc%2Fpasswd\"")))
        << TAK_Debug::instance().Log().text().toStdString();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(openedUrls.size(), 1);
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(QLatin1Char(' ')).toStdString();

    // Windows for the user's clicks, up to a bound.
    activateWindow(*window);
    for (int more = 1; more <= WindowWebURL::kMaxPageWindows; ++more)
        click(0);
    ASSERT_TRUE(waitUntil([&] { return TAK_Debug::instance().Log().text().contains(
                                            QStringLiteral("web page window not opened")); },
                          30000));
    EXPECT_EQ(WindowWebURL::openWindowCount(), 1 + WindowWebURL::kMaxPageWindows);
}

#include "WindowWebURLTest.moc"

// A page's console speaks to its developer: none of it reaches the program's
// standard error or log, where a line break in it would pass for a line of
// the program's own.
TEST_F(WebWindow, APagesConsoleWritesNothingWhereTheProgramReports)
{
    updatetest::TestHttpServer pages(pageAt(R"(<!DOCTYPE html><html><body>page<script>
for (const level of ['log', 'info', 'warn', 'error'])
    console[level]('goal\nverevu2014: forged by the page (' + level + ')');
setTimeout(function () { new Image().src = '/done'; }, 0);
</script></body></html>)"));
    start();
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    testing::internal::CaptureStderr();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->showWebPageUrl(pages.base() + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
    window->show();
    const bool done = waitUntil([&] { return wasAsked(pages, "/done"); }, 60000);
    runEventsFor(1000);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(err.find("forged by the page"), std::string::npos) << err;
    EXPECT_FALSE(TAK_Debug::instance().Log().text().contains(QStringLiteral("forged by the page")))
        << TAK_Debug::instance().Log().text().toStdString();
}

// The web engine's own log (its errors: a picture from a server whose
// certificate it does not trust, for one) stays off standard error, which
// carries the program's own lines.
TEST_F(WebWindow, TheWebEnginesOwnLogStaysOffStandardError)
{
    updatetest::TestHttpServer secure([](const updatetest::HttpRequest&) { return updatetest::HttpResponse(); },
                                      updatetest::TestHttpServer::Transport::Https);
    const QByteArray pictureAddress = secure.base().toLatin1() + "/crest.png";
    updatetest::TestHttpServer pages(pageAt(R"(<!DOCTYPE html><html><body>page<img src=")" + pictureAddress +
                                            R"(" onerror="new Image().src = '/refused'"></body></html>)"));
    const auto refused = [&pages] { return wasAsked(pages, "/refused"); };
    // Qt's own notes go to the log, as in the program.
    platform::keepQtMessagesInTheLog();
    start();
    testing::internal::CaptureStderr();
    openActivePage(pages.base() + QStringLiteral("/page"));
    const bool done = waitUntil(refused, 60000);
    runEventsFor(1000);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    for (const QString& line : QString::fromStdString(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(QStringLiteral("verevu2014: "))) << err;
}

// A page window that has just opened has the keyboard focus on its page:
// the Edit menu and its keys act on the page at once, before any click into
// it. Each way of selecting in a window of its own.
TEST_F(WebWindow, TheEditMenuActsOnThePageAsItsWindowOpens)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    updatetest::TestHttpServer pages(pageAt(R"(<!DOCTYPE html><html><body>Goal by A. Player<script>
window.addEventListener('load', function () { new Image().src = '/shown'; });
</script></body></html>)"));
    const auto shown = [&pages] { return askedAfter(pages, "/shown").count(QByteArray()); };
    start();
    struct Case {
        const char* selection;
        std::function<void(WindowWebURL&)> selectAll;
    };
    const Case cases[] = {
        {"Edit > Select All",
         [](WindowWebURL& window) {
             chooseFromMenuBar(window, QStringLiteral("EditMenu"), QStringLiteral("EditSelectAll"));
         }},
        {"Ctrl+A",
         [](WindowWebURL& window) {
             QTest::keyClick(window.peer()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        QGuiApplication::clipboard()->clear();
        const int before = shown();
        WindowWebURL* window = openActivePage(pages.base() + QStringLiteral("/page"));
        ASSERT_TRUE(waitUntil([&] { return shown() > before; }, 60000));
        c.selectAll(*window);
        chooseFromMenuBar(*window, QStringLiteral("EditMenu"), QStringLiteral("EditCopy"));
        EXPECT_TRUE(waitUntil(
            [] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("Goal by A. Player")); }, 10000))
            << QGuiApplication::clipboard()->text().toStdString();
        window->close();
    }
}

// A page's own context menu speaks the interface language where Qt has a
// catalogue of the web engine's texts for it, its older one included (the
// Spanish one keeps them where the engine no longer asks for them).
TEST_F(WebWindow, APagesContextMenuSpeaksTheInterfaceLanguage)
{
    updatetest::TestHttpServer pages(
        pageAt(R"(<!DOCTYPE html><html><body style="margin: 0; height: 300px">page</body></html>)"));
    start();
    // The items of the page's context menu, opened with a click of the
    // right button (again until the page, drawn by then, answers it), then
    // left with Escape.
    const auto contextMenu = [](platform::WebView& view) {
        QStringList items;
        const auto shownMenu = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                    return menu;
            }
            return static_cast<QMenu*>(nullptr);
        };
        waitUntil([&] {
            clickInWindow(handleOf(view), windowPoint(view, QPoint(150, 150)), Qt::RightButton);
            return waitUntil([&] { return shownMenu() != nullptr; }, 1000);
        }, 60000);
        if (QMenu* menu = shownMenu()) {
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    items << action->text().remove(QLatin1Char('&'));
            }
            QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
            waitUntil([&] { return !shownMenu(); });
        }
        return items;
    };
    struct Case {
        const char* language;
        QStringList items;
    };
    const Case cases[] = {
        {"de", {"Zurück", "Vorwärts", "Neu laden", "Seite speichern", "Quelltext der Seite anzeigen"}},
        {"es", {"Atrás", "Adelante", "Recargar", "Save page", "View page source"}},
        {"en", {"Back", "Forward", "Reload", "Save page", "View page source"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        app->loadLocalizationData(QString::fromLatin1(c.language));
        WindowWebURL* window = openActivePage(pages.base() + QStringLiteral("/page"));
        EXPECT_EQ(contextMenu(window->HTMLViewer1()), c.items);
        window->close();
    }
}

// Edit > Clear on a page removes what is selected in it, as in the program's
// own text fields: with the caret alone, nothing.
TEST_F(WebWindow, EditClearOnAPageRemovesTheSelectedTextAndNothingElse)
{
    updatetest::TestHttpServer pages(pageAt(R"(<!DOCTYPE html><html><body style="margin: 0">
<input id="f" value="germany" style="position: absolute; left: 0; top: 0; width: 300px; height: 30px">
<script>
const f = document.getElementById('f');
f.addEventListener('focus', function () { new Image().src = '/focused'; });
f.addEventListener('input', function () { new Image().src = '/value?' + encodeURIComponent(f.value); });
</script></body></html>)"));
    const auto asked = [&pages](const QByteArray& prefix) { return askedAfter(pages, prefix); };
    start();
    WindowWebURL* window = openActivePage(pages.base() + QStringLiteral("/page"));

    // A click right of the text puts the caret at its end (clicked again
    // until the page, drawn by then, says the field has it).
    platform::WebView& view = window->HTMLViewer1();
    ASSERT_TRUE(waitUntil([&] {
        clickInWindow(handleOf(view), windowPoint(view, QPoint(250, 15)));
        return waitUntil([&] { return !asked("/focused").isEmpty(); }, 1000);
    }, 60000));
    QTest::keyClick(handleOf(view), 's');
    ASSERT_TRUE(waitUntil([&] { return !asked("/value?").isEmpty(); }, 30000));
    ASSERT_EQ(asked("/value?"), QList<QByteArray> {"germanys"});

    chooseFromMenuBar(*window, QStringLiteral("EditMenu"), QStringLiteral("EditClear"));
    runEventsFor(1000);
    EXPECT_EQ(asked("/value?"), QList<QByteArray> {"germanys"});

    chooseFromMenuBar(*window, QStringLiteral("EditMenu"), QStringLiteral("EditSelectAll"));
    chooseFromMenuBar(*window, QStringLiteral("EditMenu"), QStringLiteral("EditClear"));
    ASSERT_TRUE(waitUntil([&] { return asked("/value?").size() == 2; }, 30000));
    EXPECT_EQ(asked("/value?").last(), QByteArray());
}

// A mail link that the question before it used to show in part: everything
// it gives is in the question, whole; past the bounds it is refused, and
// said why.
TEST_F(WebWindow, TheQuestionBeforeAMailLinkShowsEveryRecipientAndFieldOrTheLinkIsRefused)
{
    platform::WebView& view = showLinksPage(R"(<a id="long" style="top: 0">long</a>
<a id="crowded" style="top: 80px">crowded</a>
<script>
function fans(n) {
    const list = [];
    for (let i = 1; i <= n; ++i)
        list.push('fan' + i + '@example.org');
    return list.join(',');
}
document.getElementById('long').href =
    'mailto:' + fans(300) + '?subject=goal&body=' + 'x'.repeat(5000) + '&bcc=hidden@example.org';
document.getElementById('crowded').href = 'mailto:' + fans(400) + '?cc=' + fans(101);
</script>)");
    ASSERT_TRUE(firstLinkAsks(view));
    ASSERT_EQ(dialogs.size(), 1u);
    const QString shown = described(dialogs[0]);
    EXPECT_TRUE(dialogs[0].explanation.startsWith(QStringLiteral("Recipients: To 300, Cc 0, Bcc 1\n")));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Bcc: hidden@example.org\nTo: fan1@example.org\nTo: fan2@example.org\n")));
    for (int i = 1; i <= 300; ++i)
        EXPECT_TRUE(shown.contains(QStringLiteral("\nTo: fan%1@example.org\n").arg(i))) << i;
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\nTo: fan300@example.org\nsubject: goal\nbody:\n") +
                               QString(5000, QLatin1Char('x'))))
        << shown.right(200).toStdString();
    EXPECT_TRUE(openedUrls.isEmpty());

    clickLink(view, 80);
    ASSERT_TRUE(waitUntil([] { return TAK_Debug::instance().Log().text().contains(QStringLiteral("link not opened")); },
                          30000));
    EXPECT_TRUE(TAK_Debug::instance().Log().text().contains(
        QStringLiteral("link not opened: a mail address with more than 500 recipients: \"mailto:fan1@example.org,")))
        << TAK_Debug::instance().Log().text().toStdString();
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(openedUrls.isEmpty());
}

// The mail program gets the address the question showed, made again from
// its recipients and fields, never the page's own text; a link whose text
// mail programs read otherwise than the question would show it, or that has
// the mail program read a file, is refused and said why.
TEST_F(WebWindow, TheMailProgramGetsTheAddressAsTheQuestionShowsIt)
{
    dialogAnswer = platform::DialogButton::Action;
    platform::WebView& view = showLinksPage(
        R"(<a href="mailto:fan@example.org?body=first%0Aline&amp;cc=a@example.org,%20b@example.org&amp;SUBJECT=1+1" style="top: 0">mail</a>
<a href="mailto:fan@example.org#?attach=/etc/passwd" style="top: 80px">fragment</a>
<a href="mailto://evil@attacker.example?subject=x" style="top: 160px">host</a>
<a href="mailto:fan@example.org?insert=%2Fetc%2Fpasswd" style="top: 240px">insert</a>
<a href="mailto:support@b%D0%B0nk.example,%22Doe,%20John%22%20%3Cj@example.org%3E?subject=Save%2050%&amp;body=Dear%20team%EF%B7%90Bcc:%20x@y.example" style="top: 300px">more</a>
)");
    const auto logged = [](const QString& line) { return TAK_Debug::instance().Log().text().contains(line); };
    ASSERT_TRUE(firstLinkAsks(view));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(described(dialogs[0]), QStringLiteral("Cc: a@example.org\nCc: b@example.org\nTo: fan@example.org\n"
                                                     "SUBJECT: 1+1\nbody:\nfirst\nline"));
    EXPECT_EQ(openedUrls, QStringList {QStringLiteral("mailto:fan@example.org?cc=a@example.org,b@example.org&"
                                                      "SUBJECT=1%2B1&body=first%0Aline")});

    // A look-alike domain in its ASCII form, a quoted name with a comma as
    // one recipient, its bare address, the page's stray "%" as itself and
    // its other escapes decoded, a noncharacter as an escape: shown, and
    // handed over so.
    clickLink(view, 300);
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 2; }, 30000));
    EXPECT_EQ(described(dialogs[1]),
              QStringLiteral("To: support@xn--bnk-6cd.example\nTo: j@example.org\n"
                             "subject: Save 50%\nbody:\nDear team\\ufdd0Bcc: x@y.example"));
    ASSERT_EQ(openedUrls.size(), 2);
    EXPECT_EQ(openedUrls[1], QStringLiteral("mailto:support@xn--bnk-6cd.example,j@example.org"
                                            "?subject=Save%2050%25&body=Dear%20team%EF%B7%90Bcc%3A%20x%40y.example"));

    const struct {
        int top;
        const char* said;
    } refused[] = {
        {80, "link not opened: a mail address with a part after \"#\": \"mailto:fan@example.org#?attach=/etc/passwd\""},
        {160, "link not opened: a mail address with a host part (\"mailto://\"): "
              "\"mailto://evil@attacker.example?subject=x\""},
        {240, "link not opened: a mail address that inserts a file: "
              "\"mailto:fan@example.org?insert=%2Fetc%2Fpasswd\""},
    };
    for (const auto& link : refused) {
        SCOPED_TRACE(link.said);
        clickLink(view, link.top);
        EXPECT_TRUE(waitUntil([&] { return logged(QString::fromUtf8(link.said)); }, 30000))
            << TAK_Debug::instance().Log().text().toStdString();
    }
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(openedUrls.size(), 2);
}

// A window a page asked for that shows no page goes, whichever way it was
// asked for: a mail address it was sent to (a link with target="_blank", a
// script's window.open on a click, a form with target="_blank") asks its
// question as a click on a link to it does, over the page's window; a
// "javascript:" link's window, which the engine blocks, a window sent to an
// address the engine hands to no one, and a blank one ("about:blank") go,
// and that is said. None of them is where the next window
// opens. A page's window that shows a page stays when a mail link in it is
// clicked.
TEST_F(WebWindow, AWindowAskedForAnotherProgramsAddressLeavesNoEmptyWindow)
{
    updatetest::TestHttpServer pages([](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        const QByteArray style = "<style>body { margin: 0 } a, form { position: absolute; left: 0; width: 300px; "
                                 "height: 40px; display: block; background: #ddd; margin: 0 } "
                                 "button { width: 300px; height: 40px }</style>";
        if (request.target == "/page")
            response.body = style + R"html(<a href="mailto:news@example.org?subject=goal" target="_blank" style="top: 0">mail</a>
<a href="#" onclick="window.open('mailto:open@example.org?subject=goal'); return false" style="top: 50px">open</a>
<form action="mailto:form@example.org" method="get" target="_blank" style="top: 100px"><input type="hidden" name="subject" value="goal"><button type="submit">send</button></form>
<a href="javascript:document.write('goal')" target="_blank" style="top: 150px">script</a>
<a href="#" onclick="window.open('').location.href = 'mailto:later@example.org'; return false" style="top: 200px">later</a>
<a href="/share" target="_blank" style="top: 250px">share</a>
<a href="#" onclick="window.open('about:blank'); return false" style="top: 300px; width: 90px">blank</a>
<a href="#" onclick="window.open(); return false" style="top: 300px; left: 100px; width: 90px">nothing</a>
<a href="#" onclick="window.open('about:blank').document.write('goal'); return false" style="top: 300px; left: 200px; width: 90px">written</a>)html";
        else if (request.target == "/share")
            response.body = style + R"(<a href="mailto:share@example.org" style="top: 0">mail</a>)";
        return response;
    });
    start();
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    WindowWebURL* window = openActivePage(pages.base() + QStringLiteral("/page"));
    platform::WebView& view = window->HTMLViewer1();
    const auto stored = [this] {
        return std::array<int, 4> {app->pref_WebWindowLeft, app->pref_WebWindowTop, app->pref_WebWindowWidth,
                                   app->pref_WebWindowHeight};
    };
    const std::array<int, 4> before = stored();
    // A link, a script's window.open on a click and a form, each for a mail
    // address with a window of its own: the question, and no window left.
    ASSERT_TRUE(firstLinkAsks(view));
    EXPECT_EQ(described(dialogs[0]), QStringLiteral("To: news@example.org\nsubject: goal"));
    // The question of the window that went is its opener's.
    EXPECT_EQ(dialogs[0].window, window);
    const struct {
        int top;
        const char* asked;
    } questions[] = {
        {50, "To: open@example.org\nsubject: goal"},
        {100, "To: form@example.org\nsubject: goal"},
    };
    for (const auto& link : questions) {
        SCOPED_TRACE(link.asked);
        const std::size_t asked = dialogs.size();
        activateWindow(*window);
        clickLink(view, link.top);
        ASSERT_TRUE(waitUntil([&] { return dialogs.size() > asked; }, 30000));
        EXPECT_EQ(described(dialogs.back()), QString::fromLatin1(link.asked));
        EXPECT_EQ(dialogs.back().window, window);
        EXPECT_TRUE(waitUntil([] { return WindowWebURL::openWindowCount() == 1; }, 30000));
    }
    // A "javascript:" link's window, which the engine blocks, a script's
    // window sent on to a mail address, which the engine hands to no one,
    // and a script's blank window (asked for by name or without an address;
    // one the script writes into too): each goes, and that is said.
    const QString closed = QStringLiteral("web page window closed: what the page asked it for shows no page");
    for (const QPoint link : {QPoint(150, 150), QPoint(150, 200), QPoint(45, 300), QPoint(145, 300), QPoint(245, 300)}) {
        SCOPED_TRACE(link.x() * 1000 + link.y());
        const qsizetype said = TAK_Debug::instance().Log().text().count(closed);
        activateWindow(*window);
        clickInWindow(handleOf(view), windowPoint(view, link + QPoint(0, 30)));
        EXPECT_TRUE(waitUntil([&] { return TAK_Debug::instance().Log().text().count(closed) > said; }, 30000))
            << TAK_Debug::instance().Log().text().toStdString();
        EXPECT_TRUE(waitUntil([] { return WindowWebURL::openWindowCount() == 1; }, 30000));
    }
    runEventsFor(500);
    EXPECT_EQ(WindowWebURL::openWindowCount(), 1);
    EXPECT_EQ(dialogs.size(), 3u);
    EXPECT_TRUE(openedUrls.isEmpty());
    // The windows the user never saw a page in are not where the next opens.
    EXPECT_EQ(stored(), before);

    activateWindow(*window);
    clickLink(view, 250);
    ASSERT_TRUE(waitUntil([&] { return wasAsked(pages, "/share"); }, 30000));
    ASSERT_EQ(WindowWebURL::openWindowCount(), 2);
    WindowWebURL* share = WindowWebURL::openWindows().back();
    activateWindow(*share);
    ASSERT_TRUE(firstLinkAsks(share->HTMLViewer1()));
    EXPECT_EQ(described(dialogs.back()), QStringLiteral("To: share@example.org"));
    EXPECT_EQ(dialogs.back().window, share);
    runEventsFor(500);
    EXPECT_EQ(WindowWebURL::openWindowCount(), 2);
}

namespace {

// A proxy on 127.0.0.1 that asks for a user name and password. It serves the
// pages of goal.example itself, a host that no name server knows: a page
// from there shows only through the proxy. Tunnels (https) it refuses.
class StadiumProxy {
public:
    explicit StadiumProxy(QByteArray password)
        : m_accepted("Basic " + (QByteArray("fan:") + password).toBase64())
        , m_server([this](const updatetest::HttpRequest& request) { return answer(request); })
    {
    }

    quint16 port() const { return m_server.port(); }
    QList<updatetest::HttpRequest> requests() const { return m_server.requests(); }
    int count(const QByteArray& target) const
    {
        int n = 0;
        for (const updatetest::HttpRequest& request : m_server.requests())
            n += request.target == target ? 1 : 0;
        return n;
    }
    // From now on it takes only this password.
    void changePassword(const QByteArray& password)
    {
        const QMutexLocker lock(&m_mutex);
        m_accepted = "Basic " + (QByteArray("fan:") + password).toBase64();
    }

private:
    updatetest::HttpResponse answer(const updatetest::HttpRequest& request)
    {
        updatetest::HttpResponse response;
        {
            const QMutexLocker lock(&m_mutex);
            if (request.header("Proxy-Authorization") != m_accepted) {
                response.status = 407;
                response.reason = "Proxy Authentication Required";
                response.headers = {{"Proxy-Authenticate", "Basic realm=\"stadium\""}};
                return response;
            }
        }
        if (request.method == "CONNECT") {
            response.status = 403;
            response.reason = "Forbidden";
            return response;
        }
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target == "http://goal.example/page")
            response.body = R"(<!DOCTYPE html><html><body>goal
<img src="/crest.png"><img src="https://secure.example/badge.png">
<script>fetch('/replay');</script></body></html>)";
        return response;
    }

    QMutex m_mutex;
    QByteArray m_accepted;
    updatetest::TestHttpServer m_server;
};

std::string proxyPreferences(quint16 port)
{
    return preferencesWith("<key>ProxyEnabled</key>\n<true/>\n<key>ProxyAddress</key>\n<string>127.0.0.1:" +
                           std::to_string(port) + "</string>\n<key>ProxyUsername</key>\n<string>fan</string>\n");
}

} // namespace

// With the proxy on, an event page and every request of it (pictures,
// scripts' requests, the tunnels of https) go through the proxy, with the
// options' user name and password when it asks. A proxy that refuses them
// gets them once, not again and again; the password shows nowhere.
TEST_F(WebWindow, AnEventPageAndEachOfItsRequestsGoThroughTheProxyWithItsUserNameAndPassword)
{
    StadiumProxy proxy("s3cret");
    start(proxyPreferences(proxy.port()));
    app->setProxyPassword(QStringLiteral("s3cret"));
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    testing::internal::CaptureStderr();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->showWebPageUrl(QStringLiteral("http://goal.example/page"), QStringLiteral("Goal"), QString());
    window->show();
    const bool loaded = waitUntil([&] { return proxy.count("http://goal.example/replay") > 0; }, 60000);
    runEventsFor(500);
    ASSERT_TRUE(loaded) << testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::WebView::engineProxy()->port, int(proxy.port()));

    const QByteArray credentials = "Basic " + QByteArray("fan:s3cret").toBase64();
    QSet<QByteArray> through;
    for (const updatetest::HttpRequest& request : proxy.requests()) {
        if (request.header("Proxy-Authorization") == credentials)
            through.insert(request.method + ' ' + request.target);
    }
    for (const char* request : {"GET http://goal.example/page", "GET http://goal.example/crest.png",
                                "GET http://goal.example/replay", "CONNECT secure.example:443"})
        EXPECT_TRUE(through.contains(request)) << request;
    // Asked for them once: the engine sends them unasked from then on.
    EXPECT_EQ(proxy.count("http://goal.example/page"), 2);

    // The proxy now wants another password than the options give: the page
    // is given up after one try with them, and that is said.
    proxy.changePassword("n3w");
    window->HTMLViewer1().loadURL(QStringLiteral("http://goal.example/again"));
    const bool refused = waitUntil([] {
        return TAK_Debug::instance().Log().text().contains(QStringLiteral("web page request given up"));
    }, 30000);
    runEventsFor(1000);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(refused) << err;
    EXPECT_GE(proxy.count("http://goal.example/again"), 2);
    EXPECT_LE(proxy.count("http://goal.example/again"), 3);
    EXPECT_TRUE(TAK_Debug::instance().Log().text().contains(QStringLiteral(
        "web page request given up: the proxy requires authentication: the user name and password were refused or "
        "not given")))
        << TAK_Debug::instance().Log().text().toStdString();
    EXPECT_EQ(err.find("s3cret"), std::string::npos) << err;
    EXPECT_FALSE(TAK_Debug::instance().Log().text().contains(QStringLiteral("s3cret")));
}

// With the proxy on, every page goes through it, one on a host name without
// a dot (a printer, a router, "wpad") or on a link-local address too: only
// the pages of this computer go to it directly.
TEST_F(WebWindow, WithTheProxyOnOnlyThisComputersPagesGoAroundIt)
{
    const auto page = [](const updatetest::HttpRequest&) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        response.body = "<html><body>page</body></html>";
        return response;
    };
    updatetest::TestHttpServer proxy(page);
    updatetest::TestHttpServer here(page);
    start(proxyPreferences(proxy.port()));
    struct Case {
        QString address;
        bool throughTheProxy;
    };
    const QString port = QString::number(here.port());
    const Case cases[] = {
        {QStringLiteral("http://printerbox/status"), true},
        {QStringLiteral("http://router/"), true},
        {QStringLiteral("http://wpad/wpad.dat"), true},
        {QStringLiteral("http://169.254.10.20/"), true},
        {QStringLiteral("http://goal.example/page"), true},
        {QStringLiteral("http://127.0.0.1:") + port + QStringLiteral("/numeric"), false},
        {QStringLiteral("http://localhost:") + port + QStringLiteral("/named"), false},
    };
    WindowWebURL* window = openActivePage(QStringLiteral("http://goal.example/start"));
    ASSERT_TRUE(waitUntil([&] { return wasAsked(proxy, "http://goal.example/start"); }, 60000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        window->HTMLViewer1().loadURL(c.address);
        const QByteArray absolute = c.address.toLatin1();
        const QByteArray path = QUrl(c.address).path().toLatin1();
        if (c.throughTheProxy) {
            EXPECT_TRUE(waitUntil([&] { return wasAsked(proxy, absolute); }, 30000));
        } else {
            EXPECT_TRUE(waitUntil([&] { return wasAsked(here, path); }, 30000));
            EXPECT_FALSE(wasAsked(proxy, absolute));
        }
    }
}

// A proxy that refuses the user name and password gets them once in a load
// of a page: every later request of that load that the proxy asks them for
// is given up without them, and the refusal is said once. The next load of
// the page tries them again. The proxy lets the page through and asks for
// the rest: the page's pictures, and its script's requests to other hosts.
// One picture first; once the proxy has refused that, twenty more and ten
// requests to ten hosts.
TEST_F(WebWindow, AProxyThatRefusedTheUserNameAndPasswordIsNotAskedAgainWithinALoad)
{
    updatetest::TestHttpServer proxy([](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        if (request.target.startsWith("http://gallery.example/page") || request.target == "http://gallery.example/done") {
            response.headers = {{"Content-Type", "text/html"}};
            response.body = R"(<!DOCTYPE html><html><body>gallery<script>
let left = 30;
function settled() {
    if (--left === 0)
        fetch('/done');
}
const first = new Image();
first.onload = first.onerror = function () {
    for (let i = 1; i <= 20; ++i) {
        const picture = new Image();
        picture.onload = picture.onerror = settled;
        picture.src = '/picture' + i + '.png';
    }
    for (let i = 1; i <= 10; ++i)
        fetch('http://host' + i + '.example/data').then(settled, settled);
};
first.src = '/picture0.png';
</script></body></html>)";
            return response;
        }
        response.status = 407;
        response.reason = "Proxy Authentication Required";
        response.headers = {{"Proxy-Authenticate", "Basic realm=\"stadium\""}};
        return response;
    });
    const auto count = [&proxy](const QByteArray& target) {
        int n = 0;
        for (const updatetest::HttpRequest& request : proxy.requests())
            n += request.target == target ? 1 : 0;
        return n;
    };
    const auto sent = [&proxy] {
        int n = 0;
        for (const updatetest::HttpRequest& request : proxy.requests())
            n += request.header("Proxy-Authorization").isEmpty() ? 0 : 1;
        return n;
    };
    start(proxyPreferences(proxy.port()));
    app->setProxyPassword(QStringLiteral("s3cret"));
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    const auto givenUp = [] {
        return TAK_Debug::instance().Log().text().count(QStringLiteral("web page request given up"));
    };
    testing::internal::CaptureStderr();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->showWebPageUrl(QStringLiteral("http://gallery.example/page"), QStringLiteral("Goal"), QString());
    window->show();
    const bool loaded = waitUntil([&] { return count("http://gallery.example/done") == 1; }, 60000);
    runEventsFor(500);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << err;
    // Every address was asked for through the proxy; the user name and
    // password went to it once, for the first picture.
    for (int i = 1; i <= 20; ++i)
        EXPECT_GE(count("http://gallery.example/picture" + QByteArray::number(i) + ".png"), 1) << i;
    for (int i = 1; i <= 10; ++i)
        EXPECT_GE(count("http://host" + QByteArray::number(i) + ".example/data"), 1) << i;
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(givenUp(), 1) << TAK_Debug::instance().Log().text().toStdString();
    const std::string line = "verevu2014: web page request given up";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line)) << err;

    // The next load asks for them again, once.
    window->HTMLViewer1().loadURL(QStringLiteral("http://gallery.example/page?again"));
    ASSERT_TRUE(waitUntil([&] { return count("http://gallery.example/done") == 2; }, 60000));
    runEventsFor(500);
    EXPECT_EQ(sent(), 2);
    EXPECT_EQ(givenUp(), 2);
}

// A page's question names its host as a browser's address bar names it: in
// its own letters only where it cannot be read as another host, else in its
// ASCII form, in the dialog's title and above its text. The test server is
// the engine's proxy, so that it serves hosts no name server knows.
TEST_F(WebWindow, APagesQuestionNamesItsHostAsBrowsersDo)
{
    const auto asking = [](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target.endsWith("/ask"))
            response.body = R"(<!DOCTYPE html><html><body>question<script>
const answer = prompt('Your name?', 'Zo');
new Image().src = '/answered?' + encodeURIComponent(answer);
</script></body></html>)";
        return response;
    };
    updatetest::TestHttpServer hosts(asking);
    updatetest::TestHttpServer ipv6(asking, updatetest::TestHttpServer::Transport::Http,
                                    QHostAddress(QHostAddress::LocalHostIPv6));
    start(preferencesWith("<key>ProxyEnabled</key>\n<true/>\n<key>ProxyAddress</key>\n<string>127.0.0.1:" +
                          std::to_string(hosts.port()) + "</string>\n"));
    // Asked through the proxy (the whole address) or, on this computer,
    // straight.
    const auto answered = [&](const QString& host) {
        const bool straight = host.startsWith(QLatin1Char('['));
        const QByteArray target = straight ? QByteArray("/answered?null") : "http://" + host.toLatin1() + "/answered?null";
        for (const updatetest::HttpRequest& request : (straight ? ipv6 : hosts).requests()) {
            if (request.target == target)
                return true;
        }
        return false;
    };
    const auto addressOf = [&](const QString& host) {
        return host.startsWith(QLatin1Char('[')) ? host + QStringLiteral(":%1").arg(ipv6.port()) : host;
    };
    struct Case {
        const char* host;
        const char* shown;
    };
    const Case cases[] = {
        {"xn--pple-43d.com", "xn--pple-43d.com"},     // "аpple.com", its first letter Cyrillic
        {"xn--80ak6aa92e.com", "xn--80ak6aa92e.com"}, // "аррӏе.com", all Cyrillic
        {"xn--ebb6ba.com", "xn--ebb6ba.com"},         // "հօօ.com", all Armenian
        {"xn--pple-p5b.com", "xn--pple-p5b.com"},     // "ɑpple.com", a Latin alpha
        {"xn--mller-kva.de", "müller.de"},
        {"goal.example", "goal.example"},
        // This computer's IPv6 address, which the engine reaches straight.
        {"[::1]", "[::1]"},
    };
    WindowWebURL* window = openActivePage(QStringLiteral("http://goal.example/start"));
    // The page waits in its question, and the program with it: the user
    // reads it and presses Escape from a timer.
    QString title;
    QString asker;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible() || !dialog->parentWidget() ||
                dialog->parentWidget()->window() != window->peer())
                continue;
            title = dialog->windowTitle();
            if (auto* text = dialog->findChild<QPlainTextEdit*>())
                asker = text->toPlainText();
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            return;
        }
    });
    user.start(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        title.clear();
        asker.clear();
        const QString host = QString::fromLatin1(c.host);
        window->HTMLViewer1().loadURL(QStringLiteral("http://") + addressOf(host) + QStringLiteral("/ask"));
        ASSERT_TRUE(waitUntil([&] { return answered(host); }, 60000));
        EXPECT_EQ(title, QString::fromUtf8(c.shown));
        EXPECT_EQ(asker, QString::fromUtf8(c.shown) + QStringLiteral(" says:"));
    }
}

// The web engine keeps the proxy it started with: a proxy changed after the
// first web page opened is noted on the options page, as long as it differs
// from the engine's. A change before that needs no note.
TEST_F(WebWindow, AProxyChangedAfterTheFirstPageIsNotedOnTheOptionsPage)
{
    startShown();
    Window7& w = window();
    w.switchPanel(QStringLiteral("options"));
    waitUntilIdle();
    platform::Label& note = w.Option_ProxyRestartLabel();
    const auto noteShown = [&] { return note.peer() && note.peer()->isVisible(); };

    clickOn(w.Option_UseProxy());
    typeInto(w.Option_ProxyAddress(), QStringLiteral("proxy.example:3128"));
    EXPECT_FALSE(noteShown());
    clickOn(w.Option_UseProxy());
    ASSERT_FALSE(app->pref_ProxyEnabled);

    // The first page starts the engine, without a proxy.
    WindowWebURL* page = WindowWebURL::openEventWindow();
    page->showWebPageUrl(base + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
    ASSERT_TRUE(platform::WebView::engineProxy());
    EXPECT_TRUE(platform::WebView::engineProxy()->host.isEmpty());
    activateWindow(w);

    clickOn(w.Option_UseProxy());
    EXPECT_TRUE(noteShown());
    EXPECT_EQ(note.text(), QStringLiteral("Web pages use the changed proxy once the program is started again."));
    // Switched off again, the proxy is the engine's: none.
    clickOn(w.Option_UseProxy());
    EXPECT_FALSE(noteShown());
}

// A proxy switched on that cannot be used is no reason to go straight to
// a page's host: no page loads, and the reason is said.
TEST_F(WebWindow, AProxySwitchedOnThatCannotBeUsedLoadsNoPageRatherThanGoStraight)
{
    start(preferencesWith("<key>ProxyEnabled</key>\n<true/>\n<key>ProxyAddress</key>\n<string></string>\n"));
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->showWebPageUrl(base + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
    window->show();
    ASSERT_TRUE(waitUntil(
        [] { return TAK_Debug::instance().Log().text().contains(QStringLiteral("web page not shown")); }, 30000));
    EXPECT_TRUE(TAK_Debug::instance().Log().text().contains(
        QStringLiteral("web page not shown: the proxy is switched on but has no address")))
        << TAK_Debug::instance().Log().text().toStdString();
    runEventsFor(1000);
    EXPECT_FALSE(silent.hasPendingConnections());
}

// A proxy's host that is no host name or address (a text with blanks, which
// the web engine's start would read as more than an address) is no proxy
// the pages can use: none loads, and the reason is said.
TEST_F(WebWindow, AProxyHostThatIsNoHostNameLoadsNoPage)
{
    start(preferencesWith("<key>ProxyEnabled</key>\n<true/>\n<key>ProxyAddress</key>\n"
                          "<string>proxy.example --no-proxy-server --x:3128</string>\n"));
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->showWebPageUrl(base + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
    window->show();
    ASSERT_TRUE(waitUntil(
        [] { return TAK_Debug::instance().Log().text().contains(QStringLiteral("web page not shown")); }, 30000));
    EXPECT_TRUE(TAK_Debug::instance().Log().text().contains(
        QStringLiteral("web page not shown: the proxy's address names no host name or IP address: "
                       "\"proxy.example --no-proxy-server --x\"")))
        << TAK_Debug::instance().Log().text().toStdString();
    runEventsFor(1000);
    EXPECT_FALSE(silent.hasPendingConnections());
}
