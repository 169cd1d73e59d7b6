// The real executable quitting on a desktop (an X server with a window
// manager of the test's own): its windows go as the quit begins, and a
// termination signal ends it whatever dialog is up; a hang-up or an
// interrupt that it was started to ignore does not end it; a window closed
// maximised, on both axes or on one, or made full screen or maximised while
// it was short of the processor, keeps the size it had before; one as tall
// as the screen's free area comes back with its title bar on the screen.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "PlistXml.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "X11WindowManagerRequests.h"

#include "platform/windows/NormalGeometry.h"
#include "plist/plist.h"
#include "update/ResultsDataBase64.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace fs = std::filesystem;
using namespace datafolderrun;
using namespace testsupport::xml;
using desktoprun::RunningProgram;
using desktoprun::XServer;
using testsupport::AppRun;
using testsupport::TempFolder;

namespace {

// A desktop for the program, or why there is none.
std::optional<std::string> missingForDesktop()
{
    if (const std::optional<QString> tool = desktoprun::missingTool(
            {QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("openbox"),
             QStringLiteral("dbus-daemon"), QStringLiteral("xprop")}))
        return tool->toStdString() + " is missing (tools/install-deps installs it)";
    return std::nullopt;
}

// The file's inode: a file replaced whole (written beside, renamed into
// place) has another one.
ino_t inodeOf(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The title of the program's message boxes (its main window's names its page).
const QString kBoxTitle = QStringLiteral("^Zarvo Verevu 2014$");

// A key chord pressed on the window and released 100 ms later.
void pressOn(const XServer& desktop, const QByteArray& window, const QString& keys)
{
    desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(window),
                     QStringLiteral("keydown"), keys, QStringLiteral("sleep"), QStringLiteral("0.1"),
                     QStringLiteral("keyup"), keys});
}

// The keys pressed on the window until the program has taken them: on a busy
// machine the window manager can give the window the keyboard later than it
// says it did, and the keys then go nowhere. For keys that ask once, such as
// a quit, whose effect `taken` sees (the window gone from the screen, a box
// up); false when it did not come within a minute.
bool pressOnUntil(const XServer& desktop, const QByteArray& window, const QString& keys,
                  const std::function<bool()>& taken)
{
    return testsupport::waitUntil(
        [&] {
            pressOn(desktop, window, keys);
            return testsupport::waitUntil(taken, 10000);
        },
        60000);
}

// The program's first window on the screen, once it is there (empty when
// none came within 30 s).
QByteArray shownWindowOf(const XServer& desktop, const RunningProgram& program)
{
    QByteArray window;
    testsupport::waitUntil(
        [&] {
            window = desktop.visibleWindows(program.pid()).value(0);
            return !window.isEmpty();
        },
        30000);
    return window;
}

// Where the X server shows the window's content (its place on the screen,
// as the window manager put it, and its size); empty when it cannot tell.
QRect clientArea(const XServer& desktop, const QByteArray& window)
{
    const QByteArray info = desktop.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::fromLatin1(window)});
    const auto number = [&](const QByteArray& label) {
        const qsizetype at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).split('\n').value(0).trimmed().toInt();
    };
    const int width = number("Width:");
    const int height = number("Height:");
    if (width <= 0 || height <= 0)
        return QRect();
    return QRect(number("Absolute upper-left X:"), number("Absolute upper-left Y:"), width, height);
}

