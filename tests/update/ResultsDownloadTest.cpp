// The results download of the main window against a real HTTP server (and
// proxy) on 127.0.0.1: the update button's states, redirects, failures,
// cancelling, the proxy's credentials, and the real executable updating at
// start.
#include "RealShapedResults.h"
#include "TestHttpServer.h"
#include "UpdateTestSupport.h"
#include "WindowInput.h"

#include "mainwindow/ProxyPreference.h"
#include "platform/network/HostReach.h"
#include "mainwindow/ToolbarUpdateButton.h"
#include "platform/system/FileCommitQueue.h"
#include "platform/system/Timer.h"
#include "platform/system/Version.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "views/bracket/Stage2Cell.h"
#include "views/bracket/Stage2View.h"
#include "views/calendar/MatchRowCell.h"
#include "views/groups/GroupRowCell.h"
#include "views/matchdetail/MatchDetailHeaderView.h"
#include "plist/plistDict.h"
#include "tournament/TournamentRecords.h"
#include "update/ResultsLimits.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <semaphore>
#include <thread>

#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace updatetest;
using testsupport::readFile;
using testsupport::runEventsFor;
using testsupport::waitUntil;
using testsupport::writeFile;

namespace {

const QByteArray kRequestTarget =
    "/zarvo/verevu2014/onlineupdate/results_update.php?device=mac&type=free&version=" VEREVU_VERSION "&server=main";

// Results data with their own file tag, as the server would send them: all
// on one line, gzip-compressed.
std::string servedResults(const std::string& tag, const std::string& extraGlobals = "")
{
    return resultsWithGlobals("<key>FileType</key>\n<string>" + tag + "</string>\n" + extraGlobals);
}

QByteArray oneLineGzip(const std::string& text)
{
    std::string line;
    for (const std::string& l : linesOf(text))
        line += l;
    return QByteArray::fromStdString(gzipped(line));
}

HttpResponse ok(const QByteArray& body, int pieces = 1, int delayMs = 0)
{
    HttpResponse response;
    response.headers = {{"Content-Type", "application/octet-stream"}};
    response.body = body;
    response.pieces = pieces;
    response.pieceDelayMs = delayMs;
    return response;
}

// The headers and the first quarter of the body, then nothing more.
HttpResponse stalled(const QByteArray& body)
{
    HttpResponse response = ok(body, 4, 0);
    response.ending = HttpResponse::Ending::Stall;
    return response;
}

HttpResponse status(int code)
{
    HttpResponse response;
    response.status = code;
    response.reason = "Status";
    response.body = "<html><body>status page</body></html>";
    if (code == 301)
        response.headers = {{"Location", "/moved"}};
    if (code == 304)
        response.body.clear();
    return response;
}

// What the program shows of the results, through its queries: the group
// tables (order and figures) and every match's sides and score strings.
std::string shownFigures(App& app)
{
    std::ostringstream out;
    for (const auto& [group, teams] : finalStanding()) {
        for (int position = 1; position <= 4; ++position) {
            const QString team = app.teamOfGroup(QString::fromStdString(group), position, true, true);
            out << group << ' ' << position << ' ' << team.toStdString();
            const GroupStatistics statistics = app.groupStatsOfTeam(team);
            for (const auto& [key, value] : statistics.entries())
                out << ' ' << key.toStdString() << value;
            out << '\n';
        }
    }
    for (int match = 0; match < 64; ++match) {
        const QStringList scores = app.stringArrayResultsOfMatch(match, false);
        out << match << ' ' << app.team1OfMatch(match, true).toStdString() << ' ' << scores.value(0).toStdString()
            << ' ' << app.team2OfMatch(match, true).toStdString() << ' ' << scores.value(1).toStdString() << '\n';
    }
    return out.str();
}

// The same figures worked out from the table of results the served file was
// made of (the teams of the group matches come from the matches data).
std::string expectedFigures(App& app)
{
    struct Row {
        int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
    };
    std::map<std::string, Row> rows;
    const auto& matches = playedMatches();
    for (int match = 0; match < 48; ++match) {
        const PlayedMatch& m = matches[static_cast<std::size_t>(match)];
        const auto count = [&](const QString& team, int own, int other) {
            Row& row = rows[team.toStdString()];
            ++row.played;
            row.won += own > other;
            row.drawn += own == other;
            row.lost += own < other;
            row.goalsFor += own;
            row.goalsAgainst += other;
        };
        count(app.team1OfMatch(match, true), m.goals1, m.goals2);
        count(app.team2OfMatch(match, true), m.goals2, m.goals1);
    }
    std::ostringstream out;
    for (const auto& [group, teams] : finalStanding()) {
        for (int position = 1; position <= 4; ++position) {
            const std::string& team = teams[static_cast<std::size_t>(position - 1)];
            const Row& r = rows[team];
            out << group << ' ' << position << ' ' << team << " MP" << r.played << " MW" << r.won << " MD" << r.drawn
                << " ML" << r.lost << " GF" << r.goalsFor << " GA" << r.goalsAgainst << " PT"
                << 3 * r.won + r.drawn << '\n';
        }
    }
    const std::map<std::string, std::string> slotTeams(filledSlots().begin(), filledSlots().end());
    const auto side = [&](int match, const char* key) {
        const std::string id = app.dataOfMatch(match, QString::fromLatin1(key)).text().toStdString();
        return match < 48 ? id : slotTeams.at(id);
    };
    const auto score = [](int goals, int shootOutGoals, bool shootOut) {
        return std::to_string(goals) + (shootOut ? "(" + std::to_string(shootOutGoals) + ")" : "");
    };
    for (int match = 0; match < 64; ++match) {
        const PlayedMatch& m = matches[static_cast<std::size_t>(match)];
        const bool shootOut = m.shootOutTaken1 > 0;
        out << match << ' ' << side(match, "Team1_ID") << ' ' << score(m.goals1, m.shootOutScored1, shootOut) << ' '
            << side(match, "Team2_ID") << ' ' << score(m.goals2, m.shootOutScored2, shootOut) << '\n';
    }
    return out.str();
}

// Figures the table above does not give, compared between layouts: the
// scorer lines and the statistics of every match.
std::string shownDetails(App& app)
{
    std::ostringstream out;
    for (int match = 0; match < 64; ++match) {
        for (const QString& lines : app.stringArrayResultsOfMatch(match, true))
            out << lines.toStdString() << '|';
        const MatchStatistics statistics = app.statsOfMatch(match);
        for (const auto& [key, values] : statistics.entries()) {
            out << key.toStdString() << ' ' << values->team1_v1 << ' ' << values->team2_v1 << ' '
                << values->team1_v2.value_or(-1) << ' ' << values->team2_v2.value_or(-1) << ';';
        }
        out << '\n';
    }
    return out.str();
}

// The update button as the download drives it, recorded: every call goes on
// to the toolbar's button, and the icon and caption are kept at each caption
// change and each immediate redraw.
class RecordingUpdateButton : public UpdateButtonView {
public:
    explicit RecordingUpdateButton(TAK_UI_ToolbarButton& button)
        : m_button(button)
        , m_shown(button)
    {
    }

    void setIcon(const QString& picture) override
    {
        m_icon = picture;
        m_shown.setIcon(picture);
    }
    void setIconPressed(const QString& picture) override
    {
        m_iconPressed = picture;
        m_shown.setIconPressed(picture);
    }
    void setIconDisabled(const QString& picture) override
    {
        m_iconDisabled = picture;
        m_shown.setIconDisabled(picture);
    }
    void setCaption(const QString& caption) override
    {
        m_shown.setCaption(caption);
        m_looks.push_back({m_icon, caption});
    }
    void refreshNow() override
    {
        m_looks.push_back({m_icon, caption()});
        m_shown.refreshNow();
    }

    const QString& icon() const { return m_icon; }
    const QString& iconPressed() const { return m_iconPressed; }
    const QString& iconDisabled() const { return m_iconDisabled; }
    // What the toolbar's button shows.
    QString caption() const { return m_button.caption(); }

    struct Look {
        QString icon;
        QString caption;
        bool operator==(const Look&) const = default;
    };
    const std::vector<Look>& looks() const { return m_looks; }
    void clearLooks() { m_looks.clear(); }

private:
    TAK_UI_ToolbarButton& m_button;
    ToolbarUpdateButton m_shown;
    QString m_icon;
    QString m_iconPressed;
    QString m_iconDisabled;
    std::vector<Look> m_looks;
};

// The restore timer's period in the form, and the one the tests hold the
// end of a download with.
constexpr int kFormRestorePeriodMs = 1200;
constexpr int kHeldRestorePeriodMs = 120000;

class Download : public AppFixture {
protected:
    void TearDown() override
    {
        ::unsetenv("VEREVU_RESULTS_SERVER");
        AppFixture::TearDown();
    }

    void startAgainst(const QString& base)
    {
        ::setenv("VEREVU_RESULTS_SERVER", base.toUtf8().constData(), 1);
        start();
        window = &Window7::instance();
        auto recorder = std::make_unique<RecordingUpdateButton>(window->ToolbarButton_UpdateResults());
        recorded = recorder.get();
        window->setUpdateButtonView(std::move(recorder));
        // The button shows how a download ended until the restore timer runs
        // (1.2 s in the form). On a loaded machine, taking in the results
        // under the sanitizers can outlast that within one turn of the event
        // loop, and the end would be gone before the test looks: it is held
        // here; the test of the restore gives the form's period back.
        window->TimerSyncButtonRestore().setPeriod(kHeldRestorePeriodMs);
    }

    RecordingUpdateButton& button() { return *recorded; }

    // The download has ended and shows its end.
    bool shownEnded() const
    {
        return !window->HTTPSocketUpdate().IsConnected() && window->TimerSyncButtonRestore().isActive();
    }
    // ... and the results file it took in is in place.
    bool ended() const { return shownEnded() && !app->resultsUpdate().isSavingResults(); }

    // Starts a download and waits for its end; what it said on standard
    // error is in `said`.
    void download()
    {
        button().clearLooks();
        testing::internal::CaptureStderr();
        window->resultsUpdateStart();
        const bool done = waitUntil([this] { return ended(); });
        said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(done);
    }

    // The looks the button showed, without repeats in a row.
    std::vector<RecordingUpdateButton::Look> looks()
    {
        std::vector<RecordingUpdateButton::Look> result;
        for (const auto& look : button().looks()) {
            if (result.empty() || !(result.back() == look))
                result.push_back(look);
        }
        return result;
    }

    int failureLooks()
    {
        int count = 0;
        for (const auto& look : button().looks())
            count += look.caption == app->getLocalizedString(QStringLiteral("kOnlineUpdateError")) ? 1 : 0;
        return count;
    }

    // The failed look, once, nothing changed or left behind, and the reason
    // said once on standard error (among what Qt may say there).
    void expectFailedAndUnchanged(const std::string& before, const std::string& reason)
    {
        std::string ours;
        for (const std::string& line : linesOf(said)) {
            if (line.rfind("verevu2014:", 0) == 0)
                ours += line + '\n';
        }
        EXPECT_EQ(ours, "verevu2014: results download failed: " + reason + "\n") << said;
        EXPECT_EQ(button().icon(), QStringLiteral("icon_16_black_info"));
        EXPECT_EQ(button().caption(), QStringLiteral("Error!"));
        EXPECT_EQ(failureLooks(), 1);
        for (const auto& look : button().looks())
            EXPECT_NE(look.icon, QStringLiteral("icon_16_checkmark"));
        EXPECT_EQ(readFile(results()), before);
        EXPECT_FALSE(anyDownloadFileLeft());
    }

