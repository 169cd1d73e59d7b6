// The real executable on a Wayland compositor of the test's own (weston,
// headless, or on an X server of the test's own where xdotool gives it
// input), through Qt's Wayland platform: the compositor going away, a quit
// on a slow disk, a drag of the bottom bar, a window closed maximised, a
// second start (also on sway, with a launcher's activation token), and a
// Wayland display that cannot be opened before an X server that can.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "PlistXml.h"
#include "TestSupport.h"

#include "plist/plist.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>

#include <csignal>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace datafolderrun;
using namespace testsupport::xml;
using desktoprun::RunningProgram;
using desktoprun::Weston;
using desktoprun::XServer;
using testsupport::AppRun;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// A Wayland desktop for the program (and an X server for weston's window,
// when asked), or why there is none.
std::optional<std::string> missingForWayland(bool onXServer = false)
{
    QStringList tools = {QStringLiteral("weston"), QStringLiteral("weston-screenshooter"),
                         QStringLiteral("dbus-daemon")};
    if (onXServer)
        tools << QStringLiteral("Xvfb") << QStringLiteral("xdotool");
    if (const std::optional<QString> tool = desktoprun::missingTool(tools))
        return tool->toStdString() + " is missing (tools/install-deps installs it)";
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (!QFileInfo::exists(plugins + QStringLiteral("/platforms/libqwayland-generic.so")))
        return "Qt's Wayland platform is missing (tools/install-deps installs qt6-wayland)";
    return std::nullopt;
}

// sway for the program, or why there is none.
std::optional<std::string> missingForSway()
{
    QStringList tools = {QStringLiteral("sway"), QStringLiteral("swaymsg")};
    if (::geteuid() == 0)
        tools << QStringLiteral("setpriv");
    if (const std::optional<QString> tool = desktoprun::missingTool(tools))
        return tool->toStdString() + " is missing (tools/install-deps installs it)";
    if (const std::optional<std::string> missing = missingForWayland())
        return missing;
    // sway runs as another user when the tests run as root: it must reach
    // its runtime folder among the temporary files.
    if (::geteuid() == 0 && (fs::status(fs::temp_directory_path()).permissions() & fs::perms::others_exec) == fs::perms::none)
        return "the temporary folder is closed to the user sway runs as";
    return std::nullopt;
}

// The file's inode: a file replaced whole (written beside, renamed into
// place) has another one.
ino_t inodeOf(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// What the compositor shows of the program, once it shows something that
// stays as it is (the window drawn whole); empty when nothing came within
// the time.
QRect settledWindow(const Weston& weston)
{
    QRect last;
    QRect shown;
    testsupport::waitUntil(
        [&] {
            last = std::exchange(shown, Weston::shownOnDesktop(weston.screenshot()));
            return !shown.isEmpty() && shown == last;
        },
        60000);
    return shown;
}

// Weston in a window on an X server of the test's own, where xdotool's
// input reaches it through that window.
struct WestonOnXServer {
    XServer server;
    Weston weston {&server};
    // Weston's window on the X server, which takes the pointer there (empty
    // when there is none).
    QString output = weston.ready() ? QString::fromLatin1(server
                                                              .xdotool({QStringLiteral("search"),
                                                                        QStringLiteral("--onlyvisible"),
                                                                        QStringLiteral("--class"),
                                                                        QStringLiteral("weston")})
                                                              .split('\n')
                                                              .value(0))
                                    : QString();

    // Empty when it is ready, else why not.
    std::string problem()
    {
        if (server.display().isEmpty())
            return "Xvfb gave no display";
        if (!weston.ready())
            return weston.output().toStdString();
        return output.isEmpty() ? "weston's window is not on the X server" : std::string();
    }
};

// xdotool's words that bring the pointer to a point of weston's desktop.
QStringList pointerTo(const QString& output, const QPoint& point)
{
    return {QStringLiteral("mousemove"), QStringLiteral("--window"), output, QString::number(point.x()),
            QString::number(point.y())};
}

// xdotool's words that bring the pointer over the window to a point of it,
// where it rests a moment, as a hand does: it first leaves the window for
// the desktop (which ends whatever the compositor began while the program
// was busy) and comes back over it.
QStringList pointerComesOver(const QString& output, const QRect& window, const QPoint& point)
{
    const QPoint desktop = window.contains(QPoint(2, 2)) ? QPoint(1277, 897) : QPoint(2, 2);
    return pointerTo(output, desktop) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.2")} +
           pointerTo(output, window.center()) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.1")} +
           pointerTo(output, point) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.1")};
}

} // namespace