// How far the window manager's frame reaches above the content: its title bar.
int titleBarHeight(const XServer& desktop, const QByteArray& window)
{
    const QByteArray extents = desktop.run(
        QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    return extents.mid(extents.indexOf('=') + 1).split(',').value(2).trimmed().toInt();
}

// The window manager's state of the window, as its _NET_WM_STATE names it.
QByteArray windowState(const XServer& desktop, const QByteArray& window)
{
    return desktop.run(QStringLiteral("xprop"),
                       {QStringLiteral("-id"), QString::fromLatin1(window), QStringLiteral("_NET_WM_STATE")});
}

bool maximised(const XServer& desktop, const QByteArray& window)
{
    const QByteArray state = windowState(desktop, window);
    return state.contains("_NET_WM_STATE_MAXIMIZED_VERT") && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

// Maximises the window on one axis, as tiling it to half the screen does:
// the request a tiling tool or a pager sends the window manager.
void maximiseOnOneAxis(const XServer& desktop, const QByteArray& window, testsupport::x11::Axes axes)
{
    xcb_connection_t* connection = xcb_connect(desktop.display().toLatin1().constData(), nullptr);
    if (!xcb_connection_has_error(connection))
        testsupport::x11::askToMaximise(connection, xcb_window_t(window.toUInt()), true, axes);
    // Once the server has handled it: a request still unread as the
    // connection closes may be dropped with it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

// The area of the screen that its panels leave free, as the window manager
// tells it.
QRect freeArea(const XServer& desktop)
{
    const QByteArray area =
        desktop.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    // "_NET_WORKAREA(CARDINAL) = x, y, width, height, ..." (one for each desktop)
    const QList<QByteArray> numbers = area.mid(area.indexOf('=') + 1).split(',');
    if (numbers.size() < 4)
        return QRect();
    return QRect(numbers[0].trimmed().toInt(), numbers[1].trimmed().toInt(), numbers[2].trimmed().toInt(),
                 numbers[3].trimmed().toInt());
}

// The window with the window manager's frame around it, title bar included;
// empty when the server cannot tell.
QRect framedArea(const XServer& desktop, const QByteArray& window)
{
    const QByteArray extents = desktop.run(
        QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QList<QByteArray> sides = extents.mid(extents.indexOf('=') + 1).split(',');
    const QRect client = clientArea(desktop, window);
    if (sides.size() != 4 || client.isEmpty())
        return QRect();
    return client.adjusted(-sides[0].trimmed().toInt(), -sides[2].trimmed().toInt(), sides[1].trimmed().toInt(),
                           sides[3].trimmed().toInt());
}

// The processor time the process's main thread has had, in nanoseconds;
// -1 once it cannot be read.
long long mainThreadRunTime(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const long long ns = file.readAll().split(' ').value(0).toLongLong(&ok);
    return ok ? ns : -1;
}

// Keeps the process short of the processor: stopped, let its main thread
// run 1 ms of processor time in every 500 ms, as beside a busy machine or
// under a tight limit of a control group. A slice is counted in the
// program's own processor time, so that a loaded machine that does not run
// it at once does not starve it further. After 20 slices (10 s) it runs
// freely: enough for the window manager's events to be taken in one by one,
// slices apart, while a slow build still gets through the rest. It starts
// stopped and ends running.
class Starving {
public:
    explicit Starving(qint64 pid)
        : m_thread([this, pid] {
            using namespace std::chrono;
            for (int slice = 0; slice < 20 && !m_over; ++slice) {
                const long long before = mainThreadRunTime(pid);
                const auto cap = steady_clock::now() + milliseconds(200);
                ::kill(pid_t(pid), SIGCONT);
                while (steady_clock::now() < cap) {
                    const long long now = mainThreadRunTime(pid);
                    if (before < 0 || now < 0 || now - before >= 1000000)
                        break;
                    std::this_thread::sleep_for(microseconds(100));
                }
                ::kill(pid_t(pid), SIGSTOP);
                for (int waited = 0; waited < 50 && !m_over; ++waited)
                    std::this_thread::sleep_for(milliseconds(10));
            }
            ::kill(pid_t(pid), SIGCONT);
        })
    {
    }
    ~Starving()
    {
        m_over = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_over {false};
    std::thread m_thread;
};

// A desktop with its window manager and the user's way of maximising a
// window there.
struct MaximisingDesktop {
    const char* windowManager;
    enum class Maximise {
        // A double-click on the title bar, which does what its maximise
        // button does.
        TitleBarDoubleClick,
        // The window manager's own key for it.
        AltF10,
    } maximise;
};

void PrintTo(const MaximisingDesktop& desktop, std::ostream* os)
{
    *os << desktop.windowManager;
}

class ClosedMaximised : public testing::TestWithParam<MaximisingDesktop> {};
// On the window manager named.
class StoredAsTallAsTheFreeArea : public testing::TestWithParam<const char*> {};
// On the window manager named, made full screen or maximised.
struct StarvedChange {
    const char* windowManager;
    bool fullScreen;
};

void PrintTo(const StarvedChange& change, std::ostream* os)
{
    *os << change.windowManager << (change.fullScreen ? ", full screen" : ", maximised");
}

class ChangedWhileStarved : public testing::TestWithParam<StarvedChange> {};
// On the window manager named.
class RestoredAndMaximisedAgainWhileStarved : public testing::TestWithParam<const char*> {};

// The processor time the process has taken so far, in clock ticks; -1 when
// it cannot be read.
long long processorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which ends at the last ")":
    // utime and stime are the 12th and 13th of them.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Waits until the program has handled what the X server sent it: it takes
// no processor time over a few samples in a row (while the X server
// answers, a program that takes none waits in its event loop).
bool waitUntilProgramIdle(qint64 pid)
{
    long long last = -1;
    int still = 0;
    return testsupport::waitUntil(
        [&] {
            const long long now = processorTicks(pid);
            still = now >= 0 && now == last ? still + 1 : 0;
            last = now;
            if (still >= 3)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return false;
        },
        60000);
}

// Keeps the process short of the processor as a machine whose every core is
// busy does: stopped 150 ms and let run 20 ms in turn, until it is over; it
// ends running.
class Throttling {
public:
    explicit Throttling(qint64 pid)
        : m_thread([this, pid] {
            while (!m_over) {
                ::kill(pid_t(pid), SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                ::kill(pid_t(pid), SIGCONT);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }
    ~Throttling()
    {
        m_over = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_over {false};
    std::thread m_thread;
};

// What a desktop test under the window manager named lacks here, if anything.
std::optional<std::string> missingForWindowManager(const QString& windowManager)
{
    if (std::optional<std::string> missing = missingForDesktop())
        return missing;
    if (const std::optional<QString> tool = desktoprun::missingTool({QStringLiteral("xwininfo"), windowManager}))
        return tool->toStdString() + " is missing (tools/install-deps installs it)";
    return std::nullopt;
}

// The window's normal place and size that the tests of a change the window
// manager makes start from, and so expect kept.
const QRect kNormalKept(120, 140, 700, 600);

void keepNormalPlace(const fs::path& prefs)
{
    testsupport::writeFile(prefs, prefsDocument(entry("MainWindowTop", integer(kNormalKept.top())) +
                                                entry("MainWindowLeft", integer(kNormalKept.left())) +
                                                entry("MainWindowWidth", integer(kNormalKept.width())) +
                                                entry("MainWindowHeight", integer(kNormalKept.height()))));
}

// The window's normal place and size as prefs.xml keeps them; invalid where
// the file does not read.
QRect keptPlace(const fs::path& prefs)
{
    plist saved(prefs);
    EXPECT_FALSE(saved.error()) << saved.errorMessage();
    if (saved.error())
        return {};
    return QRect(int(saved.root->GetInteger("MainWindowLeft", 0)), int(saved.root->GetInteger("MainWindowTop", 0)),
                 int(saved.root->GetInteger("MainWindowWidth", 0)), int(saved.root->GetInteger("MainWindowHeight", 0)));
}

// Where each start opens the window: where the first one did, in the normal
// state, at the width kept. The window, or none where none showed.
class OpensAtItsNormalPlace {
public:
    QByteArray operator()(const XServer& desktop, const RunningProgram& program)
    {
        const QByteArray window = shownWindowOf(desktop, program);
        EXPECT_FALSE(window.isEmpty());
        if (window.isEmpty())
            return window;
        const QByteArray state = windowState(desktop, window);
        EXPECT_FALSE(state.contains("FULLSCREEN") || state.contains("MAXIMIZED")) << state.constData();
        const QRect shown = clientArea(desktop, window);
        if (!m_normal.isValid())
            m_normal = shown;
        EXPECT_EQ(shown.width(), kNormalKept.width());
        EXPECT_EQ(shown, m_normal);
        return window;
    }
    const QRect& normal() const { return m_normal; }

private:
    QRect m_normal;
};

} // namespace

// Maximised by the user and closed so, the window keeps the place and size
// it had before: the next start opens it there, not maximised, where the
// maximised size would open as an ordinary window that fills the screen and
// loses the size the user had chosen. So on every window manager, whichever
// order it tells the program the new state and the new size in: openbox
// gives the state first, icewm, fluxbox and xfwm4 the size. So too maximised on one
// axis alone (tiled to half the screen), which Qt does not report as
// maximised, for longer than a size the user made as high or as wide as the
// screen takes to count: vertically, then horizontally.
TEST_P(ClosedMaximised, KeepsThePlaceAndSizeItHadBefore)
{
    const MaximisingDesktop& desktopCase = GetParam();
    const QString windowManager = QString::fromLatin1(desktopCase.windowManager);
    if (const std::optional<std::string> missing = missingForWindowManager(windowManager))
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop(windowManager)) << desktop.desktopOutput().constData();
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    keepNormalPlace(prefs);
    const auto expectKept = [&] { EXPECT_EQ(keptPlace(prefs), kNormalKept); };

    QRect normal;
    {
        RunningProgram program(desktop.shown(untilShown(home.path())));
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const QByteArray window = shownWindowOf(desktop, program);
        ASSERT_FALSE(window.isEmpty());
        normal = clientArea(desktop, window);
        ASSERT_EQ(normal.width(), 700);
        switch (desktopCase.maximise) {
        case MaximisingDesktop::Maximise::TitleBarDoubleClick: {
            const QPoint title(normal.center().x(), normal.top() - titleBarHeight(desktop, window) / 2);
            desktop.xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                             QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousedown"),
                             QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.05"),
                             QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("sleep"),
                             QStringLiteral("0.1"), QStringLiteral("mousedown"), QStringLiteral("1"),
                             QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("mouseup"),
                             QStringLiteral("1")});
            break;
        }
        case MaximisingDesktop::Maximise::AltF10:
            pressOn(desktop, window, QStringLiteral("alt+F10"));
            break;
        }
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return maximised(desktop, window) && clientArea(desktop, window).width() > 1200; }, 20000))
            << "the window was not maximised";
        // Asked once the window manager has told the program the new state
        // and size: the X server delivers them before the keys.
        EXPECT_TRUE(pressOnUntil(desktop, window, QStringLiteral("ctrl+q"),
                                 [&] { return desktop.visibleWindows(program.pid()).isEmpty(); }));
        EXPECT_EQ(program.waitForExit(), 0) << program.standardError().constData();
    }
    expectKept();

    for (const auto& [axes, name] : {std::pair {testsupport::x11::Axes::Vertically, "_NET_WM_STATE_MAXIMIZED_VERT"},
                                     std::pair {testsupport::x11::Axes::Horizontally, "_NET_WM_STATE_MAXIMIZED_HORZ"}}) {
        SCOPED_TRACE(name);
        RunningProgram again(desktop.shown(untilShown(home.path())));
        ASSERT_TRUE(again.standardError().contains("first-paint")) << again.standardError().constData();
        const QByteArray window = shownWindowOf(desktop, again);
        ASSERT_FALSE(window.isEmpty());
        EXPECT_FALSE(windowState(desktop, window).contains("MAXIMIZED"));
        EXPECT_EQ(clientArea(desktop, window), normal);
        maximiseOnOneAxis(desktop, window, axes);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return windowState(desktop, window).contains(name) && clientArea(desktop, window) != normal; },
            20000))
            << "the window was not maximised on one axis: " << windowState(desktop, window).constData() << ", at "
            << testing::PrintToString(clientArea(desktop, window));
        std::this_thread::sleep_for(std::chrono::milliseconds(platform::NormalGeometry::kSettleMs + 500));
        ASSERT_TRUE(windowState(desktop, window).contains(name)) << "the window did not stay maximised on one axis";
        EXPECT_TRUE(pressOnUntil(desktop, window, QStringLiteral("ctrl+q"),
                                 [&] { return desktop.visibleWindows(again.pid()).isEmpty(); }));
        EXPECT_EQ(again.waitForExit(), 0) << again.standardError().constData();
        expectKept();
    }
}