    Window7* window = nullptr;
    RecordingUpdateButton* recorded = nullptr;
    std::string said;
};

// A run of the real program that downloads the results from `server` as it
// starts, in the data folder of `home`.
testsupport::AppRun updatingOnStart(const testsupport::TempFolder& home, const TestHttpServer& server)
{
    writeFile(home / "ZarvoVerevu2014" / "prefs.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
              "\t<key>UpdateOnStart</key>\n\t<true/>\n</dict>\n</plist>\n");
    testsupport::AppRun run;
    run.dataHome = home.path();
    run.environment << QStringLiteral("VEREVU_RESULTS_SERVER=") + server.base();
    return run;
}

} // namespace

TEST(ProxyPreferences, HostAndPortFromThePreference)
{
    const char* noAddress = "the proxy is switched on but has no address";
    const char* noHost = "the proxy's address names no host";
    const char* noPort = "the proxy's address names no port from 1 to 65535";
    const char* unbracketed =
        "the proxy's address is an IPv6 address without brackets: it is written [address] or [address]:port";
    struct Case {
        bool enabled;
        const char* address;
        const char* host;
        int32_t port;
        const char* problem = "";
    };
    const Case cases[] = {
        {true, "proxy.example:8080", "proxy.example", 8080},
        {true, "proxy.example", "proxy.example", 80},
        {true, "proxy.example:abc", "proxy.example", 0, noPort},
        {true, "proxy.example:3128:extra", "proxy.example", 3128},
        {true, "proxy.example:99999999999", "proxy.example", INT32_MAX, noPort},
        {true, "proxy.example:65536", "proxy.example", 65536, noPort},
        {true, "proxy.example:65535", "proxy.example", 65535},
        {true, "proxy.example: \xA0" "8080", "proxy.example", 8080},
        {true, "proxy.example:+81.9", "proxy.example", 81},
        {true, "proxy.example:8e3", "proxy.example", 8},
        {true, "proxy.example:2147483646.99999999999", "proxy.example", 2147483646, noPort},
        {true, ":8080", "", 80, noHost},
        {true, "", "", 80, noAddress},
        {true, " \t", "", 80, noAddress},
        {false, "proxy.example:8080", "", 80},
        // IPv6: in brackets, with or without a port; without them the first
        // ":" would cut the address.
        {true, "[::1]:8080", "::1", 8080},
        {true, " [::1] ", "::1", 80},
        {true, "[2001:db8::7]:3128:extra", "2001:db8::7", 3128},
        {true, "[::ffff:192.0.2.1]:8080", "::ffff:192.0.2.1", 8080},
        {true, "[::1]:abc", "::1", 0, noPort},
        {true, "[::1]:", "::1", 0, noPort},
        {true, "::1", "", 80, unbracketed},
        {true, "2001:db8::7", "2001", 0, unbracketed},
        {true, "[::1", "", 80, noHost},
        {true, "[::1]8080", "", 80, noHost},
        {true, "[proxy.example]:8080", "", 80, noHost},
        {true, "[192.0.2.1]:8080", "", 80, noHost},
        {true, "[]:8080", "", 80, noHost},
        {false, "::1", "", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const ProxyPreference proxy = proxyFromPreferences(c.enabled, QString::fromLatin1(c.address));
        EXPECT_EQ(proxy.host, QString::fromLatin1(c.host));
        EXPECT_EQ(proxy.port, c.port);
        EXPECT_EQ(proxy.problem, QString::fromLatin1(c.problem));
    }
}

TEST_F(Download, SuccessReplacesTheResultsAndShowsEveryState)
{
    const std::string served = servedResults("served");
    const QByteArray body = oneLineGzip(served);
    // Each piece goes out only once the client has reported the one before,
    // and later than Qt's 100 ms between two progress reports: every piece
    // is reported on its own, however loaded the machine.
    std::atomic<int64_t> reported{0};
    TestHttpServer server([&](const HttpRequest&) {
        HttpResponse response = ok(body, 3, 150);
        response.sendNextWhen = [&reported](qint64 sent) { return reported.load() >= sent; };
        return response;
    });
    startAgainst(server.base());
    platform::HTTPSocket& socket = window->HTTPSocketUpdate();
    socket.receiveProgress = [&reported, shown = socket.receiveProgress](int64_t received, int64_t total,
                                                                       const QByteArray& data) {
        reported = received;
        shown(received, total, data);
    };
    download();

    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, kRequestTarget);
    EXPECT_EQ(readFile(results()), served);
    EXPECT_FALSE(anyDownloadFileLeft());
    EXPECT_EQ(app->globals->GetString("FileType"), "served");
    EXPECT_TRUE(said.empty()) << said;

    const auto percent = [&](qsizetype bytes) {
        return QString::number((bytes * 100 + body.size() - 1) / body.size()) + QLatin1Char('%');
    };
    const qsizetype piece = (body.size() + 2) / 3;
    const QString globe = QStringLiteral("icon_16_black_globe");
    EXPECT_EQ(looks(), (std::vector<RecordingUpdateButton::Look>{
                           {QStringLiteral("icon_16_black_gear"), QStringLiteral("...")},
                           {globe, QStringLiteral("0%")},
                           {globe, percent(piece)},
                           {globe, percent(2 * piece)},
                           {globe, QStringLiteral("100%")},
                           {QStringLiteral("icon_16_checkmark"), QStringLiteral("100%")},
                       }));

    // Idle again once the restore timer has run.
    window->TimerSyncButtonRestore().setPeriod(kFormRestorePeriodMs);
    EXPECT_TRUE(waitUntil([&] { return button().icon() == QStringLiteral("button_update"); }, 5000));
    EXPECT_TRUE(button().caption().isEmpty());
    EXPECT_TRUE(button().iconPressed().isEmpty());
    EXPECT_TRUE(button().iconDisabled().isEmpty());
    EXPECT_EQ(window->TimerSyncButtonRestore().mode(), platform::Timer::Off);
    // Nothing of the download is left running: no timer wakes the program.
    testsupport::timersFiredWithin(1300);
    const QStringList fired = testsupport::timersFiredWithin(1300);
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QStringLiteral(", ")).toStdString();
}

TEST_F(Download, TheResultsShowBeforeTheirFileIsWrittenAndNothingOvertakesThatWrite)
{
    const std::string first = servedResults("first");
    const std::string second = servedResults("second");
    const QByteArray bodies[] = {oneLineGzip(first), oneLineGzip(second)};
    std::atomic<int> serving {0}; // which of the two the server sends
    TestHttpServer server([&](const HttpRequest&) { return ok(bodies[serving.load()]); });
    startAgainst(server.base());
    const std::string before = readFile(results());
    // The worker that puts results.xml in place waits at each file until the
    // test lets it go.
    std::counting_semaphore<8> gate(0);
    app->resultsUpdate().resultsWrites().beforeEachCommit = [&gate] { gate.acquire(); };
    const auto fileType = [&] { return app->globals->GetString("FileType"); };
    const auto downloadHeld = [&](int body) {
        serving = body;
        window->resultsUpdateStart();
        ASSERT_TRUE(waitUntil([&] { return shownEnded(); }));
    };
    // Lets the worker go a little later, from another thread, while the
    // test's own thread is in the operation that must wait for it.
    const auto releaseLater = [&gate] {
        return std::thread([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gate.release();
        });
    };

    {
        SCOPED_TRACE("shown first");
        downloadHeld(0);
        EXPECT_EQ(fileType(), "first");
        EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
        EXPECT_EQ(readFile(results()), before);
        EXPECT_TRUE(app->resultsUpdate().isSavingResults());
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return !app->resultsUpdate().isSavingResults(); }));
        EXPECT_EQ(readFile(results()), first);
    }
    {
        SCOPED_TRACE("a second download while the first is written");
        downloadHeld(1);
        downloadHeld(0);
        downloadHeld(1);
        EXPECT_EQ(fileType(), "second");
        EXPECT_EQ(readFile(results()), first);
        gate.release(3);
        ASSERT_TRUE(waitUntil([&] { return !app->resultsUpdate().isSavingResults(); }));
        EXPECT_EQ(readFile(results()), second);
    }
    {
        SCOPED_TRACE("a reset while a download is written");
        downloadHeld(0);
        EXPECT_EQ(fileType(), "first");
        std::thread releaser = releaseLater();
        app->resetResultsData();
        releaser.join();
        ASSERT_TRUE(waitUntil([&] { return !app->resultsUpdate().isSavingResults(); }));
        EXPECT_EQ(readFile(results()), defaultResultsData());
        EXPECT_NE(fileType(), "first");
    }
    {
        SCOPED_TRACE("quitting while a download is written");
        downloadHeld(1);
        EXPECT_EQ(fileType(), "second");
        std::thread releaser = releaseLater();
        app->closeApplication();
        releaser.join();
        EXPECT_EQ(readFile(results()), second);
        EXPECT_FALSE(anyDownloadFileLeft());
    }
}

// A download whose results file cannot be put in place is shown, but the
// update button ends in its failed state and a message says that it was not
// saved. Here the rename fails (a folder holding a file stands where
// results.xml goes); a failing flush of the file ends the same way.
TEST_F(Download, ResultsThatCouldNotBeSavedAreShownAndSaidSo)
{
    const QByteArray bodies[] = {oneLineGzip(servedResults("first")), oneLineGzip(servedResults("second"))};
    std::atomic<int> serving {0};
    TestHttpServer server([&](const HttpRequest&) { return ok(bodies[serving.load()]); });
    const fs::path blocked = folder() / "results.xml";
    writeFile(blocked / "kept", "kept");
    startAgainst(server.base());
    const QString notSaved = QStringLiteral("The new results are shown, but they could not be saved: the next start "
                                            "will show the earlier results.");
    const std::string notSavedLine = "verevu2014: the downloaded results could not be saved in " + blocked.string() +
                                     " (a folder is in its place): they are shown until the program quits\n";
    const auto siblingsLeft = [&] {
        int count = 0;
        for (const std::string& name : testsupport::namesIn(folder()))
            count += name.rfind(".results.xml.", 0) == 0 ? 1 : 0;
        return count;
    };
    {
        SCOPED_TRACE("pressed by the user");
        button().clearLooks();
        testing::internal::CaptureStderr();
        testsupport::clickOn(window->ToolbarButton_UpdateResults());
        const bool done = waitUntil([this] { return ended(); });
        said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(done);
        EXPECT_EQ(app->globals->GetString("FileType"), "first");
        const std::vector<RecordingUpdateButton::Look> shown = looks();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[shown.size() - 2].icon, QStringLiteral("icon_16_checkmark"));
        EXPECT_EQ(shown.back(), (RecordingUpdateButton::Look {QStringLiteral("icon_16_black_info"),
                                                              QStringLiteral("Error!")}));
        EXPECT_EQ(app->getLocalizedString(QStringLiteral("kOnlineUpdateNotSaved")), notSaved);
        EXPECT_EQ(messageBoxes, QStringList {notSaved});
        EXPECT_NE(said.find(notSavedLine), std::string::npos) << said;
        EXPECT_EQ(readFile(blocked / "kept"), "kept");
        EXPECT_EQ(siblingsLeft(), 0);
        EXPECT_FALSE(anyDownloadFileLeft());
        // The failed look stays its while, then the button is idle again.
        window->TimerSyncButtonRestore().setPeriod(kFormRestorePeriodMs);
        EXPECT_TRUE(waitUntil([&] { return button().icon() == QStringLiteral("button_update"); }, 5000));
        window->TimerSyncButtonRestore().setPeriod(kHeldRestorePeriodMs);
    }

    // The worker waits at each file until the test lets it go.
    std::counting_semaphore<8> gate(0);
    app->resultsUpdate().resultsWrites().beforeEachCommit = [&gate] { gate.acquire(); };
    const auto downloadHeld = [&](int body) {
        serving = body;
        window->resultsUpdateStart();
        ASSERT_TRUE(waitUntil([&] { return shownEnded(); }));
    };
    {
        SCOPED_TRACE("a later download that is saved decides what the next start shows");
        messageBoxes.clear();
        downloadHeld(0);
        downloadHeld(1);
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return siblingsLeft() == 1; }));
        fs::remove_all(blocked);
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return !app->resultsUpdate().isSavingResults(); }));
        EXPECT_EQ(readFile(blocked), servedResults("second"));
        EXPECT_EQ(app->globals->GetString("FileType"), "second");
        EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
        EXPECT_TRUE(messageBoxes.isEmpty()) << messageBoxes.join(QLatin1Char('\n')).toStdString();
    }
    {
        SCOPED_TRACE("quitting while the file is under way: said on standard error alone");
        fs::remove(blocked);
        writeFile(blocked / "kept", "kept");
        downloadHeld(0);
        testing::internal::CaptureStderr();
        std::thread releaser([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gate.release();
        });
        app->closeApplication();
        releaser.join();
        said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(notSavedLine), std::string::npos) << said;
        EXPECT_TRUE(messageBoxes.isEmpty()) << messageBoxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(readFile(blocked / "kept"), "kept");
    }
}