// The compositor goes away under the program (it crashes, restarts, or a
// logout ends it): Qt ends the process with status 1, and the program first
// keeps what a quit keeps, as when an X server goes away. The preferences
// here lack an entry that every quit writes.
TEST(WaylandRun, TheCompositorGoingAwayKeepsWhatAQuitKeeps)
{
    if (const std::optional<std::string> missing = missingForWayland())
        GTEST_SKIP() << *missing;
    Weston weston;
    ASSERT_TRUE(weston.ready()) << weston.output().constData();
    TempFolder home;
    const fs::path folder = dataFolder(home);
    writeFile(folder / "prefs.xml", prefsDocument(entry("RestoreLastScreen", boolean(true)) +
                                                  entry("CurrentPanelId", string("calendar")) +
                                                  entry("MainWindowWidth", integer(700))));

    RunningProgram program(weston.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    ASSERT_FALSE(settledWindow(weston).isEmpty());

    weston.end();
    EXPECT_EQ(program.waitForExit(), 1);
    EXPECT_EQ(program.standardError().toStdString(), "first-paint\nverevu2014: the connection to the display was lost: the "
                                       "preferences are saved as at a quit before the program ends\n");
    plist saved(folder / "prefs.xml");
    ASSERT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetInteger("UpdatesCountForUserMessageDisplay", 0), 999);
    EXPECT_EQ(saved.root->GetValue("CurrentPanelId"), "calendar");
    EXPECT_EQ(saved.root->GetInteger("MainWindowWidth", 0), 700);
    const std::set<std::string> left = testsupport::namesIn(folder);
    EXPECT_EQ(left.count("matches.xml") + left.count("language.xml"), 0u);
    EXPECT_TRUE(left.count("results.xml"));
}

// Every flush of a file to the disk takes 6 seconds here, as on a slow disk:
// the window is off the screen while the preferences are still on their way
// to the disk, not after. The compositor going away then (a logout right
// after a quit) cuts nothing short: the quit finishes, says so, and ends as
// a quit does.
TEST(WaylandRun, AQuitTakesTheWindowAwayBeforeItWaitsForTheDisk)
{
    if (const std::optional<std::string> missing = missingForWayland())
        GTEST_SKIP() << *missing;
    const std::optional<QStringList> slowDisk = testsupport::fsyncFaultLauncher(QStringLiteral("delay_enter=6000000"));
    if (!slowDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    for (const bool compositorEnds : {false, true}) {
        SCOPED_TRACE(compositorEnds ? "the compositor ends during the quit" : "the compositor stays");
        Weston weston;
        ASSERT_TRUE(weston.ready()) << weston.output().constData();
        TempFolder home;
        const fs::path prefs = dataFolder(home) / "prefs.xml";
        // A first run writes the data folder's files, so that the slow run
        // flushes nothing before it quits.
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));

        AppRun slow = weston.shown(untilShown(home.path()));
        slow.launcher = *slowDisk;
        RunningProgram program(slow);
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        ASSERT_FALSE(settledWindow(weston).isEmpty());
        const ino_t saved = inodeOf(prefs);
        ASSERT_NE(saved, 0u);

        program.signal(SIGTERM);
        ASSERT_TRUE(testsupport::waitUntil([&] { return Weston::shownOnDesktop(weston.screenshot()).isEmpty(); }, 60000));
        EXPECT_TRUE(program.running());
        EXPECT_EQ(inodeOf(prefs), saved);
        if (compositorEnds)
            weston.end();
        EXPECT_EQ(program.waitForExit(120000), 0) << program.standardError().constData();
        EXPECT_NE(inodeOf(prefs), saved);
        EXPECT_EQ(program.standardError().toStdString(),
                  compositorEnds ? "first-paint\nverevu2014: the connection to the display was lost during the quit, "
                                   "which is finished as usual\n"
                                 : "first-paint\n");
        EXPECT_FALSE(fs::exists(dataFolder(home) / "verevu2014.lock"));
    }
}