INSTANTIATE_TEST_SUITE_P(ShutdownRun, ClosedMaximised,
                         testing::Values(MaximisingDesktop {"openbox", MaximisingDesktop::Maximise::TitleBarDoubleClick},
                                         MaximisingDesktop {"icewm", MaximisingDesktop::Maximise::AltF10},
                                         MaximisingDesktop {"fluxbox", MaximisingDesktop::Maximise::AltF10},
                                         MaximisingDesktop {"xfwm4", MaximisingDesktop::Maximise::AltF10}),
                         [](const testing::TestParamInfo<MaximisingDesktop>& info) {
                             return std::string(info.param.windowManager);
                         });

// A program short of the processor handles what the window manager sends
// late and far apart: the new size of a full screen or a maximise, which
// icewm, fluxbox and xfwm4 send a few milliseconds before the state, is
// drawn seconds before the state is handled. Stopped while the window
// manager makes the window full screen or maximises it, then let run only
// 1 ms in every 500 ms until it has handled all the window manager sent (a
// menu it is asked to open after it is on the screen), the program quits
// (by File > Quit, Ctrl+Q, or by a termination signal) keeping the place
// and size the window had before: the next start opens it there, neither
// full screen nor maximised. So too on openbox, which sends the state
// first.
TEST_P(ChangedWhileStarved, KeepsThePlaceAndSizeItHadBefore)
{
    const StarvedChange& change = GetParam();
    const QString windowManager = QString::fromLatin1(change.windowManager);
    if (const std::optional<std::string> missing = missingForWindowManager(windowManager))
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop(windowManager)) << desktop.desktopOutput().constData();
    xcb_connection_t* connection = xcb_connect(desktop.display().toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    keepNormalPlace(prefs);
    const auto held = [&](const QByteArray& window) {
        return change.fullScreen ? windowState(desktop, window).contains("_NET_WM_STATE_FULLSCREEN")
                                 : maximised(desktop, window);
    };
    OpensAtItsNormalPlace opensAtItsNormalPlace;
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "Ctrl+Q");
        RunningProgram program(desktop.shown(untilShown(home.path())));
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const QByteArray window = opensAtItsNormalPlace(desktop, program);
        ASSERT_FALSE(window.isEmpty());
        const QRect normal = opensAtItsNormalPlace.normal();
        const qsizetype windows = desktop.visibleWindows(program.pid()).size();
        const auto xWindow = xcb_window_t(window.toUInt());
        program.signal(SIGSTOP);
        if (change.fullScreen)
            testsupport::x11::askWindowManager(
                connection, xWindow, "_NET_WM_STATE",
                {1, testsupport::x11::atomNamed(connection, "_NET_WM_STATE_FULLSCREEN"), 0, 2, 0});
        else
            testsupport::x11::askToMaximise(connection, xWindow, true);
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return held(window) && clientArea(desktop, window) != normal; }, 20000))
            << "the window manager did not make the change: " << windowState(desktop, window).constData();
        {
            Starving starving(program.pid());
            ASSERT_TRUE(opensItsFirstMenu(desktop, program.pid(), window, windows))
                << "the program did not handle the change";
        }
        ASSERT_TRUE(closesItsMenu(desktop, program.pid(), windows)) << "the menu did not close";
        ASSERT_TRUE(held(window));
        if (bySignal)
            program.signal(SIGTERM);
        else
            EXPECT_TRUE(pressOnUntil(desktop, window, QStringLiteral("ctrl+q"),
                                     [&] { return desktop.visibleWindows(program.pid()).isEmpty(); }));
        EXPECT_EQ(program.waitForExit(), 0) << program.standardError().constData();
        ASSERT_EQ(keptPlace(prefs), kNormalKept);
    }
    RunningProgram next(desktop.shown(untilShown(home.path())));
    ASSERT_TRUE(next.standardError().contains("first-paint")) << next.standardError().constData();
    opensAtItsNormalPlace(desktop, next);
    EXPECT_EQ(next.quit(), 0) << next.standardError().constData();
}

INSTANTIATE_TEST_SUITE_P(ShutdownRun, ChangedWhileStarved,
                         testing::Values(StarvedChange {"openbox", true}, StarvedChange {"openbox", false},
                                         StarvedChange {"icewm", true}, StarvedChange {"icewm", false},
                                         StarvedChange {"fluxbox", true}, StarvedChange {"fluxbox", false},
                                         StarvedChange {"xfwm4", true}, StarvedChange {"xfwm4", false}),
                         [](const testing::TestParamInfo<StarvedChange>& info) {
                             return std::string(info.param.windowManager) +
                                    (info.param.fullScreen ? "_FullScreen" : "_Maximised");
                         });