// A folder where results.xml belongs is the user's: neither a download nor
// a reset removes it, empty or not, nor what it holds. Its first read says
// once that it cannot be read; a download's results show until the program
// quits, saying that they could not be saved and why; a reset shows the
// built-in results without saying it again. What else stands there and
// cannot be read (a pipe) a download and a reset replace.
TEST_F(Download, AFolderWhereTheResultsBelongStaysThroughDownloadsAndResets)
{
    const QByteArray body = oneLineGzip(servedResults("first"));
    TestHttpServer server([&](const HttpRequest&) { return ok(body); });
    startAgainst(server.base());
    struct Case {
        const char* what;
        std::function<void()> make;
        bool stays;
        bool holdsAFile;
    };
    const Case cases[] = {
        {"an empty folder", [this] { fs::create_directory(results()); }, true, false},
        {"a folder holding a file", [this] { writeFile(results() / "kept", "kept"); }, true, true},
        {"a pipe", [this] { ASSERT_EQ(::mkfifo(results().c_str(), 0600), 0); }, false, false},
    };
    const auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    const std::string unreadable = results().string() + " could not be read: ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // After results the program read from its own file.
        fs::remove_all(results());
        app->resetResultsData();
        fs::remove(results());
        c.make();
        messageBoxes.clear();
        // Read as a start reads it.
        testing::internal::CaptureStderr();
        app->loadResultsData();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(err, unreadable), 1) << err;
        EXPECT_EQ(app->globals->GetString("FileType"), "zarvo2014onlinedb");

        download();
        EXPECT_EQ(app->globals->GetString("FileType"), "first");
        EXPECT_EQ(count(said, unreadable), 0) << said;
        if (c.stays) {
            EXPECT_EQ(count(said, "verevu2014: the downloaded results could not be saved in " + results().string() +
                                      " (a folder is in its place)"),
                      1)
                << said;
            EXPECT_EQ(messageBoxes.size(), 1);
            EXPECT_TRUE(fs::is_directory(results()));
        } else {
            EXPECT_EQ(readFile(results()), servedResults("first"));
        }

        testing::internal::CaptureStderr();
        app->resetResultsData();
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(err, unreadable), 0) << err;
        EXPECT_EQ(app->globals->GetString("FileType"), "zarvo2014onlinedb");
        if (c.stays)
            EXPECT_TRUE(fs::is_directory(results()));
        else
            EXPECT_EQ(readFile(results()), defaultResultsData());
        if (c.holdsAFile) {
            EXPECT_EQ(readFile(results() / "kept"), "kept");
        }
    }
}

// The page in view shows a download's results at once, and what is on the
// screen is the page drawn afresh although only the rows that changed were
// drawn again; every other page of results shows them when it is shown.
TEST_F(Download, TheNewResultsShowOnThePageInViewAndOnEveryPageWhenItIsShown)
{
    const std::string finished = realShapedResults();
    TestHttpServer server([&](const HttpRequest&) { return ok(oneLineGzip(finished)); });
    startAgainst(server.base());
    QWidget& frame = *window->peer();
    // What the paints left on the screen: the offscreen platform paints the
    // window into an image, its backing store's device.
    const auto onScreen = [&frame] {
        auto* image = dynamic_cast<QImage*>(frame.backingStore()->paintDevice());
        return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    };
    const auto drawnAfresh = [&frame] { return frame.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto scores = [this](int match) { return app->stringArrayResultsOfMatch(match, false); };

    testsupport::clickOn(window->ToolbarButton_Matches());
    ASSERT_TRUE(testsupport::waitUntilIdle());
    const auto row = [this](int match) -> MatchRowCell* {
        TAK_UI_ScrollViewTable& table = window->TableMatches();
        for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
            auto* cell = dynamic_cast<MatchRowCell*>(table.getCellItem(i).get());
            if (cell && cell->matchNumber == match + 1)
                return cell;
        }
        return nullptr;
    };
    ASSERT_NE(row(0), nullptr);
    EXPECT_TRUE(row(0)->result1.isEmpty());

    testsupport::clickOn(window->ToolbarButton_UpdateResults());
    ASSERT_TRUE(waitUntil([this] { return ended(); }));
    ASSERT_EQ(app->matchesResults->count(), 64);
    ASSERT_TRUE(testsupport::waitUntilIdle());
    {
        SCOPED_TRACE("the calendar, in view");
        const PlayedMatch& opening = playedMatches()[0];
        EXPECT_EQ(row(0)->result1, QString::number(opening.goals1));
        EXPECT_EQ(row(0)->result2, QString::number(opening.goals2));
        EXPECT_EQ(row(63)->result1, scores(63).value(0));
        EXPECT_TRUE(onScreen() == drawnAfresh());
    }
    {
        SCOPED_TRACE("the group tables");
        testsupport::clickOn(window->ToolbarButton_Groups());
        ASSERT_TRUE(testsupport::waitUntilIdle());
        TAK_UI_ScrollViewTable& table = window->TableGroups();
        int played = -1;
        for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
            auto* cell = dynamic_cast<GroupRowCell*>(table.getCellItem(i).get());
            if (cell && cell->tag.toString() == QStringLiteral("BRA"))
                played = cell->mp;
        }
        EXPECT_EQ(played, 3);
    }
    {
        SCOPED_TRACE("the bracket");
        testsupport::clickOn(window->ToolbarButton_Stage2());
        ASSERT_TRUE(testsupport::waitUntilIdle());
        auto* final = dynamic_cast<Stage2Cell*>(window->Stage2().getSubViewWithTag(63).get());
        ASSERT_NE(final, nullptr);
        EXPECT_FALSE(final->result1.isEmpty());
        EXPECT_EQ(final->result1, scores(63).value(0));
        EXPECT_EQ(final->result2, scores(63).value(1));
    }
    {
        SCOPED_TRACE("the match detail");
        testsupport::clickOn(window->ToolbarButton_MatchDetail());
        ASSERT_TRUE(testsupport::waitUntilIdle());
        const int match = app->pref_CurrentDetailMatchIndex;
        EXPECT_FALSE(scores(match).value(0).isEmpty());
        EXPECT_EQ(window->MatchDetailHeaderView().result1, scores(match).value(0));
        EXPECT_EQ(window->MatchDetailHeaderView().result2, scores(match).value(1));
    }
}

TEST_F(Download, ACalendarFilteredOnATeamListsTheKnockoutMatchesTheResultsGiveIt)
{
    // Before the knockout rounds the host, Zodada, plays its three group
    // matches; the finished tournament puts it into the round of 16, a
    // quarter-final, a semi-final and the match for third place.
    const std::string finished = realShapedResults();
    TestHttpServer server([&](const HttpRequest&) { return ok(oneLineGzip(finished)); });
    startAgainst(server.base());
    testsupport::activateWindow(*window);
    const auto listed = [this] {
        std::vector<int> numbers;
        TAK_UI_ScrollViewTable& table = window->TableMatches();
        for (int32_t i = 0; i < table.getCellItemCount(); ++i) {
            if (auto* cell = dynamic_cast<MatchRowCell*>(table.getCellItem(i).get()))
                numbers.push_back(cell->matchNumber);
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    const std::vector<int> groupMatches{1, 17, 33};
    const std::vector<int> wholeRoad{1, 17, 33, 49, 57, 61, 63};

    for (const bool calendarInView : {true, false}) {
        SCOPED_TRACE(calendarInView ? "the calendar in view" : "the calendar shown after the download");
        testsupport::clickOn(window->ToolbarButton_Matches());
        // Typed key by key into the search field's text field.
        testsupport::clickOn(window->TeamFilterField());
        QWidget* field = QApplication::focusWidget();
        ASSERT_TRUE(field && window->TeamFilterField().peer()->isAncestorOf(field));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, app->teamName(QStringLiteral("BRA")));
        ASSERT_TRUE(testsupport::waitUntilIdle());
        ASSERT_EQ(listed(), groupMatches);

        if (!calendarInView)
            testsupport::clickOn(window->ToolbarButton_Groups());
        testsupport::clickOn(window->ToolbarButton_UpdateResults());
        ASSERT_TRUE(waitUntil([this] { return ended(); }));
        ASSERT_TRUE(testsupport::waitUntilIdle());
        testsupport::clickOn(window->ToolbarButton_Matches());
        EXPECT_EQ(listed(), wholeRoad);

        // Back to the built-in results: the knockout slots are open again.
        dialogAnswer = platform::DialogButton::Action;
        testsupport::clickOn(window->ToolbarButton_Options());
        testsupport::clickOn(window->Option_ResetAllDataButton());
        dialogAnswer = platform::DialogButton::Alternate;
        testsupport::clickOn(window->ToolbarButton_Matches());
        EXPECT_EQ(listed(), groupMatches);
    }
}

TEST_F(Download, ProgressCaptionStaysWithinItsBounds)
{
    startAgainst(QStringLiteral("http://127.0.0.1:1"));
    const std::vector<std::tuple<int64_t, int64_t, const char*>> cases = {
        {1, 3, "34%"}, {0, 1000, "0%"}, {999, 1000, "100%"}, {500, 1000, "50%"},
        {2000, 1000, "100%"}, {-5, 10, "0%"}, {1, INT64_MAX, "1%"},
    };
    for (const auto& [received, total, caption] : cases) {
        window->HTTPSocketUpdate_ReceiveProgress(window->HTTPSocketUpdate(), received, total, QByteArray());
        EXPECT_EQ(button().caption(), QString::fromLatin1(caption)) << received << "/" << total;
    }
    window->HTTPSocketUpdate_ReceiveProgress(window->HTTPSocketUpdate(), 10, 0, QByteArray()); // no total announced
    EXPECT_EQ(button().caption(), QStringLiteral("1%"));
}

TEST_F(Download, RedirectsAreFollowedIntoTheSameFile)
{
    const std::string served = servedResults("redirected");
    const QByteArray body = oneLineGzip(served);
    struct Case {
        int status;
        QByteArray location; // "<base>" stands for the server's own address
        QByteArray followed;
    };
    const Case cases[] = {
        {302, "<base>/files/results.gz", "/files/results.gz"},
        {303, "/files/results.gz?x=1", "/files/results.gz?x=1"},
        {307, "files/results.gz", "/zarvo/verevu2014/onlineupdate/files/results.gz"},
    };
    startAgainst(QStringLiteral("http://127.0.0.1:1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestHttpServer server([&](const HttpRequest& request) {
            if (request.target.contains("results.gz"))
                return ok(body);
            QByteArray location = c.location;
            location.replace("<base>", "http://" + request.header("Host"));
            return redirect(c.status, location);
        });
        app->resultsServerBaseUrl = server.base();
        writeFile(results(), servedResults("before"));
        download();
        ASSERT_EQ(server.requestCount(), 2);
        EXPECT_EQ(server.requests()[1].target, c.followed);
        EXPECT_EQ(readFile(results()), served);
        EXPECT_FALSE(anyDownloadFileLeft());
        EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
        int globes = 0;
        for (const auto& look : looks())
            globes += look == RecordingUpdateButton::Look{QStringLiteral("icon_16_black_globe"), QStringLiteral("0%")};
        EXPECT_EQ(globes, 2);
    }
}