// The compositor goes away while the program starts, before its window is
// shown (here while the start awaits the answer of a program that holds
// its data folder and says nothing): the start ends with its message, as a
// start that cannot continue does.
TEST(WaylandRun, TheCompositorGoingAwayBeforeTheWindowShowsEndsTheStartWithItsMessage)
{
    if (const std::optional<std::string> missing = missingForWayland())
        GTEST_SKIP() << *missing;
    Weston weston;
    ASSERT_TRUE(weston.ready()) << weston.output().constData();
    TempFolder home;
    SilentHolder silent(dataFolder(home));
    ASSERT_TRUE(silent.ready());

    RunningProgram program(weston.shown(untilShown(home.path())), false);
    EXPECT_EQ(silent.nextRequest(), "activate\n") << program.standardError().constData();
    weston.end();
    EXPECT_EQ(program.waitForExit(), 1);
    EXPECT_EQ(program.standardError().toStdString(),
              "message: Unable to start: the connection to the display was lost (WAYLAND_DISPLAY=verevu-test-wayland)\n");
}

// On a Wayland desktop the compositor moves a window, never the program:
// a drag of the bottom bar's empty part moves the window with the pointer,
// and the place the program keeps for it does not drift with the drag.
TEST(WaylandRun, DraggingTheBottomBarMovesTheWindowAndItsPlaceStays)
{
    if (const std::optional<std::string> missing = missingForWayland(true))
        GTEST_SKIP() << *missing;
    WestonOnXServer desktop;
    ASSERT_EQ(desktop.problem(), "");
    XServer& server = desktop.server;
    Weston& weston = desktop.weston;
    const QString& output = desktop.output;
    TempFolder home;
    const fs::path folder = dataFolder(home);
    writeFile(folder / "prefs.xml",
              prefsDocument(entry("MainWindowLeft", integer(200)) + entry("MainWindowTop", integer(150))));

    RunningProgram program(weston.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();

    // A user whose first drag did nothing drags again. Weston does not always
    // give the pointer to a window that has just appeared under it, however
    // the pointer comes over it, and then the press never reaches the
    // program: so a drag that moved nothing is let go and tried again.
    bool moved = false;
    QRect before;
    QRect after;
    for (int attempt = 1; attempt <= 3 && !moved; ++attempt) {
        before = settledWindow(weston);
        ASSERT_FALSE(before.isEmpty());
        // The bottom bar's empty part between its first button and the
        // share buttons, towards the middle of the screen. The pointer comes
        // there over the window and rests a moment before the press.
        const QPoint press(before.left() + 160, before.bottom() - 24);
        const QPoint by(before.center().x() < 640 ? 150 : -150, before.center().y() < 450 ? 100 : -100);
        QStringList drag = pointerComesOver(output, before, press);
        drag << QStringLiteral("mousedown") << QStringLiteral("1");
        for (int step = 1; step <= 10; ++step)
            drag << QStringLiteral("sleep") << QStringLiteral("0.05") << pointerTo(output, press + by * step / 10);
        server.xdotool(drag);

        // The compositor moves a window only when the pointer moves after
        // the program has handed it the drag, which a busy program does late:
        // the hand stays on the button and trembles by a pixel until the
        // window has followed.
        bool trembled = false;
        moved = testsupport::waitUntil(
            [&] {
                after = Weston::shownOnDesktop(weston.screenshot());
                if (after == before.translated(by))
                    return true;
                trembled = !trembled;
                server.xdotool(pointerTo(output, press + by + QPoint(trembled ? 1 : 0, 0)));
                return false;
            },
            10000);
        server.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    EXPECT_TRUE(moved) << "before " << before.x() << "," << before.y() << " after " << after.x() << ","
                       << after.y();

    EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
    plist saved(folder / "prefs.xml");
    ASSERT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetInteger("MainWindowLeft", 0), 200);
    EXPECT_EQ(saved.root->GetInteger("MainWindowTop", 0), 150);
}

// Maximised as a user of weston does it from the keyboard (Super+Shift+M,
// the desktop's own key for it, whatever the window's title bar looks
// like) and closed so, the window keeps the size it had before, as on X11:
// not the maximised size, which the next start would open as an ordinary
// window that fills the screen.
TEST(WaylandRun, AWindowClosedMaximisedKeepsTheSizeItHadBefore)
{
    if (const std::optional<std::string> missing = missingForWayland(true))
        GTEST_SKIP() << *missing;
    WestonOnXServer desktop;
    ASSERT_EQ(desktop.problem(), "");
    XServer& server = desktop.server;
    Weston& weston = desktop.weston;
    const QString& output = desktop.output;
    TempFolder home;
    const fs::path folder = dataFolder(home);
    writeFile(folder / "prefs.xml", prefsDocument(entry("MainWindowWidth", integer(700)) +
                                                  entry("MainWindowHeight", integer(600))));

    RunningProgram program(weston.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    // The window has the keyboard once weston shows it; keys that did not
    // reach it are pressed again.
    const QRect screen(0, 0, 1280, 900);
    bool maximised = false;
    for (int attempt = 1; attempt <= 3 && !maximised; ++attempt) {
        const QRect before = settledWindow(weston);
        ASSERT_FALSE(before.isEmpty());
        ASSERT_LT(before.width(), screen.width());
        // The X server gives the keys to weston's window, under the pointer.
        server.xdotool(pointerTo(output, before.center())
                       << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("keydown")
                       << QStringLiteral("super") << QStringLiteral("keydown") << QStringLiteral("shift")
                       << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("key") << QStringLiteral("m")
                       << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("keyup")
                       << QStringLiteral("shift") << QStringLiteral("keyup") << QStringLiteral("super"));
        maximised = testsupport::waitUntil([&] { return Weston::shownOnDesktop(weston.screenshot()) == screen; },
                                           10000);
    }
    ASSERT_TRUE(maximised) << "the window was not maximised";

    EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
    plist saved(folder / "prefs.xml");
    ASSERT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetInteger("MainWindowWidth", 0), 700);
    EXPECT_EQ(saved.root->GetInteger("MainWindowHeight", 0), 600);
}

// sway tiles every window it gets (its default), at the size of its place
// in the layout: a size the compositor imposes, not the window's own, which
// the window keeps for the next start (a start where the window floats
// would fill the screen with the tiled size, its title bar above it). sway
// gives a window its first size before the window first shows.
TEST(WaylandRun, OnSwayATiledWindowKeepsItsOwnSizeForTheNextStart)
{
    if (const std::optional<std::string> missing = missingForSway())
        GTEST_SKIP() << *missing;
    desktoprun::Sway sway;
    ASSERT_TRUE(sway.ready()) << sway.output().constData();
    TempFolder home;
    const fs::path folder = dataFolder(home);
    writeFile(folder / "prefs.xml", prefsDocument(entry("MainWindowWidth", integer(700)) +
                                                  entry("MainWindowHeight", integer(600))));
    // The width sway gives the program's window in its layout.
    const auto tiledWidth = [&](qint64 pid) {
        int width = 0;
        const std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& node) {
            if (node[QLatin1String("pid")].toInteger() == pid)
                width = node[QLatin1String("window_rect")][QLatin1String("width")].toInt();
            for (const QJsonValue child : node[QLatin1String("nodes")].toArray())
                visit(child.toObject());
        };
        visit(QJsonDocument::fromJson(sway.message({QStringLiteral("-t"), QStringLiteral("get_tree")})).object());
        return width;
    };

    RunningProgram program(sway.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    EXPECT_GT(tiledWidth(program.pid()), 1200);
    EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
    plist saved(folder / "prefs.xml");
    ASSERT_FALSE(saved.error()) << saved.errorMessage();
    EXPECT_EQ(saved.root->GetInteger("MainWindowWidth", 0), 700);
    EXPECT_EQ(saved.root->GetInteger("MainWindowHeight", 0), 600);
}

// A Wayland desktop brings a window forward only with a token from the
// launcher, and only where it offers that (weston does not): a second start,
// with a token or without, says so in plain words and ends with status 0,
// the running program untouched.
TEST(WaylandRun, ASecondStartThatCannotBringTheWindowForwardSaysSoAndEndsWell)
{
    if (const std::optional<std::string> missing = missingForWayland())
        GTEST_SKIP() << *missing;
    Weston weston;
    ASSERT_TRUE(weston.ready()) << weston.output().constData();
    TempFolder home;
    AppRun run = untilShown(home.path(), weston.environment());
    RunningProgram holder(run);
    ASSERT_TRUE(holder.standardError().contains("first-paint")) << holder.standardError().constData();
    const QRect window = settledWindow(weston);
    ASSERT_FALSE(window.isEmpty());

    for (const bool token : {false, true}) {
        SCOPED_TRACE(token ? "with a launcher's token" : "without a token");
        AppRun later = run;
        later.terminateWhenStderrHas.clear();
        later.timeoutMs = 30000;
        if (token)
            later.environment << QStringLiteral("XDG_ACTIVATION_TOKEN=launcher-token-42");
        const testsupport::ProcessResult result = testsupport::runApplication(later);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
        EXPECT_EQ(result.standardError.toStdString(),
                  "message: Zarvo Verevu 2014 is already running with this data folder. The desktop did not let it "
                  "bring its window to the front: switch to its window yourself.\n");
    }
    EXPECT_TRUE(holder.running());
    EXPECT_EQ(Weston::shownOnDesktop(weston.screenshot()), window);
    EXPECT_EQ(holder.quit(), 0);
}

// Given Wayland first and X11 after it (as a desktop may list them), Qt
// tries the Wayland display, which is not there, and goes on to the X
// server: the program runs, and Qt's words about the Wayland display go to
// the log, not to standard error.
TEST(WaylandRun, AWaylandDisplayThatIsNotThereBeforeAnXServerSaysNothing)
{
    if (const std::optional<QString> tool = desktoprun::missingTool(
            {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("dbus-daemon"), QStringLiteral("xprop")}))
        GTEST_SKIP() << tool->toStdString() << " is missing (tools/install-deps installs it)";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop()) << server.desktopOutput().constData();
    TempFolder home;
    TempFolder runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    const testsupport::ProcessResult result = testsupport::runApplication(untilShown(
        home.path(), server.environment() +
                         QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb"),
                                     QStringLiteral("WAYLAND_DISPLAY=no-compositor-here"),
                                     QStringLiteral("XDG_RUNTIME_DIR=") + QString::fromStdString(runtime.path().string())}));
    expectCleanRun(result);
    EXPECT_EQ(result.standardError.toStdString(), "first-paint\n");
}