// A window maximised by the window manager, restored and maximised again
// within moments (a second click), while the program is short of the
// processor from the restore until well after the second maximise. openbox
// and metacity restore a window's size inside its frame before they move
// the frame, and a program that is let run only now and then handles the
// first step long before the next: the program quits keeping the place and
// size the window had before it was first maximised, on every gap between
// the restore and the second maximise, and the next start opens it there.
TEST_P(RestoredAndMaximisedAgainWhileStarved, KeepsThePlaceAndSizeItHadBefore)
{
    const QString windowManager = QString::fromLatin1(GetParam());
    if (const std::optional<std::string> missing = missingForWindowManager(windowManager))
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop(windowManager)) << desktop.desktopOutput().constData();
    xcb_connection_t* connection = xcb_connect(desktop.display().toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    keepNormalPlace(prefs);
    OpensAtItsNormalPlace opensAtItsNormalPlace;
    for (const int gapMs : {0, 250, 500}) {
        SCOPED_TRACE(testing::Message() << "maximised again " << gapMs << " ms after the restore");
        RunningProgram program(desktop.shown(untilShown(home.path())));
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const QByteArray window = opensAtItsNormalPlace(desktop, program);
        ASSERT_FALSE(window.isEmpty());
        const QRect normal = opensAtItsNormalPlace.normal();
        const qsizetype windows = desktop.visibleWindows(program.pid()).size();
        const auto xWindow = xcb_window_t(window.toUInt());
        testsupport::x11::askToMaximise(connection, xWindow, true);
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return maximised(desktop, window) && clientArea(desktop, window) != normal; }))
            << "the window manager did not maximise the window";
        ASSERT_TRUE(waitUntilProgramIdle(program.pid()));
        {
            Throttling throttling(program.pid());
            testsupport::x11::askToMaximise(connection, xWindow, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
            testsupport::x11::askToMaximise(connection, xWindow, true);
            ASSERT_TRUE(testsupport::waitUntil(
                [&] { return maximised(desktop, window) && clientArea(desktop, window) != normal; }))
                << "the window manager did not maximise the window again";
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        ASSERT_TRUE(opensItsFirstMenu(desktop, program.pid(), window, windows))
            << "the program did not handle the change";
        ASSERT_TRUE(closesItsMenu(desktop, program.pid(), windows)) << "the menu did not close";
        ASSERT_TRUE(maximised(desktop, window));
        EXPECT_TRUE(pressOnUntil(desktop, window, QStringLiteral("ctrl+q"),
                                 [&] { return desktop.visibleWindows(program.pid()).isEmpty(); }));
        EXPECT_EQ(program.waitForExit(), 0) << program.standardError().constData();
        ASSERT_EQ(keptPlace(prefs), kNormalKept);
    }
    RunningProgram next(desktop.shown(untilShown(home.path())));
    ASSERT_TRUE(next.standardError().contains("first-paint")) << next.standardError().constData();
    opensAtItsNormalPlace(desktop, next);
    EXPECT_EQ(next.quit(), 0) << next.standardError().constData();
}

INSTANTIATE_TEST_SUITE_P(ShutdownRun, RestoredAndMaximisedAgainWhileStarved, testing::Values("openbox", "metacity"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A window stored as tall as the screen's free area (the window of a user
// who made it so) comes back within that area, its frame and title bar
// included, on every window manager, and the quit keeps that place.
// fluxbox places a window too tall for the area with its title bar above
// the screen, and at times tells its frame only after it first shows the
// window: the window is placed again once its frame is known.
TEST_P(StoredAsTallAsTheFreeArea, ComesBackWithItsTitleBarOnTheScreen)
{
    const QString windowManager = QString::fromLatin1(GetParam());
    if (const std::optional<std::string> missing = missingForWindowManager(windowManager))
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop(windowManager)) << desktop.desktopOutput().constData();
    // Told by the window manager soon after it announced itself.
    QRect area;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (area = freeArea(desktop)).isValid(); }, 10000))
        << "the window manager told no free area";
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    // A few starts: fluxbox tells the frame before it first shows the window
    // at times.
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        testsupport::writeFile(prefs, prefsDocument(entry("MainWindowTop", integer(area.top())) +
                                                    entry("MainWindowLeft", integer(100)) +
                                                    entry("MainWindowWidth", integer(700)) +
                                                    entry("MainWindowHeight", integer(area.height()))));
        RunningProgram program(desktop.shown(untilShown(home.path())));
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const QByteArray window = shownWindowOf(desktop, program);
        ASSERT_FALSE(window.isEmpty());
        QRect framed;
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                framed = framedArea(desktop, window);
                return area.contains(framed) && clientArea(desktop, window).left() == 100;
            },
            5000))
            << "the window with its frame is at " << testing::PrintToString(framed) << ", the free area at "
            << testing::PrintToString(area);
        const int titleBar = titleBarHeight(desktop, window);
        EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
        plist saved(prefs);
        ASSERT_FALSE(saved.error()) << saved.errorMessage();
        EXPECT_EQ(saved.root->GetInteger("MainWindowLeft", 0), 100);
        EXPECT_GE(saved.root->GetInteger("MainWindowTop", 0), area.top() + titleBar);
    }
}

INSTANTIATE_TEST_SUITE_P(ShutdownRun, StoredAsTallAsTheFreeArea, testing::Values("openbox", "icewm", "fluxbox"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Every flush of a file to the disk takes 6 seconds here, as on a slow disk:
// the quit that saves the preferences waits for it. However the quit is
// asked for (a termination signal, File > Quit from the keyboard, the window
// manager's close), the window is off the screen while the preferences are
// still being flushed, not after.
TEST(ShutdownRun, AQuitTakesTheWindowsAwayBeforeItWaitsForTheDisk)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    const std::optional<QStringList> slowDisk = testsupport::fsyncFaultLauncher(QStringLiteral("delay_enter=6000000"));
    if (!slowDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    TempFolder home;
    const fs::path prefs = dataFolder(home) / "prefs.xml";
    // A first run writes the data folder's files, so that the slow runs
    // flush nothing before they quit.
    expectCleanRun(testsupport::runApplication(untilShown(home.path())));

    enum class Quit { Signal, FileQuit, WindowManagersClose };
    const struct {
        const char* what;
        Quit quit;
    } cases[] = {
        {"SIGTERM", Quit::Signal},
        {"File > Quit (Ctrl+Q)", Quit::FileQuit},
        {"the window manager's close (Alt+F4)", Quit::WindowManagersClose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppRun slow = desktop.shown(untilShown(home.path()));
        slow.launcher = *slowDisk;
        RunningProgram program(slow);
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const QByteArray window = shownWindowOf(desktop, program);
        ASSERT_FALSE(window.isEmpty());
        const ino_t saved = inodeOf(prefs);
        ASSERT_NE(saved, 0u);

        switch (c.quit) {
        case Quit::Signal:
            program.signal(SIGTERM);
            break;
        case Quit::FileQuit:
        case Quit::WindowManagersClose:
            ASSERT_TRUE(pressOnUntil(desktop, window,
                                     c.quit == Quit::FileQuit ? QStringLiteral("ctrl+q") : QStringLiteral("alt+F4"),
                                     [&] { return desktop.visibleWindows(program.pid()).isEmpty(); }));
            break;
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.visibleWindows(program.pid()).isEmpty(); }, 60000));
        // Gone while the new preferences are still on their way to the disk.
        EXPECT_TRUE(program.running());
        EXPECT_EQ(inodeOf(prefs), saved);
        EXPECT_EQ(program.waitForExit(120000), 0) << program.standardError().constData();
        EXPECT_NE(inodeOf(prefs), saved);
        EXPECT_FALSE(program.standardError().contains("message:")) << program.standardError().constData();
    }
}

// A termination signal (a logout, a shutdown) ends the program whatever box
// is up: the quit's own box that saving failed (every flush fails here, as
// on a failing disk), or a later start's box that the running program does
// not answer. The box goes, what it said is said on standard error, and the
// program ends as it would have after an OK.
TEST(ShutdownRun, ATerminationSignalEndsTheProgramWhateverBoxIsUp)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    const std::optional<QStringList> failingDisk = testsupport::fsyncFaultLauncher(QStringLiteral("error=EIO"));
    if (!failingDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();

    {
        SCOPED_TRACE("the quit's box: saving failed");
        TempFolder home;
        const fs::path folder = dataFolder(home);
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));
        AppRun failing = desktop.shown(untilShown(home.path()));
        failing.launcher = *failingDisk;
        RunningProgram program(failing);
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const QByteArray window = shownWindowOf(desktop, program);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(pressOnUntil(desktop, window, QStringLiteral("ctrl+q"),
                                 [&] { return !desktop.visibleWindows(program.pid(), kBoxTitle).isEmpty(); }))
            << program.standardError().constData();
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(30000), 0) << program.standardError().constData();
        EXPECT_TRUE(program.standardError().contains("message: Unable to save in the data folder " +
                                                     QByteArray(folder.c_str()) +
                                                     ": input/output error; the changes of this run will not be "
                                                     "kept.\n"))
            << program.standardError().constData();
    }
    {
        SCOPED_TRACE("a later start's box: the running program does not answer");
        TempFolder home;
        const fs::path folder = dataFolder(home);
        RunningProgram holder(untilShown(home.path()));
        ASSERT_TRUE(holder.standardError().contains("first-paint")) << holder.standardError().constData();
        holder.signal(SIGSTOP);
        RunningProgram later(desktop.shown(untilShown(home.path())), false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !desktop.visibleWindows(later.pid(), kBoxTitle).isEmpty(); },
                                           60000))
            << later.standardError().constData();
        later.signal(SIGTERM);
        EXPECT_EQ(later.waitForExit(30000), 1) << later.standardError().constData();
        EXPECT_TRUE(later.standardError().contains(
            "message: Zarvo Verevu 2014 is already running with this data folder, but it does not answer: " +
            QByteArray((folder / "verevu2014.lock").c_str()) + " is held by process " +
            QByteArray::number(holder.pid()) + ". Try again once it has finished, or end it.\n"))
            << later.standardError().constData();
        EXPECT_FALSE(later.standardError().contains("first-paint"));
        EXPECT_EQ(holder.quit(), 0);
    }
}