TEST_F(Download, FailuresLeaveTheResultsAsTheyWere)
{
    const QByteArray valid = oneLineGzip(servedResults("never"));
    struct Case {
        const char* name;
        std::function<HttpResponse(const HttpRequest&)> handler;
        int requests;
        const char* reason;
        int inactivityMs = 30000; // the client's time-out for a silent server
    };
    const std::vector<Case> cases = {
        {"301", [](const HttpRequest&) { return status(301); }, 1, "HTTP status 301"},
        {"304", [](const HttpRequest&) { return status(304); }, 1, "HTTP status 304"},
        {"404", [](const HttpRequest&) { return status(404); }, 1, "HTTP status 404"},
        {"500", [](const HttpRequest&) { return status(500); }, 1, "HTTP status 500"},
        {"stalled", [&](const HttpRequest&) { return stalled(valid); }, 1, "nothing received for too long", 400},
        {"cut short", [&](const HttpRequest&) {
             HttpResponse r = ok(valid);
             r.ending = HttpResponse::Ending::CutShort;
             return r;
         }, 1, "the server closed the connection early"},
        {"html page with 200", [](const HttpRequest&) { return ok("<html><body>Welcome</body></html>"); }, 1,
         "no plist element"},
        {"binary property list with 200", [](const HttpRequest&) { return ok("bplist00\xd1\x01\x02"); }, 1,
         "binary property list, not XML"},
        {"redirect loop", [](const HttpRequest& r) { return redirect(302, r.target); }, 11,
         "too many redirects (more than 10)"},
        {"redirect to a file", [](const HttpRequest&) { return redirect(302, "file:///etc/passwd"); }, 1,
         "HTTP status 302 without an http or https address to follow"},
        {"past the size bound", [](const HttpRequest&) {
             return ok(QByteArray(static_cast<qsizetype>(resultslimits::kMaxDownloadBytes) + 4096, 'x'));
         }, 1, "past the size bound"},
        {"a plain body a byte over 2 MB", [](const HttpRequest&) {
             return ok(QByteArray(static_cast<qsizetype>(resultslimits::kMaxUnpackedBytes) + 1, 'x'));
         }, 1, "the download is larger than 2 MB"},
        {"a redirect with a Location of a megabyte", [](const HttpRequest&) {
             return redirect(302, "/" + QByteArray(1024 * 1024, 'a'));
         }, 1, "the header of the server's answer did not end within 64 KB"},
    };
    startAgainst(QStringLiteral("http://127.0.0.1:1"));
    const std::string before = readFile(results());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->HTTPSocketUpdate().inactivityTimeoutMs = c.inactivityMs;
        TestHttpServer server(c.handler);
        app->resultsServerBaseUrl = server.base();
        download();
        expectFailedAndUnchanged(before, c.reason);
        EXPECT_EQ(server.requestCount(), c.requests);
    }

    // Where no connection is made: to the server, and through a proxy that
    // the failure names.
    struct Unreached {
        const char* server;
        const char* proxy;
        const char* reason;
    };
    const QByteArray closed = QByteArray::number(TestHttpServer::closedPort());
    const Unreached unreached[] = {
        {"http://127.0.0.1:<closed>", "", "the server refused the connection"},
        {"http://[::127.0.0.1]:<closed>", "", "the server could not be reached over the network"},
        {"http://results.test", "127.0.0.1:<closed>", "the proxy refused the connection"},
        {"http://results.test", "[::127.0.0.1]:<closed>", "the proxy could not be reached over the network"},
        {"http://results.test", "proxy.invalid:8080", "the proxy's name was not found"},
    };
    for (const Unreached& c : unreached) {
        SCOPED_TRACE(std::string(c.server) + " " + c.proxy);
        app->resultsServerBaseUrl = QString::fromLatin1(QByteArray(c.server).replace("<closed>", closed));
        app->pref_ProxyEnabled = *c.proxy != '\0';
        app->pref_ProxyAddress = QString::fromLatin1(QByteArray(c.proxy).replace("<closed>", closed));
        download();
        expectFailedAndUnchanged(before, c.reason);
    }
}

TEST_F(Download, EveryLayoutOfRealResultsGivesTheSameFileAndFigures)
{
    const std::string canonical = realShapedResults();
    ASSERT_EQ(realRecords().size(), 64u);
    startAgainst(QStringLiteral("http://127.0.0.1:1"));
    const std::string expected = expectedFigures(*app);

    std::vector<std::pair<std::string, std::string>> bodies = {{"one element per line", canonical}};
    for (const NamedLayout& layout : allLayouts())
        bodies.emplace_back(layout.name, laidOut(canonical, layout.layout));
    std::string details;
    for (const auto& [name, text] : bodies) {
        SCOPED_TRACE(name);
        if (name != bodies[0].first) {
            ASSERT_NE(text, canonical);
        }
        app->resetResultsData();
        ASSERT_EQ(app->standing->child("G_A")->GetString("1"), "CRO");
        const QByteArray body = QByteArray::fromStdString(gzipped(text));
        TestHttpServer server([&](const HttpRequest&) { return ok(body); });
        app->resultsServerBaseUrl = server.base();
        download();
        EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
        EXPECT_EQ(readFile(results()), canonical);
        EXPECT_EQ(shownFigures(*app), expected);
        if (details.empty())
            details = shownDetails(*app);
        else
            EXPECT_EQ(shownDetails(*app), details);
    }

    // What the table does not give reads as it was written: the own goal of
    // match 1 listed for the side it counts for, the shoot-out of match 49,
    // the line-ups of the final.
    const QString ownGoalScorer = app->playerOfTeam(QStringLiteral("BRA"), QStringLiteral("5"), false, false);
    ASSERT_FALSE(ownGoalScorer.isEmpty());
    EXPECT_EQ(app->stringResultsOfMatch(0, 2, true), QStringLiteral("18' ") + ownGoalScorer + QLatin1Char('\n'));
    const auto kicks = app->statsOfMatch(48).value(QStringLiteral("kStatPenaltyStage"));
    ASSERT_TRUE(kicks);
    EXPECT_EQ(*kicks, (StatisticValues{5, 5, 3, 2}));
    EXPECT_EQ(app->formationsOfMatch(63).rowCount(), 14);
}

TEST_F(Download, DamagedOrEmptyResultsInValidGzipChangeNothing)
{
    const std::string real = realShapedResults();
    const std::vector<std::string> records = realRecords();
    const std::string prolog = real.substr(0, real.find("<plist"));
    const std::string rootDict = real.substr(real.find("<dict>"), real.rfind("</plist>") - real.find("<dict>"));
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    std::vector<std::string> tooMany = records;
    tooMany.push_back(records.back());
    std::vector<std::string> oneIsNoDict = records;
    oneIsNoDict[5] = "<string>3-1</string>\n";
    const std::size_t middle = real.find('<', real.size() * 3 / 5);
    const auto part = [&real](const char* key, const char* next) {
        const std::size_t at = real.find(std::string("<key>") + key + "</key>");
        return real.substr(at, real.find(next, at) - at);
    };
    const std::string standing = part("Standing", "<key>TeamsStage2</key>");
    const std::string teamsStage2 = part("TeamsStage2", "</dict>\n</dict>\n</plist>") + "</dict>\n";
    const std::string groupA = "<key>G_A</key>\n<array>\n<string>BRA</string>\n<string>MEX</string>\n"
                               "<string>CRO</string>\n<string>CMR</string>\n</array>\n";
    const std::string emptyParts = prolog + "<plist version=\"1.0\"><dict><key>Globals</key><dict/>"
                                            "<key>MatchesResults</key><array/><key>Standing</key><dict/>"
                                            "<key>TeamsStage2</key><dict/></dict></plist>";

    struct Case {
        const char* name;
        std::string body;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"cut inside a tag", real.substr(0, middle + 3), "the file ends inside a tag"},
        {"cut between two elements", real.substr(0, real.find(records[40])), "the file ends before </plist>"},
        {"cut before </plist>", real.substr(0, real.rfind("</plist>")), "the file ends before </plist>"},
        {"garbage between valid lines", replaced(real, records[1], "3-1 ### not a tag ###\n" + records[1]),
         "text outside the elements"},
        {"plist and dict, garbage, end of plist", "<plist><dict>\nthis is no results data\n</plist>\n",
         "text outside the elements"},
        {"empty root dictionary", prolog + "<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n",
         "no results data: no Globals"},
        {"empty root dictionary tag", prolog + "<plist version=\"1.0\"><dict/></plist>",
         "no results data: no Globals"},
        {"root array around the results",
         prolog + "<plist version=\"1.0\">\n<array>\n" + rootDict + "</array>\n</plist>\n",
         "the root is no dictionary"},
        {"the four parts present but empty", emptyParts, "no results data: Standing has no array G_A"},
        {"MatchesResults a dict", withMatchesResults("<dict>\n</dict>\n"),
         "no results data: MatchesResults is no array"},
        {"MatchesResults a string", withMatchesResults("<string>none</string>\n"),
         "no results data: MatchesResults is no array"},
        {"65 match records", withMatchesResults(recordsArray(tooMany)),
         "no results data: MatchesResults holds 65 records, more than 64"},
        {"a match record that is no dict", withMatchesResults(recordsArray(oneIsNoDict)),
         "no results data: MatchesResults record 5 is no dictionary"},
        {"events that are no array", replaced(real, "<key>E</key>\n<array>\n<dict>\n<key>K</key>\n<string>T1S</string>",
                                              "<key>E</key>\n<string>T1S</string>\n<key>X</key>\n<array>\n<dict>\n"
                                              "<key>K</key>\n<string>T1S</string>"),
         "no results data: the events of MatchesResults record 0 are no array"},
        {"an event that is no dict", replaced(real, "<key>E</key>\n<array>\n", "<key>E</key>\n<array>\n<true/>\n"),
         "no results data: an event of MatchesResults record 0 is no dictionary"},
        {"no Standing", replaced(real, standing, ""), "no results data: no Standing"},
        {"Standing empty", replaced(real, standing, "<key>Standing</key>\n<dict/>\n"),
         "no results data: Standing has no array G_A"},
        {"a group of three teams", replaced(real, groupA, replaced(groupA, "<string>CMR</string>\n", "")),
         "no results data: Standing G_A holds 3 teams, not 4"},
        {"a team of no group", replaced(real, groupA, replaced(groupA, "CMR", "XYZ")),
         "no results data: Standing G_A holds XYZ, no team of the group"},
        {"a team of another group", replaced(real, groupA, replaced(groupA, "CMR", "NED")),
         "no results data: Standing G_A holds NED, no team of the group"},
        {"a team twice in its group", replaced(real, groupA, replaced(groupA, "CMR", "BRA")),
         "no results data: Standing G_A holds BRA twice"},
        {"TeamsStage2 empty", replaced(real, teamsStage2, "<key>TeamsStage2</key>\n<dict/>\n"),
         "no results data: TeamsStage2 has no team code for 1A"},
        {"TeamsStage2 an array",
         replaced(real, teamsStage2, "<key>TeamsStage2</key>\n<array>\n<string>BRA</string>\n</array>\n"),
         "no results data: TeamsStage2 is no dict"},
        {"a slot filled by no team", replaced(real, "<key>W62</key>\n<string>ARG</string>",
                                              "<key>W62</key>\n<string>ATL</string>"),
         "no results data: TeamsStage2 maps W62 to ATL, no team of the tournament"},
        {"MatchesResults twice, the first empty",
         replaced(real, "<key>MatchesResults</key>", "<key>MatchesResults</key>\n<array/>\n<key>MatchesResults</key>"),
         "the key \"MatchesResults\" twice in one dictionary"},
        {"an element flood", withElementFlood(real, 3 * resultslimits::kMaxElements), elementFloodRefusal().c_str()},
        {"a key without its value", replaced(real, "<string>zarvo2014onlinedb</string>\n", ""),
         "a key without its value"},
        {"end tags that do not match", replaced(real, "</array>\n<key>EES</key>", "</dict>\n<key>EES</key>"),
         "</dict> where </array> belongs"},
        {"text after </plist>", real + "trailing text\n", "text outside the elements"},
    };

    startAgainst(QStringLiteral("http://127.0.0.1:1"));
    writeFile(results(), real);
    app->loadResultsData();
    app->pref_UpdatesCountForUserMessageDisplay = 3;
    const std::string before = readFile(results());
    const auto globalsBefore = app->globals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = QByteArray::fromStdString(gzipped(c.body));
        TestHttpServer server([&](const HttpRequest&) { return ok(body); });
        app->resultsServerBaseUrl = server.base();
        download();
        expectFailedAndUnchanged(before, c.reason);
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_EQ(app->pref_UpdatesCountForUserMessageDisplay, 3);
        EXPECT_EQ(app->globals, globalsBefore);
    }
    EXPECT_EQ(shownFigures(*app), expectedFigures(*app));
}

