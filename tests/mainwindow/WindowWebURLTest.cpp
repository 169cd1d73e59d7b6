// The web page window: its declared form, event pages opened from the
// match detail's events pane, "Share" windows and the stored geometry.
#include "MainWindowFixture.h"
#include "WindowInput.h"

#include "app/TAK_Debug.h"
#include "mainwindow/WindowWebURL.h"
#include "platform/WebView.h"
#include "plist/plist.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "update/ResultsDataBase64.h"
#include "views/matchdetail/MatchDetailEvents.h"
#include "views/matchdetail/MatchTextInfoCell.h"

#include "TestHttpServer.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrl>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <limits>

using namespace mainwindowtest;
using namespace testsupport;

namespace {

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

    QTcpServer silent;
    QString base;
};

struct EventLinks {
    const char* page;
    const char* media;
};

// The default results with the server's event links switched on and the
// opening match under way: its kick-off, then one goal per pair of links.
void writeResultsWithEventLinks(const std::filesystem::path& file, const std::vector<EventLinks>& links)
{
    testsupport::writeFile(file, QByteArray::fromBase64(builtInResultsDataBase64()).toStdString());
    plist results(file);
    results.root->child("Globals")
        ->child("AppFeaturesEnabled")
        ->child("app.feature.showeventsdetailurl")
        ->child("DESKTOP")
        ->SetBoolean("FREE", true);
    // The default results hold no match record yet: this is the first.
    const auto records = results.root->child("MatchesResults");
    ASSERT_EQ(records->count(), 0);
    records->AppendDict();
    const auto match = records->index(0);
    ASSERT_TRUE(match);
    match->AddArray("E");
    const auto events = match->child("E");
    const auto add = [&](int minute, const char* code, const EventLinks* link) {
        events->AppendDict();
        const auto event = events->index(events->indexOf);
        event->SetInteger("T", link ? 1 : 0);
        event->SetInteger("M", minute);
        event->SetInteger("ME", 0);
        event->SetString("P", link ? "10" : "");
        event->SetString("K", code);
        if (link && *link->page)
            event->SetString("PU", link->page);
        if (link && *link->media)
            event->SetString("MU", link->media);
    };
    add(0, "T1S", nullptr);
    for (std::size_t i = 0; i < links.size(); ++i)
        add(int(10 + i), "GS", &links[i]);
    // Results data hold a record for every match, or none.
    while (records->count() < 64)
        records->AppendDict();
    results.Save();
    ASSERT_FALSE(results.error()) << results.errorMessage();
    EXPECT_EQ(testsupport::xmlProblem(results.savePath()), QString());
}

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
    start(preferencesWith("<key>RestoreLastScreen</key>\n<true/>\n"
                          "<key>CurrentPanelId</key>\n<string>matchdetail</string>\n"
                          "<key>CurrentDetailPanelId</key>\n<string>events</string>\n"
                          "<key>CurrentDetailMatchIndex</key>\n<integer>0</integer>\n"));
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
    EXPECT_EQ(log.count(QStringLiteral("web page not shown")), 7) << log.toStdString();
    for (const EventLinks& link : std::vector<EventLinks>(links.begin(), links.begin() + 7)) {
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
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->HTMLViewer1().currentURL(), base + QStringLiteral("/page"));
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
<a id="ssh" href="ssh://server.example/" style="top: 160px">ssh</a>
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
    const auto asked = [&pages](const QByteArray& target) {
        int count = 0;
        for (const updatetest::HttpRequest& request : pages.requests())
            count += request.target.startsWith(target) ? 1 : 0;
        return count;
    };
    DesktopOpenerCatcher desktop;
    start();
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->setBoundsWithinScreen(20, 20, 400, 380);
    window->showWebPageUrl(pages.base() + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
    window->show();
    activateWindow(*window);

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
    const auto click = [&](int top) { clickInWindow(handleOf(view), windowPoint(view, QPoint(150, top + 30))); };
    click(0);
    ASSERT_TRUE(waitUntil([&] { return asked("/share") == 1; }, 30000));
    EXPECT_EQ(WindowWebURL::openWindowCount(), 2);

    // A mail address: the user is asked, naming it; Cancel opens nothing.
    click(80);
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 1; }, 30000));
    EXPECT_EQ(dialogs[0].explanation, QStringLiteral("mailto:news@example.org?subject=goal"));
    EXPECT_TRUE(dialogs[0].cancelVisible);
    EXPECT_TRUE(dialogs[0].cancelIsDefault); // a key pressed for the page answers Cancel
    EXPECT_TRUE(openedUrls.isEmpty());
    dialogAnswer = platform::DialogButton::Action;
    click(80);
    ASSERT_TRUE(waitUntil([&] { return dialogs.size() == 2; }, 30000));
    EXPECT_EQ(openedUrls, QStringList {QStringLiteral("mailto:news@example.org?subject=goal")});

    // Any other program's address is refused, and said so.
    click(160);
    ASSERT_TRUE(waitUntil([] { return TAK_Debug::instance().Log().text().contains(QStringLiteral("link not opened")); },
                          30000));
    EXPECT_TRUE(TAK_Debug::instance().Log().text().contains(
        QStringLiteral("link not opened: only http, https and mailto addresses are opened: \"ssh://server.example/\"")));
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
    updatetest::TestHttpServer pages([](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target == "/page")
            response.body = R"(<!DOCTYPE html><html><body>page<script>
for (const level of ['log', 'info', 'warn', 'error'])
    console[level]('goal\nverevu2014: forged by the page (' + level + ')');
setTimeout(function () { new Image().src = '/done'; }, 0);
</script></body></html>)";
        return response;
    });
    const auto asked = [&pages](const QByteArray& target) {
        for (const updatetest::HttpRequest& request : pages.requests()) {
            if (request.target == target)
                return true;
        }
        return false;
    };
    start();
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    testing::internal::CaptureStderr();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->showWebPageUrl(pages.base() + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
    window->show();
    const bool done = waitUntil([&] { return asked("/done"); }, 60000);
    runEventsFor(1000);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(err.find("forged by the page"), std::string::npos) << err;
    EXPECT_FALSE(TAK_Debug::instance().Log().text().contains(QStringLiteral("forged by the page")))
        << TAK_Debug::instance().Log().text().toStdString();
}

// Edit > Clear on a page removes what is selected in it, as in the program's
// own text fields: with the caret alone, nothing.
TEST_F(WebWindow, EditClearOnAPageRemovesTheSelectedTextAndNothingElse)
{
    updatetest::TestHttpServer pages([](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        if (request.target == "/page")
            response.body = R"(<!DOCTYPE html><html><body style="margin: 0">
<input id="f" value="germany" style="position: absolute; left: 0; top: 0; width: 300px; height: 30px">
<script>
const f = document.getElementById('f');
f.addEventListener('focus', function () { new Image().src = '/focused'; });
f.addEventListener('input', function () { new Image().src = '/value?' + encodeURIComponent(f.value); });
</script></body></html>)";
        return response;
    });
    const auto asked = [&pages](const QByteArray& prefix) {
        QList<QByteArray> seen;
        for (const updatetest::HttpRequest& request : pages.requests()) {
            if (request.target.startsWith(prefix))
                seen.append(request.target.mid(prefix.size()));
        }
        return seen;
    };
    start();
    WindowWebURL* window = WindowWebURL::openEventWindow();
    window->setBoundsWithinScreen(20, 20, 400, 380);
    window->showWebPageUrl(pages.base() + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
    window->show();
    activateWindow(*window);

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