namespace {

// A launcher that starts the program with the signals named ignored, as a
// shell starts its background jobs: "INT", "HUP INT".
QStringList shellIgnoring(const char* names)
{
    return {QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("trap '' %1; exec \"$@\"").arg(QLatin1String(names)), QStringLiteral("sh")};
}

} // namespace

// Started with a hang-up or an interrupt ignored (by nohup, or by a shell
// for its background jobs), the program keeps ignoring it: sent one, it
// still runs and hands a later start over to its window. A termination ends
// it through the normal quit all the same, which saves the preferences, and
// so does a hang-up that it was not started to ignore.
TEST(ShutdownRun, ASignalTheProgramWasStartedToIgnoreStaysIgnored)
{
    const struct {
        const char* what;
        QStringList launcher;
        // Sent while it runs: it goes on.
        std::vector<int> ignored;
        // Then sent to end it.
        int ending;
    } cases[] = {
        {"nohup", {QStringLiteral("nohup")}, {SIGHUP}, SIGTERM},
        {"a shell's background job", shellIgnoring("INT"), {SIGINT}, SIGTERM},
        {"all three ignored", shellIgnoring("HUP INT TERM"), {SIGHUP, SIGINT}, SIGTERM},
        {"none ignored", {}, {}, SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const fs::path prefs = dataFolder(home) / "prefs.xml";
        AppRun run = untilShown(home.path());
        run.launcher = c.launcher;
        RunningProgram program(run);
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        for (const int signal : c.ignored)
            program.signal(signal);
        if (!c.ignored.empty()) {
            AppRun later = untilShown(home.path());
            later.terminateWhenStderrHas.clear();
            later.timeoutMs = 30000;
            const testsupport::ProcessResult handedOver = testsupport::runApplication(later);
            EXPECT_EQ(handedOver.exitCode, 0) << handedOver.standardError.constData();
            EXPECT_TRUE(handedOver.standardError.contains("its window was brought to the front"))
                << handedOver.standardError.constData();
        }
        EXPECT_FALSE(fs::exists(prefs));
        program.signal(c.ending);
        EXPECT_EQ(program.waitForExit(60000), 0) << program.standardError().constData();
        EXPECT_TRUE(fs::exists(prefs));
    }
}

// The line a stop that cannot finish ends with, and what it says of the
// preferences, read against the file: "saved" only where the quit replaced
// prefs.xml (its inode is new), "without saving" only where it did not and
// the run changed them, "nothing of this run left to save" only where it did
// neither. Empty where the line says so truly; else what is wrong.
std::string stopLineProblem(const QString& err, const fs::path& prefs, ino_t before, bool changed)
{
    static const QRegularExpression line(QStringLiteral(
        "^verevu2014: (the termination signal was not answered within 10 seconds|the quit asked for by a termination "
        "signal did not end, nor save anything, for 20 seconds) \\(the main thread waits for something that does not "
        "come\\): the program ends now(.*)$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch said = line.match(err);
    if (!said.hasMatch())
        return "no line that the program ends now";
    if (err.count(QStringLiteral("the program ends now")) != 1)
        return "the program says more than once that it ends now";
    const QString rest = said.captured(2);
    const bool replaced = inodeOf(prefs) != before;
    if (rest == QLatin1String("; this run saved prefs.xml"))
        return replaced ? std::string() : "it says it saved prefs.xml, which is as before";
    if (rest.startsWith(QLatin1String("; this run could not save prefs.xml (")))
        return replaced ? "it says prefs.xml is not saved, which was replaced" : std::string();
    if (rest == QLatin1String(", without saving what this run changed in prefs.xml")) {
        if (replaced)
            return "it says prefs.xml is not saved, which was replaced";
        return changed ? std::string() : "it says the run changed prefs.xml, which it did not";
    }
    if (rest == QLatin1String(", with nothing of this run left to save")) {
        if (replaced)
            return "it says nothing was saved, and prefs.xml was replaced";
        return changed ? "it says nothing is left to save, and the run changed prefs.xml" : std::string();
    }
    return "the line ends otherwise: \"" + rest.toStdString() + '"';
}

// Another client holds the X server (a screen locker that grabs it and
// hangs, say): the quit that a termination signal asks for waits for an
// answer of the X server that does not come while it is held, or the main
// thread waits for one as the signal comes. A stop cannot hang: once the
// signal has gone 10 seconds unanswered, or the quit 20 seconds without
// saving anything, the program ends by itself, says so and what it saved,
// leaves its files whole and no lock, and the next start runs.
TEST(ShutdownRun, AQuitThatWaitsForTheDisplayForGoodEndsAnyway)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    TempFolder home;
    const fs::path folder = dataFolder(home);
    // On this desktop: the window opens where the earlier run left it, and
    // this run changes nothing.
    expectCleanRun(testsupport::runApplication(desktop.shown(untilShown(home.path()))));
    RunningProgram program(desktop.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    const ino_t before = inodeOf(folder / "prefs.xml");

    xcb_connection_t* holder = xcb_connect(desktop.display().toLatin1().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(holder), 0);
    xcb_grab_server(holder);
    free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
    program.signal(SIGTERM);
    const int status = program.waitForExit(180000);
    xcb_ungrab_server(holder);
    xcb_flush(holder);
    xcb_disconnect(holder);

    EXPECT_EQ(status, 1) << program.standardError().constData();
    // Said once, whether the main thread was waiting as the signal came (it
    // was painting) or began the quit first, and true to the file: this run
    // changed nothing.
    const QString err = QString::fromUtf8(program.standardError());
    EXPECT_EQ(stopLineProblem(err, folder / "prefs.xml", before, false), "") << err.toStdString();
    EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
    EXPECT_EQ(testsupport::xmlProblem(folder / "prefs.xml"), QString());
    expectCleanRun(testsupport::runApplication(untilShown(home.path())));
}

// The X server stops answering (its process stopped) after the window was
// moved, and a termination signal comes: the quit saves the preferences,
// the window's new place in them, then waits for the X server for good.
// The program ends 20 seconds after that save and says that this run saved
// prefs.xml, not that it ends without saving; where the save failed (the
// disk full as it is flushed), that it could not save it, and why.
TEST(ShutdownRun, AStopThatCannotFinishSaysWhatTheRunSaved)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    const std::optional<QStringList> fullDisk = testsupport::fsyncFaultLauncher(QStringLiteral("error=ENOSPC"));
    if (!fullDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    const struct {
        const char* what;
        QStringList launcher;
        const char* ending;
    } cases[] = {
        {"the preferences saved", {}, "; this run saved prefs.xml\n"},
        {"the disk full", *fullDisk, "; this run could not save prefs.xml (the disk is full)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const fs::path folder = dataFolder(home);
        const fs::path prefs = folder / "prefs.xml";
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));
        AppRun run = desktop.shown(untilShown(home.path()));
        run.launcher = c.launcher;
        RunningProgram program(run);
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const QByteArray window = shownWindowOf(desktop, program);
        ASSERT_FALSE(window.isEmpty());
        const QRect placed = clientArea(desktop, window);
        ASSERT_TRUE(placed.isValid());
        const QPoint moved = placed.topLeft() + QPoint(37, 23);
        desktop.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::fromLatin1(window),
                         QString::number(moved.x()), QString::number(moved.y())});
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return clientArea(desktop, window).topLeft() != placed.topLeft(); }, 30000));
        // The program has taken in the move before the X server stops: it
        // waits for nothing of the server's as the signal comes.
        ASSERT_TRUE(waitUntilProgramIdle(program.pid()));
        const ino_t before = inodeOf(prefs);

        desktop.signalServer(SIGSTOP);
        program.signal(SIGTERM);
        const int status = program.waitForExit(180000);
        desktop.signalServer(SIGCONT);

        EXPECT_EQ(status, 1) << program.standardError().constData();
        const QString err = QString::fromUtf8(program.standardError());
        EXPECT_EQ(stopLineProblem(err, prefs, before, true), "") << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(c.ending))) << err.toStdString();
        EXPECT_EQ(testsupport::xmlProblem(prefs), QString());
        EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));
    }
}