// A second start hands the running program the token its launcher gave it,
// on sway (which offers xdg-activation) while the program's window is on a
// workspace out of sight. A token sway does not know, or one it takes but
// only marks the window urgent for (its default), leaves the window where it
// is: the start says so as soon as sway has had the request, not after the
// program's long wait for a window to come forward. With sway set to focus
// such windows, the window comes forward.
TEST(WaylandRun, AStartsTokenOnSwayBringsTheWindowForwardOrIsSaidDeclinedAtOnce)
{
    if (const std::optional<std::string> missing = missingForSway())
        GTEST_SKIP() << *missing;
    desktoprun::Sway sway;
    ASSERT_TRUE(sway.ready()) << sway.output().constData();
    TempFolder home;
    RunningProgram holder(sway.shown(untilShown(home.path())));
    ASSERT_TRUE(holder.standardError().contains("first-paint")) << holder.standardError().constData();

    const QByteArray declined = "message: Zarvo Verevu 2014 is already running with this data folder. The desktop did "
                                "not let it bring its window to the front: switch to its window yourself.\n";
    const QByteArray raised =
        "Zarvo Verevu 2014 is already running with this data folder: its window was brought to the front\n";
    const auto focusedWorkspace = [&] {
        const QJsonArray workspaces =
            QJsonDocument::fromJson(sway.message({QStringLiteral("-t"), QStringLiteral("get_workspaces")})).array();
        for (const QJsonValue& workspace : workspaces) {
            if (workspace[QLatin1String("focused")].toBool())
                return workspace[QLatin1String("name")].toString();
        }
        return QString();
    };
    const struct {
        const char* what;
        bool knownToken;
        const char* activation; // sway's focus_on_window_activation
        QByteArray said;
        const char* workspaceAfter;
    } cases[] = {
        {"a token sway does not know", false, "focus", declined, "2"},
        {"sway marks the window urgent", true, "urgent", declined, "2"},
        {"sway brings the window forward", true, "focus", raised, "1"},
    };
    qint64 raisedMs = -1;
    qint64 slowestDeclinedMs = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(sway.message({QStringLiteral("focus_on_window_activation"), QLatin1String(c.activation)}).isEmpty());
        ASSERT_FALSE(sway.message({QStringLiteral("workspace"), QStringLiteral("2")}).isEmpty());
        ASSERT_EQ(focusedWorkspace(), QStringLiteral("2"));
        const QByteArray token = c.knownToken ? sway.activationToken() : QByteArray("a-token-sway-never-gave");
        ASSERT_FALSE(token.isEmpty());
        // Its message printed rather than shown, for the test to read.
        AppRun later = untilShown(home.path());
        later.terminateWhenStderrHas.clear();
        later.environment << sway.environment()
                          << QStringLiteral("XDG_ACTIVATION_TOKEN=") + QString::fromLatin1(token);
        later.unsetEnvironment << QStringLiteral("DISPLAY");
        QElapsedTimer clock;
        clock.start();
        const testsupport::ProcessResult result = testsupport::runApplication(later);
        const qint64 took = clock.elapsed();
        EXPECT_EQ(result.exitCode, 0) << result.standardError.constData();
        EXPECT_EQ(result.standardError, c.said);
        EXPECT_EQ(focusedWorkspace(), QLatin1String(c.workspaceAfter));
        if (c.said == raised)
            raisedMs = took;
        else
            slowestDeclinedMs = std::max(slowestDeclinedMs, took);
    }
    // A declined token is answered about as soon as one that works, not
    // after the five seconds the program gives a window to come forward.
    EXPECT_LT(slowestDeclinedMs, raisedMs + 3000);
    EXPECT_EQ(holder.quit(), 0);
}