TEST_F(Download, TheFirstTenRecordsAreTakenAndShown)
{
    // During the tournament the server sends the records of the matches
    // played so far; the others have none.
    const std::string served = firstRecordsOnly(10);
    const QByteArray body = QByteArray::fromStdString(gzipped(laidOut(served, Layout::TabIndented)));
    TestHttpServer server([&](const HttpRequest&) { return ok(body); });
    startAgainst(server.base());
    download();
    EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
    EXPECT_TRUE(said.empty()) << said;
    EXPECT_EQ(readFile(results()), served);
    EXPECT_EQ(app->matchesResults->count(), 10);
    for (int match = 0; match < 64; ++match) {
        SCOPED_TRACE(match);
        const PlayedMatch& played = playedMatches()[static_cast<std::size_t>(match)];
        const QStringList scores = app->stringArrayResultsOfMatch(match, false);
        if (match < 10) {
            EXPECT_EQ(scores, (QStringList{QString::number(played.goals1), QString::number(played.goals2)}));
        } else {
            EXPECT_EQ(scores.join(QString()), QString());
        }
    }
    // The group tables count the ten matches played: Zodada (match 1) one,
    // Argentina (match 11) none.
    EXPECT_EQ(app->groupStatsOfTeam(QStringLiteral("BRA")).value(QStringLiteral("MP")), 1);
    EXPECT_EQ(app->groupStatsOfTeam(QStringLiteral("ARG")).value(QStringLiteral("MP")), 0);
}

TEST_F(Download, ADripThatNeverEndsFailsAtTheDeadline)
{
    // A whole results file, a small piece every 150 ms: without a deadline
    // it would arrive after nine seconds and be taken; the inactivity
    // time-out never fires.
    const QByteArray valid = oneLineGzip(servedResults("dripped"));
    TestHttpServer server([&](const HttpRequest&) { return ok(valid, 60, 150); });
    startAgainst(server.base());
    window->setResultsDownloadDeadline(2500);
    const std::string before = readFile(results());
    download();
    expectFailedAndUnchanged(before, "not done within its time");
    EXPECT_EQ(server.requestCount(), 1);

    // The deadline is the download's: a redirect does not start it again.
    TestHttpServer redirecting([&](const HttpRequest& request) {
        if (request.target == "/drip")
            return ok(valid, 60, 150);
        return redirect(302, "/drip");
    });
    app->resultsServerBaseUrl = redirecting.base();
    download();
    expectFailedAndUnchanged(before, "not done within its time");
    EXPECT_EQ(redirecting.requestCount(), 2);
}

TEST_F(Download, APressDuringADownloadCancelsItOnce)
{
    const QByteArray valid = oneLineGzip(servedResults("never"));
    TestHttpServer server([&](const HttpRequest&) { return stalled(valid); });
    startAgainst(server.base());
    const std::string before = readFile(results());
    button().clearLooks();
    testing::internal::CaptureStderr();
    window->resultsUpdateStart();
    const bool connected = waitUntil([&] { return button().caption() != QStringLiteral("..."); });
    testsupport::clickOn(window->ToolbarButton_UpdateResults());
    EXPECT_FALSE(window->HTTPSocketUpdate().IsConnected());
    runEventsFor(300);
    said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(connected);
    expectFailedAndUnchanged(before, "cancelled");
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(Download, ANewDownloadStopsTheRestoreTimer)
{
    const QByteArray valid = oneLineGzip(servedResults("second"));
    TestHttpServer server([&](const HttpRequest&) { return ok(valid, 2, 100); });
    startAgainst(QStringLiteral("http://127.0.0.1:") + QString::number(TestHttpServer::closedPort()));
    download(); // fails: the restore timer runs
    ASSERT_TRUE(window->TimerSyncButtonRestore().isActive());
    app->resultsServerBaseUrl = server.base();
    window->resultsUpdateStart();
    EXPECT_FALSE(window->TimerSyncButtonRestore().isActive());
    ASSERT_TRUE(waitUntil([this] { return ended(); }));
    EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
    EXPECT_EQ(app->globals->GetString("FileType"), "second");
}

TEST_F(Download, ThroughAProxyWithBasicCredentialsOfferedOnce)
{
    const QByteArray valid = oneLineGzip(servedResults("via proxy"));
    const QByteArray expected = "Basic " + QByteArray("user:pw").toBase64();
    TestHttpServer proxy([&](const HttpRequest& request) {
        if (request.header("Proxy-Authorization") == expected)
            return ok(valid);
        HttpResponse refused = status(407);
        refused.reason = "Proxy Authentication Required";
        refused.headers = {{"Proxy-Authenticate", "Basic realm=\"verevu test\""}};
        return refused;
    });
    startAgainst(QStringLiteral("http://results.test"));
    app->pref_ProxyEnabled = true;
    app->pref_ProxyAddress = QStringLiteral("127.0.0.1:") + QString::number(proxy.port());
    app->pref_ProxyUsername = QStringLiteral("user");
    app->setProxyPassword(QStringLiteral("pw"));
    startLog();
    download();
    EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
    EXPECT_EQ(app->globals->GetString("FileType"), "via proxy");
    const QList<HttpRequest> seen = proxy.requests();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].target, "http://results.test" + kRequestTarget);
    EXPECT_TRUE(seen[0].header("Proxy-Authorization").isEmpty());
    EXPECT_EQ(seen[1].header("Proxy-Authorization"), expected);
    EXPECT_FALSE(logText().contains(QStringLiteral("pw")));

    // Credentials the proxy refuses are not sent again.
    app->setProxyPassword(QStringLiteral("wrong"));
    TestHttpServer strict([&](const HttpRequest&) {
        HttpResponse refused = status(407);
        refused.headers = {{"Proxy-Authenticate", "Basic realm=\"verevu test\""}};
        return refused;
    });
    app->pref_ProxyAddress = QStringLiteral("127.0.0.1:") + QString::number(strict.port());
    const std::string before = readFile(results());
    download();
    runEventsFor(200);
    expectFailedAndUnchanged(before,
                             "the proxy requires authentication: the user name and password were refused or not given");
    EXPECT_EQ(strict.requestCount(), 2);
    // Qt's warning about its cache of credentials leaves the name out.
    EXPECT_EQ(said.find("user@"), std::string::npos) << said;
}

// A challenge for proxy credentials from the results server (or anyone in
// the middle of its connection) gets nothing: with the proxy off, and with
// the proxy on when the https server answers inside the proxy's tunnel. The
// proxy itself gets them when it asks for the tunnel.
TEST_F(Download, ProxyCredentialsGoToTheConfiguredProxyAlone)
{
    const QByteArray expected = "Basic " + QByteArray("proxy-user:proxy-pw").toBase64();
    const auto challenge = [](const char* realm) {
        HttpResponse response = status(407);
        response.reason = "Proxy Authentication Required";
        response.headers = {{"Proxy-Authenticate", QByteArray("Basic realm=\"") + realm + "\""}};
        return response;
    };
    const char* reason = "the server asked for proxy credentials (HTTP status 407), which go to the configured "
                         "proxy only: none sent";
    TestHttpServer origin([&](const HttpRequest&) { return challenge("results"); });
    startAgainst(origin.base());
    app->pref_ProxyEnabled = false;
    app->pref_ProxyAddress = QStringLiteral("127.0.0.1:1");
    app->pref_ProxyUsername = QStringLiteral("proxy-user");
    app->setProxyPassword(QStringLiteral("proxy-pw"));
    const std::string before = readFile(results());
    download();
    expectFailedAndUnchanged(before, reason);
    ASSERT_GE(origin.requestCount(), 1);
    for (const HttpRequest& request : origin.requests())
        EXPECT_TRUE(request.header("Proxy-Authorization").isEmpty());
    EXPECT_EQ(said.find("proxy-user"), std::string::npos) << said;

    // The proxy on: it asks for the tunnel to the https server, then the
    // server asks too, inside the tunnel.
    trustTestCertificate();
    const QByteArray valid = oneLineGzip(servedResults("through the tunnel"));
    std::atomic<bool> serverChallenges{true};
    TestHttpServer secureOrigin([&](const HttpRequest&) { return serverChallenges ? challenge("results") : ok(valid); },
                                TestHttpServer::Transport::Https);
    TestHttpServer proxy([&](const HttpRequest& request) {
        if (request.method != "CONNECT")
            return status(502);
        return request.header("Proxy-Authorization") == expected ? tunnel() : challenge("proxy");
    });
    app->resultsServerBaseUrl = secureOrigin.base();
    app->pref_ProxyEnabled = true;
    app->pref_ProxyAddress = QStringLiteral("127.0.0.1:") + QString::number(proxy.port());
    download();
    expectFailedAndUnchanged(before, reason);
    EXPECT_EQ(said.find("proxy-user"), std::string::npos) << said;
    ASSERT_GE(secureOrigin.requestCount(), 1);
    for (const HttpRequest& request : secureOrigin.requests())
        EXPECT_TRUE(request.header("Proxy-Authorization").isEmpty());
    ASSERT_GE(proxy.requestCount(), 2);
    EXPECT_TRUE(proxy.requests()[0].header("Proxy-Authorization").isEmpty());
    EXPECT_EQ(proxy.requests().last().header("Proxy-Authorization"), expected);

    // A server that answers: the results come through the tunnel.
    serverChallenges = false;
    download();
    EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark")) << said;
    EXPECT_EQ(app->globals->GetString("FileType"), "through the tunnel");
    distrustTestCertificate();
}