// The first two flushes of each thread take 11 seconds here, as on a slow
// USB disk: those of results.xml (the built-in results, which the first
// start writes on the main thread) and of its folder. The main thread
// cannot take up a termination signal while it waits for them, longer than
// a stop is given to take one up. The save under way is waited for: the
// program then quits as usual, results.xml whole and no half-written file
// beside it.
TEST(ShutdownRun, AStopWaitsForASaveTheMainThreadWaitsFor)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    const std::optional<QStringList> slowDisk = testsupport::fsyncFaultLauncher(QStringLiteral("delay_enter=11000000:when=1..2"));
    if (!slowDisk)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    TempFolder home;
    const fs::path folder = dataFolder(home);
    AppRun slow = desktop.shown(untilShown(home.path()));
    slow.launcher = *slowDisk;
    RunningProgram program(slow, false);
    const auto resultsUnderWay = [&] {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            if (name.starts_with(".results.xml.") && name.ends_with(".tmp"))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(testsupport::waitUntil(resultsUnderWay, 120000)) << program.standardError().constData();
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitForExit(240000), 0) << program.standardError().constData();
    const QString err = QString::fromUtf8(program.standardError());
    EXPECT_FALSE(err.contains(QStringLiteral("the program ends now"))) << err.toStdString();
    EXPECT_FALSE(resultsUnderWay());
    EXPECT_EQ(testsupport::xmlProblem(folder / "results.xml"), QString());
    expectCleanRun(testsupport::runApplication(untilShown(home.path())));
}

namespace {

// A launcher that runs the program on a disk slow to take data: every write
// into the new file of a save of one of the files named (apart by commas)
// waits `ms` milliseconds first, or for good (-1), as a network or
// removable disk, or a nearly full one, may take it. A name may carry a
// wait of its own: "name=ms", or "name=/path" to wait while that file
// exists.
QStringList slowWritesLauncher(const QString& names, int ms)
{
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    return {QStringLiteral("env"), QStringLiteral("LD_PRELOAD=" VEREVU_SLOW_WRITES_LIBRARY),
            QStringLiteral("VEREVU_TEST_SLOW_WRITES=") + names,
            QStringLiteral("VEREVU_TEST_SLOW_WRITE_MS=%1").arg(ms),
            // The sanitizers' library is not the first one loaded then.
            QStringLiteral("ASAN_OPTIONS=") + (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                QStringLiteral("verify_asan_link_order=0")};
}

// Whether a save of the file is under way in the folder: its new file is
// there beside it.
bool saveUnderWay(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string file = entry->path().filename().string();
        if (file.starts_with("." + name + ".") && file.ends_with(".tmp"))
            return true;
    }
    return false;
}

// The line that says a write holds the stop, for the file named: it offers
// Ctrl+C only where an interrupt ends the program.
QRegularExpression heldBy(const QString& name, bool interruptActs = true)
{
    return QRegularExpression(QStringLiteral("^verevu2014: the stop has waited \\d+ seconds for the save of ") +
                                  QRegularExpression::escape(name) +
                                  QStringLiteral(", which the disk has not finished: a second termination signal ") +
                                  (interruptActs ? QStringLiteral("\\(or Ctrl\\+C again\\) ") : QString()) +
                                  QStringLiteral("ends the program at once, without it$"),
                              QRegularExpression::MultilineOption);
}

// The line a second termination signal ends the program with: the save
// given up, and what the run kept.
QRegularExpression endedBySecondSignal(const QString& save, const QString& kept)
{
    return QRegularExpression(QStringLiteral("^verevu2014: a second termination signal gave up the save of %1 after "
                                             "\\d+ seconds: the program ends now%2$")
                                  .arg(QRegularExpression::escape(save), QRegularExpression::escape(kept)));
}

// Fills the pipe that the process's standard error is, as a reader that no
// longer reads leaves it: its next write there waits for good. False where
// it could not be filled.
bool fillStandardError(qint64 pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/fd/2";
    const int pipe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe < 0)
        return false;
    // In pages, then byte by byte into what the last page leaves.
    const std::string page(4096, '.');
    bool full = false;
    for (size_t size : {page.size(), size_t(1)}) {
        for (;;) {
            if (::write(pipe, page.data(), size) >= 0)
                continue;
            full = errno == EAGAIN;
            break;
        }
    }
    ::close(pipe);
    return full;
}