// Qt's Wayland platform loads the display's OpenGL driver as it starts, a
// driver that aborts the process when the address space runs out while it
// loads: on a Wayland compositor too, a start under any limit on its address
// space runs or ends with its message.
TEST(WaylandRun, UnderAnyAddressSpaceLimitAStartRunsOrEndsWithItsMessage)
{
    if (datafolderrun::kAddressSanitizer)
        GTEST_SKIP() << datafolderrun::kNoMemoryLimitsUnderTheSanitizer;
    if (const std::optional<std::string> missing = missingForWayland())
        GTEST_SKIP() << *missing;
    Weston weston;
    ASSERT_TRUE(weston.ready()) << weston.output().constData();
    testsupport::AppRun run = untilShown({}, weston.environment());
    run.unsetEnvironment << QStringLiteral("DISPLAY");
    sweepMemoryLimit("--as", {96, 240, 288, 320, 328, 336, 344, 384, 416, 448, 480, 512, 640, 1024}, run);
}

// The compositor answers the round trip sent after an activation only once
// the program's own objects on Qt's connection have gone (as they go when
// the Qt application ends; here sway is held stopped until then): the
// answer is dropped, never put on the program's queue, which went with
// them. Written there, it would land in freed memory (and a later Wayland
// library ends the process for it). With Debian's Wayland library (1.21),
// the answer put on the freed queue ends the tool with a segmentation fault
// inside the library (wl_list_insert), in the plain build as in the
// sanitizer build, whose report names it: the test tells the fault in both,
// runs in both, and is skipped only where sway is missing.
TEST(WaylandRun, AnActivationAnsweredAfterTheProgramsObjectsWentIsDropped)
{
    if (const std::optional<std::string> missing = missingForSway())
        GTEST_SKIP() << *missing;
    desktoprun::Sway sway;
    ASSERT_TRUE(sway.ready()) << sway.output().constData();
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : sway.environment())
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    env.remove(QStringLiteral("DISPLAY"));
    tool.setProcessEnvironment(env);
    tool.start(QString::fromStdString((testsupport::buildDir() / "tests" / "wayland_activation_answer").string()),
               QStringList());
    ASSERT_TRUE(tool.waitForStarted(10000));
    QByteArray said;
    const auto waitFor = [&](const QByteArray& step) {
        return testsupport::waitUntil(
            [&] {
                tool.waitForReadyRead(20);
                said += tool.readAllStandardOutput();
                return said.endsWith(step + '\n') || tool.state() == QProcess::NotRunning;
            },
            30000) &&
               said.endsWith(step + '\n');
    };
    ASSERT_TRUE(waitFor("shown")) << said.constData() << tool.readAllStandardError().constData();
    {
        // Held stopped while the program asks, then lets its objects go.
        sway.signal(SIGSTOP);
        tool.write("\n");
        const bool forgotten = waitFor("forgotten");
        sway.signal(SIGCONT);
        ASSERT_TRUE(forgotten) << said.constData() << tool.readAllStandardError().constData();
    }
    tool.write("\n");
    const bool read = waitFor("read");
    tool.waitForFinished(30000);
    const QByteArray err = tool.readAllStandardError();
    EXPECT_TRUE(read) << said.constData() << err.constData();
    EXPECT_EQ(tool.state(), QProcess::NotRunning);
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << err.constData();
    EXPECT_EQ(tool.exitCode(), 0) << err.constData();
}