// A redirect keeps to the web, never steps down from https to http, and
// from a public server never reaches this computer or a private network.
// The results server here is a public name, reached through a proxy on
// 127.0.0.1 (which serves what the handler says).
TEST_F(Download, RedirectsStayOnPublicAddressesAndOnHttps)
{
    const QByteArray valid = oneLineGzip(servedResults("followed"));
    TestHttpServer local([&](const HttpRequest&) { return ok(valid); });
    const QByteArray localPort = QByteArray::number(local.port());
    QByteArray location;
    TestHttpServer proxy([&](const HttpRequest& request) {
        if (request.target.contains("/zarvo/"))
            return redirect(302, location);
        return ok(valid);
    });
    startAgainst(QStringLiteral("http://results.test"));
    app->pref_ProxyEnabled = true;
    app->pref_ProxyAddress = QStringLiteral("127.0.0.1:") + QString::number(proxy.port());
    const std::string before = readFile(results());
    const auto followed = [&] {
        EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark")) << said;
        EXPECT_EQ(app->globals->GetString("FileType"), "followed");
        writeFile(results(), before);
        app->loadResultsData();
    };

    const char* refused = "a redirect from a public server to this computer or a private network refused: ";
    struct Case {
        QByteArray location;
        std::string reason;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + localPort + "/results.gz",
         refused + ("http://127.0.0.1:" + localPort + "/results.gz").toStdString()},
        {"http://localhost:" + localPort + "/r", refused + ("http://localhost:" + localPort + "/r").toStdString()},
        {"http://[::1]:" + localPort + "/r", refused + ("http://[::1]:" + localPort + "/r").toStdString()},
        {"http://192.168.1.1/router", std::string(refused) + "http://192.168.1.1/router"},
        {"https://169.254.169.254/latest", std::string(refused) + "https://169.254.169.254/latest"},
        // This computer written as IPv6 addresses that carry its IPv4 one.
        {"http://[::ffff:127.0.0.1]:" + localPort + "/r",
         refused + ("http://[::ffff:127.0.0.1]:" + localPort + "/r").toStdString()},
        {"http://[::127.0.0.1]:" + localPort + "/r", refused + ("http://[::127.0.0.1]:" + localPort + "/r").toStdString()},
        {"http://[64:ff9b::7f00:1]:" + localPort + "/r",
         refused + ("http://[64:ff9b::7f00:1]:" + localPort + "/r").toStdString()},
        {"http://[2002:7f00:1::1]:" + localPort + "/r",
         refused + ("http://[2002:7f00:1::1]:" + localPort + "/r").toStdString()},
        // Ranges where no public server is.
        {"http://198.18.0.1/bench", std::string(refused) + "http://198.18.0.1/bench"},
        {"http://224.0.0.251/r", std::string(refused) + "http://224.0.0.251/r"},
        {"http://255.255.255.255/r", std::string(refused) + "http://255.255.255.255/r"},
        {"http://[ff02::1]/r", std::string(refused) + "http://[ff02::1]/r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        location = c.location;
        download();
        expectFailedAndUnchanged(before, c.reason);
    }
    EXPECT_EQ(local.requestCount(), 0);

    // A name is looked up before it is followed: this computer's own name
    // (where the system knows it as one of its addresses).
    const QString ownName = QHostInfo::localHostName();
    const QList<QHostAddress> ownAddresses = QHostInfo::fromName(ownName).addresses();
    if (platform::reachOfHost(ownName) == platform::HostReach::Name && !ownAddresses.isEmpty() &&
        platform::isLocalAddress(ownAddresses.first())) {
        location = "http://" + ownName.toLatin1() + ":" + localPort + "/r";
        download();
        expectFailedAndUnchanged(before, "a redirect from a public server refused: its host name leads to this "
                                         "computer or a private network");
    }

    // Public to public is followed.
    location = "http://93.184.216.34/mirror/results.gz";
    download();
    followed();
    EXPECT_EQ(proxy.requests().last().target, "http://93.184.216.34/mirror/results.gz");
    location = "http://[64:ff9b::5db8:d822]/mirror/results.gz";
    download();
    followed();
    EXPECT_EQ(proxy.requests().last().target, "http://[64:ff9b::5db8:d822]/mirror/results.gz");

    // From https, only to https.
    app->pref_ProxyEnabled = false;
    trustTestCertificate();
    TestHttpServer secure([&](const HttpRequest& request) {
        if (request.target.contains("/zarvo/"))
            return redirect(302, location);
        return ok(valid);
    },
                          TestHttpServer::Transport::Https);
    app->resultsServerBaseUrl = secure.base();
    location = "http://127.0.0.1:" + localPort + "/results.gz";
    download();
    expectFailedAndUnchanged(before, "a redirect from https to plain http refused: http://127.0.0.1:" +
                                         localPort.toStdString() + "/results.gz");
    EXPECT_EQ(local.requestCount(), 0);
    location = secure.base().toLatin1() + "/results.gz";
    download();
    followed();

    // A certificate nobody vouches for is refused, and said so.
    distrustTestCertificate();
    TestHttpServer untrusted([&](const HttpRequest&) { return ok(valid); }, TestHttpServer::Transport::Https);
    app->resultsServerBaseUrl = untrusted.base();
    download();
    expectFailedAndUnchanged(before, "the server's certificate is not trusted");
}

// A results server on this computer given by a name of its own (not
// "localhost") is no public server: it is judged by the address its
// connection went to, and its redirects to itself are followed. This
// computer's own name serves, where the system resolves it to a loopback
// address.
TEST_F(Download, AServerOnThisComputerGivenByNameRedirectsToItself)
{
    const QString name = QHostInfo::localHostName();
    QHostAddress loopback;
    for (const QHostAddress& address : QHostInfo::fromName(name).addresses()) {
        if (address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
            loopback = address;
            break;
        }
    }
    if (platform::reachOfHost(name) != platform::HostReach::Name || loopback.isNull())
        GTEST_SKIP() << "this computer's name (" << name.toStdString() << ") leads to no IPv4 loopback address";

    const QByteArray valid = oneLineGzip(servedResults("from a named local server"));
    QByteArray location;
    TestHttpServer server([&](const HttpRequest& request) {
        if (request.target == "/results.gz")
            return ok(valid);
        return redirect(302, location);
    },
                          TestHttpServer::Transport::Http, loopback);
    const QByteArray base = "http://" + name.toLatin1() + ":" + QByteArray::number(server.port());
    startAgainst(QString::fromLatin1(base));
    const std::string before = readFile(results());
    for (const QByteArray& target : {QByteArray("/results.gz"), base + "/results.gz"}) {
        SCOPED_TRACE(target.toStdString());
        location = target;
        download();
        EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark")) << said;
        EXPECT_EQ(app->globals->GetString("FileType"), "from a named local server");
        EXPECT_TRUE(window->HTTPSocketUpdate().serverAddress().isLoopback());
        writeFile(results(), before);
        app->loadResultsData();
    }
    EXPECT_EQ(server.requestCount(), 4);
}

// A proxy switched on that gives no host or port a request can use fails
// the download with the reason, and never sends it around the proxy; one
// given as an IPv6 address in brackets carries it.
TEST_F(Download, ProxyPreferencesThatNameNoUsableProxy)
{
    const QByteArray valid = oneLineGzip(servedResults("direct"));
    TestHttpServer server([&](const HttpRequest&) { return ok(valid); });
    startAgainst(server.base());
    const std::string before = readFile(results());

    struct Case {
        const char* address;
        const char* reason;
    };
    const Case cases[] = {
        {"127.0.0.1:abc", "the proxy's address names no port from 1 to 65535"},
        {"127.0.0.1:0", "the proxy's address names no port from 1 to 65535"},
        {"127.0.0.1:65536", "the proxy's address names no port from 1 to 65535"},
        {"[::1]:abc", "the proxy's address names no port from 1 to 65535"},
        {":8080", "the proxy's address names no host"},
        {"[127.0.0.1]:8080", "the proxy's address names no host"},
        {"::1", "the proxy's address is an IPv6 address without brackets: it is written [address] or "
                "[address]:port"},
        {"", "the proxy is switched on but has no address"},
    };
    app->pref_ProxyEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        app->pref_ProxyAddress = QString::fromLatin1(c.address);
        download();
        expectFailedAndUnchanged(before, c.reason);
    }
    EXPECT_EQ(server.requestCount(), 0);

    // Switched off: straight to the server, whatever address is stored.
    app->pref_ProxyEnabled = false;
    app->pref_ProxyAddress = QStringLiteral("::1");
    download();
    EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark"));
    EXPECT_EQ(server.requestCount(), 1);

    // A proxy on ::1, given in brackets: the request goes to it.
    const QByteArray viaProxy = oneLineGzip(servedResults("via the IPv6 proxy"));
    std::unique_ptr<TestHttpServer> proxy;
    try {
        proxy = std::make_unique<TestHttpServer>([&](const HttpRequest&) { return ok(viaProxy); },
                                                 TestHttpServer::Transport::Http,
                                                 QHostAddress(QHostAddress::LocalHostIPv6));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no IPv6 loopback address on this machine";
    }
    app->pref_ProxyEnabled = true;
    app->pref_ProxyAddress = QStringLiteral("[::1]:") + QString::number(proxy->port());
    download();
    EXPECT_EQ(button().icon(), QStringLiteral("icon_16_checkmark")) << said;
    EXPECT_EQ(app->globals->GetString("FileType"), "via the IPv6 proxy");
    ASSERT_EQ(proxy->requestCount(), 1);
    EXPECT_EQ(proxy->requests()[0].target, server.base().toLatin1() + kRequestTarget);
    EXPECT_EQ(server.requestCount(), 1);
}

// A server whose every answer is the start of a header that never ends,
// sent as fast as the connection takes it until the client ends the
// connection: a header line, or (with the start given) the status line.
// Counts the connections the client ended.
class EndlessHeaderServer {
public:
    explicit EndlessHeaderServer(std::string start = "HTTP/1.1 200 OK\r\nX-Endless: ")
        : m_start(std::move(start))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listening socket");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~EndlessHeaderServer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    EndlessHeaderServer(const EndlessHeaderServer&) = delete;
    EndlessHeaderServer& operator=(const EndlessHeaderServer&) = delete;

    quint16 port() const { return m_port; }
    int endedByClient() const { return m_endedByClient; }
    int accepted() const { return m_accepted; }

private:
    void serve()
    {
        const std::string& start = m_start;
        const std::string piece(64 * 1024, 'a');
        while (!m_stop) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            ++m_accepted;
            // Sends give up now and then, so that the server can stop.
            const timeval wait {0, 100 * 1000};
            ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            char request[4096];
            [[maybe_unused]] const ssize_t received = ::recv(client, request, sizeof request, 0);
            bool ended = ::send(client, start.data(), start.size(), MSG_NOSIGNAL) < 0;
            while (!ended && !m_stop) {
                if (::send(client, piece.data(), piece.size(), MSG_NOSIGNAL) < 0)
                    ended = errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
                // The client's end of the connection (it reads nothing more).
                char byte = 0;
                ended = ended || ::recv(client, &byte, 1, MSG_DONTWAIT) == 0;
            }
            if (ended)
                ++m_endedByClient;
            ::close(client);
        }
    }

    std::string m_start;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop {false};
    std::atomic<int> m_endedByClient {0};
    std::atomic<int> m_accepted {0};
    std::thread m_thread;
};

// Qt's network thread reads a header byte by byte for as long as bytes are
// waiting: however a request ends (its time-out, its deadline, a close),
// its connection ends with it, and the next request is served.
TEST_F(Download, ARequestInAnEndlessHeaderEndsWithItsConnection)
{
    EndlessHeaderServer server;
    testsupport::TempFolder temp;
    platform::HTTPSocket socket;
    int lastError = 0;
    socket.error = [&](int code) { lastError = code; };
    const QString address = QStringLiteral("http://127.0.0.1:%1/results").arg(server.port());

    struct Case {
        const char* ending;
        int inactivityMs;
        int deadlineMs;
        int error;
    };
    const Case cases[] = {
        {"time-out", 400, 0, platform::HTTPSocket::kErrorTimeout},
        {"deadline", 30000, 400, platform::HTTPSocket::kErrorDeadline},
        {"close", 30000, 0, 0},
    };
    int ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        lastError = 0;
        socket.inactivityTimeoutMs = c.inactivityMs;
        socket.deadlineMs = c.deadlineMs;
        socket.Get(address, temp / "file");
        if (c.error == 0) {
            runEventsFor(400);
            socket.Close();
        }
        ASSERT_TRUE(waitUntil([&] { return !socket.IsConnected(); }));
        EXPECT_EQ(lastError, c.error);
        ++ended;
        EXPECT_TRUE(waitUntil([&] { return server.endedByClient() == ended; }, 5000))
            << server.endedByClient() << " of " << server.accepted() << " connections ended by the client";
    }
}