// Waits until the process has ended, reading nothing of what it wrote (it
// is a zombie not yet reaped, or gone); false when it did not end within
// the time.
bool endsUnread(qint64 pid, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        if (line.mid(line.lastIndexOf(')') + 2, 1) == "Z")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// Whether the process ignores the signal, as the kernel holds it: one sent
// is dropped unseen.
bool ignores(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// The last line of standard error.
QString lastLine(const QByteArray& err)
{
    return QString::fromUtf8(err).trimmed().split(QLatin1Char('\n')).last();
}

// The socket the folder's lock names (empty when none).
fs::path socketNamedByTheLock(const fs::path& folder)
{
    const QList<QByteArray> lines = QByteArray::fromStdString(testsupport::readFile(folder / "verevu2014.lock")).split('\n');
    return lines.size() > 5 ? fs::path(lines[5].toStdString()) : fs::path();
}

} // namespace

// Every write into a save's new file takes 14 or 24 seconds here, as on a
// disk slow to take data (a network or removable disk, a nearly full one),
// not only to flush it. A termination signal that comes while the first
// start writes the default results.xml (the main thread has not taken the
// signal up), or while the quit writes prefs.xml, waits for the whole save:
// once the stop's bound has passed, one line says which save holds it and
// that a second signal would end the program at once; the program then
// quits as usual, each file new and whole, nothing half-written beside it.
TEST(ShutdownRun, AStopWaitsForASaveTheDiskIsSlowToTake)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    {
        SCOPED_TRACE("the first start writes the default results");
        TempFolder home;
        const fs::path folder = dataFolder(home);
        AppRun slow = desktop.shown(untilShown(home.path()));
        slow.launcher = slowWritesLauncher(QStringLiteral("results.xml"), 14000);
        RunningProgram program(slow, false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return saveUnderWay(folder, "results.xml"); }, 120000))
            << program.standardError().constData();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(240000), 0) << program.standardError().constData();
        const QString err = QString::fromUtf8(program.standardError());
        EXPECT_EQ(err.count(heldBy(QStringLiteral("results.xml"))), 1) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("the program ends now"))) << err.toStdString();
        EXPECT_FALSE(saveUnderWay(folder, "results.xml"));
        EXPECT_EQ(testsupport::xmlProblem(folder / "results.xml"), QString());
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));
    }
    {
        SCOPED_TRACE("the quit saves the preferences");
        TempFolder home;
        const fs::path folder = dataFolder(home);
        const fs::path prefs = folder / "prefs.xml";
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));
        AppRun slow = desktop.shown(untilShown(home.path()));
        slow.launcher = slowWritesLauncher(QStringLiteral("prefs.xml"), 24000);
        RunningProgram program(slow);
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        const ino_t before = inodeOf(prefs);
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(240000), 0) << program.standardError().constData();
        const QString err = QString::fromUtf8(program.standardError());
        EXPECT_EQ(err.count(heldBy(QStringLiteral("prefs.xml"))), 1) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("the program ends now"))) << err.toStdString();
        EXPECT_NE(inodeOf(prefs), before);
        EXPECT_EQ(testsupport::xmlProblem(prefs), QString());
        EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
    }
}

// A save that never ends (a disk or a network file system that stopped
// answering) holds the stop for good, and says so once the stop's bound has
// passed; a second termination signal (or Ctrl+C again) then ends the
// program at once: the file being saved keeps what it held, the data
// folder's lock and socket are removed, and the last line names the save
// given up and what that costs the run. So while the quit saves prefs.xml
// in a run that changed nothing, or after the window was moved, and while
// the first start writes the default results.xml. So too where standard
// error is a full pipe that nobody reads (the last line cannot be said
// then, and the end does not wait for it), and where the program was
// started with interrupts ignored: the line then offers no Ctrl+C, and an
// interrupt stays ignored. The next start runs.
TEST(ShutdownRun, ASecondSignalEndsAStopThatASaveHoldsForGood)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    const struct {
        const char* what;
        const char* file;
        // The run starts on a data folder that an earlier one made.
        bool startedBefore;
        bool windowMoved;
        int second;
        const char* cost;
        bool interruptIgnored = false;
        bool fullStandardError = false;
    } cases[] = {
        {"the quit's save, nothing changed", "prefs.xml", true, false, SIGTERM, ", with nothing of this run left to save"},
        {"the quit's save, the window moved", "prefs.xml", true, true, SIGINT,
         ", without saving what this run changed in prefs.xml"},
        {"the first start's default results", "results.xml", false, false, SIGTERM,
         ", without saving what this run changed in results.xml"},
        {"the quit's save, started with interrupts ignored", "prefs.xml", true, false, SIGTERM,
         ", with nothing of this run left to save", true},
        {"the quit's save, standard error a full pipe", "prefs.xml", true, false, SIGHUP, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const fs::path folder = dataFolder(home);
        const fs::path saved = folder / c.file;
        // On this desktop: the window opens where the earlier run left it.
        if (c.startedBefore)
            expectCleanRun(testsupport::runApplication(desktop.shown(untilShown(home.path()))));
        const std::string before = fs::exists(saved) ? testsupport::readFile(saved) : std::string();
        AppRun run = desktop.shown(untilShown(home.path()));
        run.launcher = slowWritesLauncher(QString::fromLatin1(c.file), -1);
        if (c.interruptIgnored)
            run.launcher = shellIgnoring("INT") + run.launcher;
        RunningProgram program(run, c.startedBefore);
        if (c.windowMoved) {
            const QByteArray window = shownWindowOf(desktop, program);
            ASSERT_FALSE(window.isEmpty());
            const QRect placed = clientArea(desktop, window);
            desktop.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::fromLatin1(window),
                             QString::number(placed.x() + 37), QString::number(placed.y() + 23)});
            ASSERT_TRUE(testsupport::waitUntil(
                [&] { return clientArea(desktop, window).topLeft() != placed.topLeft(); }, 30000));
            ASSERT_TRUE(waitUntilProgramIdle(program.pid()));
        }
        if (!c.startedBefore) {
            ASSERT_TRUE(testsupport::waitUntil([&] { return saveUnderWay(folder, c.file); }, 120000))
                << program.standardError().constData();
        }
        const fs::path socket = socketNamedByTheLock(folder);
        ASSERT_TRUE(fs::exists(socket)) << socket;
        program.signal(SIGTERM);
        ASSERT_TRUE(program.waitFor("the stop has waited", 120000)) << program.standardError().constData();
        if (c.interruptIgnored) {
            // Dropped by the system, as nohup or the shell asked.
            EXPECT_TRUE(ignores(program.pid(), SIGINT));
            program.signal(SIGINT);
        }
        if (c.fullStandardError) {
            ASSERT_TRUE(fillStandardError(program.pid()));
            program.signal(c.second);
            EXPECT_TRUE(endsUnread(program.pid(), 30000));
        } else {
            program.signal(c.second);
        }
        EXPECT_EQ(program.waitForExit(30000), 1) << program.standardError().constData();
        const QString err = QString::fromUtf8(program.standardError());
        EXPECT_EQ(err.count(heldBy(QString::fromLatin1(c.file), !c.interruptIgnored)), 1) << err.toStdString();
        if (!c.fullStandardError) {
            EXPECT_TRUE(lastLine(program.standardError())
                            .contains(endedBySecondSignal(QString::fromLatin1(c.file), QString::fromLatin1(c.cost))))
                << err.toStdString();
        }
        EXPECT_EQ(fs::exists(saved) ? testsupport::readFile(saved) : std::string(), before);
        EXPECT_FALSE(fs::exists(folder / "verevu2014.lock"));
        EXPECT_FALSE(fs::exists(socket));
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));
    }
}