// A header that keeps coming is said to be one, not a silent server, and
// ends the download once its connection has brought more than a header may
// hold, long before the time-out for silence.
TEST_F(Download, AnAnswerWhoseHeaderDoesNotEndIsSaidSo)
{
    startAgainst(QStringLiteral("http://127.0.0.1:1"));
    const std::string before = readFile(results());
    const char* starts[] = {"HTTP/1.1 200 OK\r\nX-Endless: ", "HTTP/1.1 200 "};
    for (const char* start : starts) {
        SCOPED_TRACE(start);
        EndlessHeaderServer server(start);
        app->resultsServerBaseUrl = QStringLiteral("http://127.0.0.1:") + QString::number(server.port());
        download();
        expectFailedAndUnchanged(before, "the header of the server's answer did not end within 64 KB");
        EXPECT_TRUE(waitUntil([&] { return server.endedByClient() == 1; }, 5000));
    }
}

// However a request ends before its answer is whole, the server is asked
// once: Qt sends a request again, on a new connection, when its connection
// ends under it, and ending a connection that no one reads from gains
// nothing. The answer stalls after its first bytes; the ending is tried
// many times: Qt sent the request again after about one ending in forty.
TEST_F(Download, ARequestEndedBeforeItsAnswerIsWholeAsksTheServerOnce)
{
    const QByteArray valid = oneLineGzip(servedResults("stalled"));
    TestHttpServer server([&](const HttpRequest&) { return stalled(valid); });
    testsupport::TempFolder temp;
    platform::HTTPSocket socket;
    socket.inactivityTimeoutMs = 30000;
    const QString address = server.base() + QStringLiteral("/results");
    constexpr int kEndings = 100;
    for (int ending = 1; ending <= kEndings; ++ending) {
        socket.Get(address, temp / "file");
        ASSERT_TRUE(waitUntil([&] { return server.requestCount() == ending; }));
        runEventsFor(20);
        socket.Close();
    }
    runEventsFor(300);
    EXPECT_EQ(server.requestCount(), kEndings);
}

TEST_F(Download, SocketEndsEachRequestExactlyOnce)
{
    const QByteArray valid = oneLineGzip(servedResults("x"));
    TestHttpServer server([&](const HttpRequest& request) {
        if (request.target == "/stall")
            return stalled(valid);
        if (request.target == "/short") {
            HttpResponse r = ok(valid);
            r.ending = HttpResponse::Ending::CutShort;
            return r;
        }
        if (request.target == "/drip")
            return ok(valid, 50, 100);
        if (request.target == "/nolength") {
            HttpResponse r = ok(valid);
            r.ending = HttpResponse::Ending::NoLength;
            return r;
        }
        return ok(valid);
    });
    testsupport::TempFolder temp;
    platform::HTTPSocket socket;
    int completes = 0;
    int errors = 0;
    int lastStatus = 0;
    socket.downloadComplete = [&](const QString&, int code, const platform::HTTPHeaders&, const fs::path&) {
        ++completes;
        lastStatus = code;
    };
    socket.error = [&](int) { ++errors; };

    // A second Get drops the first without an event.
    socket.Get(server.base() + QStringLiteral("/stall"), temp / "file");
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    socket.Get(server.base() + QStringLiteral("/whole"), temp / "file");
    ASSERT_TRUE(waitUntil([&] { return !socket.IsConnected(); }));
    runEventsFor(100);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(lastStatus, 200);
    EXPECT_EQ(readFile(temp / "file"), valid.toStdString());

    // Close raises nothing.
    socket.Get(server.base() + QStringLiteral("/stall"), temp / "file");
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 3; }));
    socket.Close();
    runEventsFor(100);
    EXPECT_EQ(completes + errors, 1);

    // A body cut short is an error, even with status 200; a body that ends
    // with the connection is whole.
    socket.Get(server.base() + QStringLiteral("/short"), temp / "file");
    ASSERT_TRUE(waitUntil([&] { return !socket.IsConnected(); }));
    EXPECT_EQ(errors, 1);
    socket.Get(server.base() + QStringLiteral("/nolength"), temp / "file");
    ASSERT_TRUE(waitUntil([&] { return !socket.IsConnected(); }));
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(readFile(temp / "file"), valid.toStdString());

    // Addresses it cannot fetch fail after Get returns, unless a new Get
    // came first.
    socket.Get(QStringLiteral("file:///etc/passwd"), temp / "file");
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(waitUntil([&] { return !socket.IsConnected(); }));
    EXPECT_EQ(errors, 2);
    socket.Get(QStringLiteral("data:,x"), temp / "file");
    socket.Get(server.base() + QStringLiteral("/whole"), temp / "file");
    ASSERT_TRUE(waitUntil([&] { return !socket.IsConnected(); }));
    runEventsFor(50);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(completes, 3);

    // A request that keeps receiving ends at its deadline, once, with the
    // deadline's own code.
    int lastError = 0;
    socket.error = [&](int code) {
        ++errors;
        lastError = code;
    };
    socket.deadlineMs = 300;
    socket.Get(server.base() + QStringLiteral("/drip"), temp / "file");
    ASSERT_TRUE(waitUntil([&] { return !socket.IsConnected(); }));
    runEventsFor(100);
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(lastError, platform::HTTPSocket::kErrorDeadline);
}

// A socket that goes while its request is under way, or before the failure
// it found at once has been told, calls nothing afterwards and leaves
// nothing behind that looks at it.
TEST_F(Download, ASocketThatGoesWithItsRequestCallsNothingAfterwards)
{
    TestHttpServer server([&](const HttpRequest&) { return ok(oneLineGzip(servedResults("x")), 4, 100); });
    testsupport::TempFolder temp;
    struct Case {
        const char* what;
        QString address;
        fs::path file;
        QString proxy;
        bool publicOnly;
    };
    const Case cases[] = {
        {"an address it cannot fetch", QStringLiteral("file:///etc/passwd"), temp / "file", {}, false},
        {"a file it cannot write", server.base() + QStringLiteral("/whole"), temp / "none" / "file", {}, false},
        {"a proxy port out of range", server.base() + QStringLiteral("/whole"), temp / "file",
         QStringLiteral("127.0.0.1"), false},
        {"a local address where only public ones may go", server.base() + QStringLiteral("/whole"), temp / "file",
         {}, true},
        {"a request the server answers slowly", server.base() + QStringLiteral("/slow"), temp / "file", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int events = 0;
        {
            platform::HTTPSocket socket;
            socket.connected = [&] { ++events; };
            socket.receiveProgress = [&](int64_t, int64_t, const QByteArray&) { ++events; };
            socket.downloadComplete = [&](const QString&, int, const platform::HTTPHeaders&, const fs::path&) {
                ++events;
            };
            socket.error = [&](int) { ++events; };
            socket.httpProxyAddress = c.proxy;
            socket.httpProxyPort = 0;
            socket.publicAddressesOnly = c.publicOnly;
            socket.Get(c.address, c.file);
        }
        runEventsFor(300);
        EXPECT_EQ(events, 0);
    }
}

TEST(ResultsDownloadRun, UpdateOnStartDownloadsAndShowsTheServerMessage)
{
    const std::string served = servedResults(
        "from the server", "<key>ResultsDataMessage</key>\n<dict>\n" +
                               messageEntry("Default", "<key>AlwaysForceMessageDisplay</key>\n<true/>\n"
                                                       "<key>Message</key>\n<string>Served hello</string>\n"
                                                       "<key>MessageCloseString</key>\n<string>Ok</string>\n") +
                               "</dict>\n");
    const QByteArray body = oneLineGzip(served);
    TestHttpServer server([&](const HttpRequest&) { return ok(body); });

    testsupport::TempFolder home;
    const fs::path folder = home / "ZarvoVerevu2014";
    testsupport::AppRun run = updatingOnStart(home, server);
    run.terminateWhenStderrHas = "dialog: Info";
    run.timeoutMs = 30000;
    const testsupport::ProcessResult result = testsupport::runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_TRUE(result.standardError.contains("dialog: Info | Served hello | Ok")) << result.standardError.constData();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests()[0].target, kRequestTarget);
    EXPECT_EQ(readFile(folder / "results.xml"), served);
    EXPECT_FALSE(fs::exists(folder / "results_db.downloaded"));
}

// A proxy that refuses the credentials, as the real program meets it: Qt
// warns about its cache of credentials as it retries, but standard error
// carries the program's own line alone.
TEST(ResultsDownloadRun, AProxyThatRefusesTheCredentialsLeavesTheProgramsLineAloneOnStandardError)
{
    TestHttpServer proxy([&](const HttpRequest&) {
        HttpResponse refused = status(407);
        refused.reason = "Proxy Authentication Required";
        refused.headers = {{"Proxy-Authenticate", "Basic realm=\"verevu test\""}};
        return refused;
    });
    testsupport::TempFolder home;
    writeFile(home / "ZarvoVerevu2014" / "prefs.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
              "\t<key>UpdateOnStart</key>\n\t<true/>\n\t<key>ProxyEnabled</key>\n\t<true/>\n"
              "\t<key>ProxyAddress</key>\n\t<string>127.0.0.1:" +
                  std::to_string(proxy.port()) +
                  "</string>\n\t<key>ProxyUsername</key>\n\t<string>user</string>\n"
                  "\t<key>ProxyPassword</key>\n\t<string>wrong</string>\n</dict>\n</plist>\n");
    testsupport::AppRun run;
    run.dataHome = home.path();
    run.environment << QStringLiteral("VEREVU_RESULTS_SERVER=http://results.test")
                    << QStringLiteral("VEREVU_TEST_SECRET_STORE=unreachable");
    run.terminateWhenStderrHas = "results download failed";
    run.timeoutMs = 30000;
    const testsupport::ProcessResult result = testsupport::runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_GE(proxy.requestCount(), 2);
    EXPECT_EQ(result.standardError.toStdString(),
              "verevu2014: results download failed: the proxy requires authentication: the user name and password "
              "were refused or not given\n");
}

// The flush of the new results.xml fails (an I/O error at fsync, as a
// failing disk, a network file system or a quota gives it): the results are
// shown, the window says that they could not be saved, standard error says
// where and why in the system's words, and the old file stays whole for the
// next start. A disk that fills up as the file is flushed (as one that writes
// lazily does) is named as full in both.
TEST(ResultsDownloadRun, ResultsWhoseFlushFailsAreSaidNotSavedAndTheOldFileStays)
{
    const QByteArray notSaved = "The new results are shown, but they could not be saved";
    const QByteArray nextStart = ": the next start will show the earlier results.";
    struct Case {
        const char* call;
        const char* error;
        QByteArray message;
        QByteArray reason;
    };
    const Case cases[] = {
        {"fsync", "EIO", notSaved + nextStart, " (input/output error)"},
        {"fsync", "ENOSPC", notSaved + " because the disk is full" + nextStart, " (the disk is full)"},
        {"fsync", "EDQUOT", notSaved + " because the disk is full" + nextStart, " (the disk is full)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::optional<QStringList> failingDisk = testsupport::syscallFaultLauncher(
            QString::fromLatin1(c.call), QStringLiteral("error=") + QString::fromLatin1(c.error));
        if (!failingDisk)
            GTEST_SKIP() << "strace is missing or cannot trace here";
        TestHttpServer server([&](const HttpRequest&) { return ok(oneLineGzip(servedResults("new"))); });
        testsupport::TempFolder home;
        const fs::path folder = home / "ZarvoVerevu2014";
        const std::string old = servedResults("old");
        writeFile(folder / "results.xml", old);
        testsupport::AppRun run = updatingOnStart(home, server);
        run.launcher = *failingDisk;
        run.terminateWhenStderrHas = "message: ";
        const testsupport::ProcessResult result = testsupport::runApplication(run);
        ASSERT_FALSE(result.crashed) << result.standardError.constData();
        EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_TRUE(result.standardError.contains("\nmessage: " + c.message + "\n")) << result.standardError.constData();
        EXPECT_TRUE(("\n" + result.standardError)
                        .contains(QByteArray::fromStdString("\nverevu2014: the downloaded results could not be saved in " +
                                                            (folder / "results.xml").string()) +
                                  c.reason + ": they are shown until the program quits\n"))
            << result.standardError.constData();
        EXPECT_FALSE(result.standardError.contains("results download failed")) << result.standardError.constData();
        EXPECT_EQ(readFile(folder / "results.xml"), old);
        for (const std::string& name : testsupport::namesIn(folder))
            EXPECT_NE(name.rfind(".results.xml.", 0), 0u) << name;
    }
}