// Once the program has said that a second termination signal ends it, the
// next one does, whatever save holds the stop as it comes: here the save
// the line named ends, and another one, which never ends, holds the stop
// before the second signal. The default results that a first start writes,
// then the quit's prefs.xml; the results downloaded as the program starts
// (from a server on this machine), then the results.xml made of them. The
// program ends (status 1), having said the line once; its last line names
// the later save given up and what the run kept; each file is as its last
// whole replacement left it, the lock and socket are removed, and the next
// start runs.
TEST(ShutdownRun, ASecondSignalEndsTheStopWhicheverSaveHoldsItThen)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    const std::string builtIn = QByteArray::fromBase64(builtInResultsDataBase64()).toStdString();
    std::string served = builtIn;
    const std::string fileType = "<string>zarvo2014onlinedb</string>";
    ASSERT_NE(served.find(fileType), std::string::npos);
    served.replace(served.find(fileType), fileType.size(), "<string>served</string>");
    updatetest::TestHttpServer server([&](const updatetest::HttpRequest&) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "application/octet-stream"}};
        response.body = QByteArray::fromStdString(served);
        return response;
    });
    const struct {
        const char* what;
        // Its writes wait until the line has come; those of the later one
        // never end.
        const char* first;
        const char* later;
        bool download;
        const char* kept;
    } cases[] = {
        {"the default results, then the quit's preferences", "results.xml", "prefs.xml", false,
         ", without saving what this run changed in prefs.xml; this run saved results.xml"},
        // The download is checked once its results file is written: the
        // run holds nothing new of results.xml until then.
        {"a download, then the results made of it", "results_db.downloaded", "results.xml", true,
         ", with nothing of this run left to save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        const fs::path folder = dataFolder(home);
        AppRun run = desktop.shown(untilShown(home.path()));
        if (c.download) {
            // A run on this desktop first, so that only the download changes
            // anything; then the download on start asked for.
            expectCleanRun(testsupport::runApplication(desktop.shown(untilShown(home.path()))));
            const std::string prefs = testsupport::readFile(folder / "prefs.xml");
            const std::string off = "<key>UpdateOnStart</key>\n\t<false/>";
            ASSERT_NE(prefs.find(off), std::string::npos) << prefs;
            testsupport::writeFile(folder / "prefs.xml",
                                   std::string(prefs).replace(prefs.find(off), off.size(),
                                                              "<key>UpdateOnStart</key>\n\t<true/>"));
            run.environment << QStringLiteral("VEREVU_RESULTS_SERVER=") + server.base();
        }
        const fs::path laterFile = folder / c.later;
        const std::string before = fs::exists(laterFile) ? testsupport::readFile(laterFile) : std::string();
        const fs::path held = home / "the disk holds the first save";
        testsupport::writeFile(held, "");
        run.launcher = slowWritesLauncher(QStringLiteral("%1=%2,%3=-1")
                                              .arg(QLatin1String(c.first), QString::fromStdString(held.string()),
                                                   QLatin1String(c.later)),
                                          0);
        RunningProgram program(run, false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return saveUnderWay(folder, c.first); }, 120000))
            << program.standardError().constData();
        const fs::path socket = socketNamedByTheLock(folder);
        program.signal(SIGTERM);
        ASSERT_TRUE(program.waitFor("the stop has waited", 120000)) << program.standardError().constData();
        fs::remove(held);
        ASSERT_TRUE(testsupport::waitUntil([&] { return saveUnderWay(folder, c.later); }, 120000))
            << program.standardError().constData();
        program.signal(SIGTERM);
        EXPECT_EQ(program.waitForExit(30000), 1) << program.standardError().constData();
        const QString err = QString::fromUtf8(program.standardError());
        EXPECT_EQ(err.count(QStringLiteral("the stop has waited")), 1) << err.toStdString();
        EXPECT_EQ(err.count(heldBy(QString::fromLatin1(c.first))), 1) << err.toStdString();
        EXPECT_TRUE(lastLine(program.standardError())
                        .contains(endedBySecondSignal(QString::fromLatin1(c.later), QString::fromLatin1(c.kept))))
            << err.toStdString();
        EXPECT_EQ(fs::exists(laterFile) ? testsupport::readFile(laterFile) : std::string(), before);
        EXPECT_EQ(testsupport::readFile(folder / "results.xml"), builtIn);
        EXPECT_FALSE(fs::exists(folder / "verevu2014.lock"));
        EXPECT_FALSE(socket.empty() || fs::exists(socket)) << socket;
        expectCleanRun(testsupport::runApplication(untilShown(home.path())));
        EXPECT_EQ(testsupport::namesIn(folder), (std::set<std::string> {"prefs.xml", "results.xml"}));
    }
}

// The user resets the results (File > Reset all data..., then OK), and the
// quit that a termination signal asks for then waits for the X server for
// good: the program ends by itself and says that this run saved
// results.xml, which the reset replaced with the built-in results.
TEST(ShutdownRun, AStopThatCannotFinishSaysThatAResetSavedTheResults)
{
    if (const std::optional<std::string> missing = missingForDesktop())
        GTEST_SKIP() << *missing;
    XServer desktop;
    ASSERT_FALSE(desktop.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(desktop.startDesktop()) << desktop.desktopOutput().constData();
    TempFolder home;
    const fs::path folder = dataFolder(home);
    const fs::path results = folder / "results.xml";
    expectCleanRun(testsupport::runApplication(untilShown(home.path())));
    const std::string builtIn = testsupport::readFile(results);
    std::string custom = builtIn;
    const std::string fileType = "<string>zarvo2014onlinedb</string>";
    ASSERT_NE(custom.find(fileType), std::string::npos);
    custom.replace(custom.find(fileType), fileType.size(), "<string>custom</string>");
    testsupport::writeFile(results, custom);

    RunningProgram program(desktop.shown(untilShown(home.path())));
    ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
    const QByteArray window = shownWindowOf(desktop, program);
    ASSERT_FALSE(window.isEmpty());
    const qsizetype windows = desktop.visibleWindows(program.pid()).size();
    // File > Reset all data..., then the question's OK.
    ASSERT_TRUE(opensItsFirstMenu(desktop, program.pid(), window, windows));
    desktop.xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("200"), QStringLiteral("Down"),
                     QStringLiteral("Return")});
    QByteArray question;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            question = desktop.visibleWindows(program.pid(), QStringLiteral("^Confirm$")).value(0);
            return !question.isEmpty();
        },
        30000))
        << "the question did not come";
    pressOn(desktop, question, QStringLiteral("Return"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return testsupport::readFile(results) == builtIn; }, 30000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return desktop.visibleWindows(program.pid()).size() == windows; }, 30000));
    ASSERT_TRUE(waitUntilProgramIdle(program.pid()));

    desktop.signalServer(SIGSTOP);
    program.signal(SIGTERM);
    const int status = program.waitForExit(180000);
    desktop.signalServer(SIGCONT);
    EXPECT_EQ(status, 1) << program.standardError().constData();
    EXPECT_TRUE(lastLine(program.standardError())
                    .contains(QRegularExpression(QStringLiteral("the program ends now(, without saving what this run "
                                                                "changed in prefs.xml)?; this run saved "
                                                                "(prefs.xml and )?results.xml$"))))
        << program.standardError().constData();
    EXPECT_EQ(testsupport::readFile(results), builtIn);
    expectCleanRun(testsupport::runApplication(untilShown(home.path())));
}