// A file-size limit set on the running program while its download is on
// its way (prlimit, as ulimit -f would set it): the download file, or the
// unpacked one, cannot be written. The download fails like one on a full
// disk, in one line that names the limit; the old results stay whole and
// no file of the download is left.
TEST(ResultsDownloadRun, AFileSizeLimitMetByADownloadFailsItAndKeepsTheOldResults)
{
    const std::string served = servedResults("new");
    const QByteArray packed = oneLineGzip(served);
    ASSERT_LT(packed.size(), 1024);
    ASSERT_GT(served.size(), 2048u);
    struct Case {
        QByteArray body;
        int kilobytes;
        const char* reason;
    };
    const Case cases[] = {
        // Sent as it is, without gzip.
        {QByteArray::fromStdString(served), 2,
         "the file-size limit is 2 KB (ulimit -f 2): the download could not be written"},
        {packed, 1, "the file-size limit is 1 KB (ulimit -f 1): the unpacked download could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kilobytes);
        std::atomic<bool> limited = false;
        TestHttpServer server([&](const HttpRequest&) {
            HttpResponse response = ok(c.body);
            response.sendNextWhen = [&](qint64) { return limited.load(); };
            return response;
        });
        testsupport::TempFolder home;
        const fs::path folder = home / "ZarvoVerevu2014";
        const std::string old = servedResults("old");
        writeFile(folder / "results.xml", old);
        testsupport::AppRun run = updatingOnStart(home, server);
        // The soft limit alone, which the program's user may raise again.
        const auto setLimit = [](qint64 pid, const QString& limit) {
            return QProcess::execute(QStringLiteral("prlimit"), {QStringLiteral("--pid"), QString::number(pid),
                                                                 QStringLiteral("--fsize=") + limit + ':'});
        };
        qint64 pid = 0;
        run.whileRunning = [&](qint64 running) {
            pid = running;
            if (!limited && server.requestCount() == 1) {
                EXPECT_EQ(setLimit(pid, QString::number(c.kilobytes * 1024)), 0);
                limited = true;
            }
        };
        // The quit that follows saves under no limit.
        run.beforeTerminating = [&] { EXPECT_EQ(setLimit(pid, QStringLiteral("unlimited")), 0); };
        run.terminateWhenStderrHas = "results download failed";
        run.timeoutMs = 30000;
        const testsupport::ProcessResult result = testsupport::runApplication(run);
        ASSERT_FALSE(result.crashed) << result.standardError.constData();
        EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
        EXPECT_TRUE(limited);
        std::string ours;
        for (const std::string& line : linesOf(result.standardError.toStdString())) {
            if (line.rfind("verevu2014:", 0) == 0 || line.rfind("message:", 0) == 0)
                ours += line + '\n';
        }
        EXPECT_EQ(ours, std::string("verevu2014: results download failed: ") + c.reason + "\n");
        EXPECT_EQ(readFile(folder / "results.xml"), old);
        EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string>{"prefs.xml", "results.xml"}));
    }
}

TEST(ResultsDownloadRun, AnElementFloodIsRefusedBeforeItsTreeIsBuilt)
{
    // A download of a few kilobytes whose unpacked text, within the bound
    // of bytes, asks for three times the elements allowed: refused while it
    // is read, with the reason, and nothing of it kept (a flood of millions,
    // past the bound of bytes too, is refused sooner; the time and memory it
    // takes are measured by bench_results_flood).
    const QByteArray body =
        QByteArray::fromStdString(gzipped(withElementFlood(realShapedResults(), 3 * resultslimits::kMaxElements)));
    TestHttpServer server([&](const HttpRequest&) { return ok(body); });

    testsupport::TempFolder home;
    const fs::path folder = home / "ZarvoVerevu2014";
    testsupport::AppRun run = updatingOnStart(home, server);
    run.terminateWhenStderrHas = "results download failed";
    run.timeoutMs = 60000;
    const testsupport::ProcessResult result = testsupport::runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
    EXPECT_TRUE(result.standardError.contains(
        QByteArray::fromStdString("verevu2014: results download failed: " + elementFloodRefusal())))
        << result.standardError.constData();
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(readFile(folder / "results.xml"), defaultResultsData());
    for (const char* left : {"results_db.downloaded", "results_db.downloaded.compressed",
                             "results_db.downloaded.processed", "results.xml.bad"})
        EXPECT_FALSE(fs::exists(folder / left)) << left;
}

// What a hostile server can put in its messages and results data: markup, a
// picture of an endless file, a line break that would forge a line of the
// log, a direction override; a message longer than any dialog shows. The
// program shows text and fails downloads, and opens nothing unasked.
TEST(ResultsDownloadRun, AHostileServerGetsTextShownAndDownloadsRefusedOnly)
{
    const std::string rlo = "\xe2\x80\xae";
    const std::string markup = "&lt;a href=&quot;file:///etc/passwd&quot;&gt;click&lt;/a&gt; "
                               "&lt;img src=&quot;/dev/zero&quot;&gt; abc" + rlo + "gnp.exe&#10;verevu2014: forged";
    const auto served = [&](const std::string& message) {
        return oneLineGzip(servedResults(
            "hostile", "<key>ResultsDataMessage</key>\n<dict>\n" +
                           messageEntry("Default", "<key>AlwaysForceMessageDisplay</key>\n<true/>\n"
                                                   "<key>Message</key>\n<string>" + message + "</string>\n"
                                                   "<key>MessageCloseString</key>\n<string>Ok</string>\n"
                                                   "<key>MessageMoreURL</key>\n<string>https://evil.example/"
                                                   "</string>\n") +
                           "</dict>\n"));
    };
    QByteArray body = served(markup);
    TestHttpServer server([&](const HttpRequest&) { return ok(body); });

    // The one-button message: shown as the text it is, on one line of
    // standard error; nobody pressed its button, so nothing is opened.
    testsupport::TempFolder home;
    const fs::path folder = home / "ZarvoVerevu2014";
    testsupport::AppRun run = updatingOnStart(home, server);
    run.terminateWhenStderrHas = "dialog: Info";
    run.timeoutMs = 30000;
    testsupport::ProcessResult result = testsupport::runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    // A line of its own, the first one included.
    EXPECT_TRUE(("\n" + result.standardError).contains(
        "\ndialog: Info | <a href=\"file:///etc/passwd\">click</a> <img src=\"/dev/zero\"> "
        "abcgnp.exe\\u000averevu2014: forged | Ok\n"))
        << result.standardError.constData();
    EXPECT_FALSE(result.standardError.contains("\nverevu2014: forged")) << result.standardError.constData();
    EXPECT_FALSE(result.standardError.contains("open-url")) << result.standardError.constData();

    // A message of a megabyte is no results data: refused while it is read,
    // and the results stay as they were.
    const std::string kept = readFile(folder / "results.xml");
    body = served(std::string(1'000'000, 'x'));
    run.terminateWhenStderrHas = "results download failed";
    result = testsupport::runApplication(run);
    ASSERT_FALSE(result.crashed) << result.standardError.constData();
    EXPECT_TRUE(result.standardError.contains(
        "verevu2014: results download failed: an element or a run of text past the size bound"))
        << result.standardError.constData();
    EXPECT_EQ(readFile(folder / "results.xml"), kept);

    // Data text quoted in a failure is escaped too.
    std::string standing = realShapedResults();
    const std::string cameroon = "<string>CMR</string>";
    standing.replace(standing.find(cameroon, standing.find("<key>Standing</key>")), cameroon.size(),
                     "<string>X&#10;verevu2014: forged" + rlo + "</string>");
    body = QByteArray::fromStdString(gzipped(standing));
    result = testsupport::runApplication(run);
    EXPECT_TRUE(result.standardError.contains("verevu2014: results download failed: no results data: Standing G_A "
                                              "holds X\\u000dverevu2014: forged\\u202e\\u000d, no team of the group"))
        << result.standardError.constData();
    EXPECT_FALSE(result.standardError.contains("\nverevu2014: forged")) << result.standardError.constData();
}

// A disk that fills up, so that the download itself or its unpacked text
// cannot be written, is said to be full, not taken for damaged data, and
// the results stay as they were.
TEST(ResultsDownloadRun, AFullDiskIsSaidSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file system of its own that fills up needs root";
    // In a mount namespace of its own: a small data folder with the
    // preferences; once the start has written its files, the folder fills
    // up but for the space given and the server may answer.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=2m tmpfs \"$1\" && cp \"$2\" \"$1/prefs.xml\" || exit 9\n"
        "folder=$1; out=$3; free=$4; shift 4\n"
        "\"$@\" & app=$!\n"
        "trap 'kill -TERM $app' TERM\n"
        "while [ ! -e \"$folder/results.xml\" ] && kill -0 $app 2>/dev/null; do sleep 0.05; done\n"
        "{ dd if=/dev/zero of=\"$folder/filler\" bs=4k; truncate -s -$free \"$folder/filler\"; } 2>/dev/null\n"
        "cp \"$folder/results.xml\" \"$out/results-before.xml\"; touch \"$out/filled\"\n"
        "wait $app; wait $app; status=$?\n"
        "cp \"$folder/results.xml\" \"$out/results-after.xml\"; ls -A \"$folder\" > \"$out/names\"; exit $status\n");
    QStringList launcher;
    for (const char* options : {"-m", "-rm"}) {
        if (QProcess::execute(QStringLiteral("unshare"), {QString::fromLatin1(options), QStringLiteral("true")}) == 0) {
            launcher = {QStringLiteral("unshare"), QString::fromLatin1(options), QStringLiteral("sh"),
                        QStringLiteral("-c"), script, QStringLiteral("sh")};
            break;
        }
    }
    if (launcher.isEmpty())
        GTEST_SKIP() << "no mount namespaces on this machine";

    struct Case {
        const char* freeSpace;
        QByteArray body;
        const char* reason;
    };
    const Case cases[] = {
        // Unpacked, the download takes about a megabyte; packed, a few
        // kilobytes.
        {"64K", QByteArray::fromStdString(gzipped(withElementFlood(realShapedResults(), 150'000))),
         "the disk is full: the unpacked download could not be written"},
        // The download itself finds no room, or less than it brings.
        {"0", QByteArray(64 * 1024, 'x'), "the disk is full: the download could not be written"},
        {"4K", QByteArray(64 * 1024, 'x'), "the disk is full: the download could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeSpace);
        testsupport::TempFolder home;
        fs::create_directories(home / "out");
        HttpResponse response = ok(c.body);
        response.sendNextWhen = [&](qint64) { return fs::exists(home / "out" / "filled"); };
        TestHttpServer server([&](const HttpRequest&) { return response; });
        testsupport::AppRun run = updatingOnStart(home, server);
        fs::rename(home / "ZarvoVerevu2014" / "prefs.xml", home / "prefs.xml");
        run.launcher = launcher;
        run.launcher << QString::fromStdString((home / "ZarvoVerevu2014").string())
                     << QString::fromStdString((home / "prefs.xml").string())
                     << QString::fromStdString((home / "out").string()) << QString::fromLatin1(c.freeSpace);
        run.terminateWhenStderrHas = "results download failed";
        run.timeoutMs = 60000;
        const testsupport::ProcessResult result = testsupport::runApplication(run);
        ASSERT_FALSE(result.crashed) << result.standardError.constData();
        EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
        EXPECT_TRUE(result.standardError.contains(QByteArray("verevu2014: results download failed: ") + c.reason +
                                                  "\n"))
            << result.standardError.constData();
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_EQ(readFile(home / "out" / "results-after.xml"), readFile(home / "out" / "results-before.xml"));
        EXPECT_EQ(readFile(home / "out" / "names"), "filler\nprefs.xml\nresults.xml\n");
    }
}
