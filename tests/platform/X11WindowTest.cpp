// Windows on a real X server with a window manager (the tests run under
// tests/support/x11-session): what the server shows, not what the toolkit
// holds.
#include "CapturedLog.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "ScriptedWindowManager.h"
#include "X11WindowManagerRequests.h"
#include "XlibRequestSpan.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/LiveResize.h"
#include "platform/web/WebView.h"
#include "platform/windows/Canvas.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Menu.h"
#include "platform/windows/NormalGeometry.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using testsupport::waitUntil;

namespace {

using testsupport::x11::atomNamed;
using testsupport::x11::connection;

xcb_window_t xWindowOf(const platform::Window& window)
{
    return static_cast<xcb_window_t>(window.peer()->winId());
}

// The window's map state as the server has it.
int mapState(const platform::Window& window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), xWindowOf(window)), nullptr);
    if (!reply)
        return -1;
    const int state = reply->map_state;
    std::free(reply);
    return state;
}

// The outer rectangle of the window manager's frame around the window (the
// client's ancestor just below the root), in root coordinates.
QRect frameOf(const platform::Window& window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_window_t frame = xWindowOf(window);
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
        if (!tree)
            return {};
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            break;
        frame = parent;
    }
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
    if (!geometry)
        return {};
    const int border = geometry->border_width;
    const QRect rect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    std::free(geometry);
    return rect;
}

// The pointer as a person moves it: XTest events, which the server handles
// as it handles a mouse's.
void fakePointer(uint8_t type, uint8_t button, QPoint at = {})
{
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, type, button, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), XCB_NONE);
    xcb_flush(c);
}

// The shared memory the program has mapped (Qt keeps a window's pixels in a
// segment the server reads: System V or a memory file the server made),
// each piece by its inode, as /proc lists them.
std::set<std::string> sharedMemorySegments()
{
    std::set<std::string> ids;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string address, permissions, offset, device, inode, path;
        fields >> address >> permissions >> offset >> device >> inode >> path;
        if (permissions.size() == 4 && permissions[3] == 's' &&
            (path.rfind("/SYSV", 0) == 0 || path.rfind("/memfd:", 0) == 0 || path.rfind("/dev/shm/", 0) == 0))
            ids.insert(inode);
    }
    return ids;
}

// A canvas filled with one colour, counting its paints.
struct FilledCanvas : platform::Canvas {
    static constexpr platform::Color kColor {40, 90, 160};
    int paints = 0;
    FilledCanvas() : Canvas(QStringLiteral("filled")) {}
    void Event_Paint(platform::Graphics& g) override
    {
        ++paints;
        g.setForeColor(kColor);
        g.fillRect(0, 0, width(), height());
    }
};

// The pixel the server shows at the point of the window (0xRRGGBB).
uint32_t pixelOnServer(const platform::Window& window, QPoint at)
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection(),
        xcb_get_image(connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, xWindowOf(window), int16_t(at.x()), int16_t(at.y()), 1, 1,
                      ~0u),
        nullptr);
    if (!image)
        return 0xffffffff;
    uint32_t pixel = 0;
    if (xcb_get_image_data_length(image) >= 4)
        std::memcpy(&pixel, xcb_get_image_data(image), 4);
    std::free(image);
    return pixel & 0xffffff;
}

// Whether the window manager holds the window in every state named, as the
// window's _NET_WM_STATE on the server has it now.
bool serverHolds(const platform::Window& window, const std::vector<const char*>& names)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, xWindowOf(window), atomNamed("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr);
    std::set<xcb_atom_t> held;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        held.insert(states, states + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
    }
    std::free(reply);
    for (const char* name : names) {
        if (!held.count(atomNamed(name)))
            return false;
    }
    return true;
}

// Presses the bottom-right corner of the window manager's frame (given) and
// makes the first motion, with which the window manager starts a resize;
// answers where the pointer is.
QPoint startCornerDrag(const QRect& frame, QPoint firstMotion)
{
    QPoint at(frame.right() - 2, frame.bottom() - 1);
    fakePointer(XCB_MOTION_NOTIFY, 0, at);
    fakePointer(XCB_BUTTON_PRESS, 1);
    testsupport::runEventsFor(40);
    at += firstMotion;
    fakePointer(XCB_MOTION_NOTIFY, 0, at);
    return at;
}

// One step of a drag of the frame's corner: the pointer moved by the step,
// then the canvas's paint at the new size awaited.
void cornerDragStep(QPoint& at, QPoint step, const FilledCanvas& canvas)
{
    testsupport::runEventsFor(40);
    const int paints = canvas.paints;
    at += step;
    fakePointer(XCB_MOTION_NOTIFY, 0, at);
    EXPECT_TRUE(waitUntil([&] { return canvas.paints > paints; }));
}

// The window shown at the bounds with the canvas filling it (and following
// its size).
void showFilledBy(platform::Window& window, platform::Canvas& canvas, const QRect& bounds)
{
    window.setBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    canvas.setBounds(0, 0, bounds.width(), bounds.height());
    canvas.edgeLockRight = true;
    canvas.edgeLockBottom = true;
    window.addControl(&canvas);
    window.show();
}

} // namespace

// The window manager takes the focus while the frame's corner is dragged and
// gives it back at the release: the live resize ends then, without waiting
// for the sizes to rest, and the window is drawn active and for its final
// size in one paint, not first active during the drag and then again.
TEST(X11Window, ALiveResizeEndsWhenTheWindowManagerGivesTheFocusBack)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection(), &xcb_test_id);
    ASSERT_TRUE(xtest && xtest->present);

    // What the window's one canvas and the window itself go through.
    struct Events {
        std::vector<std::string> seen;
        void add(const char* event)
        {
            if (seen.empty() || seen.back() != event)
                seen.emplace_back(event);
        }
    } events;
    struct Probe : platform::Canvas {
        Events& events;
        Probe(Events& e) : Canvas(QStringLiteral("probe")), events(e) {}
        void Event_Paint(platform::Graphics& g) override
        {
            if (active())
                events.add(platform::liveResizeInProgress() ? "drawn active, live" : "drawn active");
            g.setForeColor(active() ? platform::Color(0, 160, 0) : platform::Color(128, 128, 128));
            g.fillRect(0, 0, width(), height());
        }
        void Event_Activate() override { invalidate(false); }
        void Event_Deactivate() override { invalidate(false); }
    } probe(events);
    struct Resized : platform::Window {
        Events& events;
        int resizing = 0;
        int resized = 0;
        Resized(Events& e) : events(e) {}
        void Event_Resizing() override { ++resizing; }
        void Event_Resized() override
        {
            ++resized;
            events.add(platform::liveResizeInProgress() ? "resized, live" : "resized");
        }
    } window(events);
    showFilledBy(window, probe, QRect(120, 140, 320, 200));
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && window.isActive(); }));
    testsupport::runEventsFor(200);
    const int width = window.width();
    const QRect frame = frameOf(window);
    ASSERT_TRUE(frame.isValid());

    QPoint at(frame.right() - 2, frame.bottom() - 1);
    fakePointer(XCB_MOTION_NOTIFY, 0, at);
    fakePointer(XCB_BUTTON_PRESS, 1);
    for (int step = 0; step < 6; ++step) {
        testsupport::runEventsFor(30);
        at += QPoint(4, 4);
        fakePointer(XCB_MOTION_NOTIFY, 0, at);
    }
    ASSERT_TRUE(waitUntil([&] { return window.resizing > 0 && !window.isActive(); }));
    testsupport::runEventsFor(30);
    events.seen.clear();
    fakePointer(XCB_BUTTON_RELEASE, 1);

    // No timer runs from here on: the end of the resize can only come from
    // the focus given back, not from the sizes' rest. The wait goes on until
    // the window has been drawn active (its paint comes after the end).
    QElapsedTimer waited;
    waited.start();
    const auto drawnActive = [&] { return !events.seen.empty() && events.seen.back().starts_with("drawn active"); };
    while ((window.resized == 0 || !drawnActive()) && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
        QThread::msleep(2);
    }
    EXPECT_EQ(window.resized, 1);
    EXPECT_TRUE(window.isActive());
    EXPECT_GT(window.width(), width);
    const std::vector<std::string> expected {"resized", "drawn active"};
    EXPECT_EQ(events.seen, expected);
    EXPECT_FALSE(platform::liveResizeInProgress());
    testsupport::runEventsFor(300);
    EXPECT_EQ(window.resized, 1);
}

// Qt names a window through Xlib too (when it makes it and at each title),
// and Xlib keeps a note of each request it sends until it sees the server
// has handled it: the requests from the last it knows handled to the next it
// sends. A title changed again and again (at every page switch) and a menu
// shown again and again leave no note behind for the rest of the run, so
// that span stays short.
TEST(X11Window, TitlesChangedAndMenusShownAgainAndAgainLeaveXlibNoNotesToKeep)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    FilledCanvas canvas;
    platform::Window window;
    showFilledBy(window, canvas, QRect(120, 140, 320, 200));
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && window.isActive(); }));
    const auto menu = std::make_shared<platform::MenuItem>();
    menu->append(std::make_shared<platform::MenuItem>(QStringLiteral("one"), QStringLiteral("One")));
    menu->append(std::make_shared<platform::MenuItem>(QStringLiteral("two"), QStringLiteral("Two")));

    struct Case {
        const char* what;
        int times;
        std::function<void(int)> once;
    };
    const Case cases[] = {
        {"a title changed", 4000,
         [&](int time) {
             window.setTitle(time % 2 ? QStringLiteral("Matches") : QStringLiteral("Groups"));
             QCoreApplication::processEvents();
         }},
        {"a menu shown and closed", 300,
         [&](int) {
             // Closed as soon as it shows, as a person's Escape would.
             QTimer closer;
             QObject::connect(&closer, &QTimer::timeout, [] {
                 if (QWidget* shown = QApplication::activePopupWidget())
                     shown->close();
             });
             closer.start(5);
             platform::popUpMenu(menu);
         }},
    };
    for (const Case& c : cases) {
        for (int time = 0; time < c.times; ++time)
            c.once(time);
        testsupport::runEventsFor(100);
        EXPECT_LT(testsupport::xlibRequestsNotSeenHandled(), 1000u) << c.what;
    }
    EXPECT_EQ(window.title(), QStringLiteral("Matches"));
}

// Maximised by the window manager (as a taskbar or wmctrl asks it) and
// brought back: the size it gives for that is final, drawn once and told
// at once ("resized"), not taken as a step of a live resize that is drawn
// from a copy of another size and again 150 ms later.
TEST(X11Window, AMaximiseByTheWindowManagerIsDrawnOnceAtItsFinalSize)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    std::vector<std::string> seen;
    struct Probe : platform::Canvas {
        std::vector<std::string>& seen;
        Probe(std::vector<std::string>& s) : Canvas(QStringLiteral("probe")), seen(s) {}
        void Event_Paint(platform::Graphics& g) override
        {
            seen.emplace_back(platform::liveResizeInProgress() ? "drawn, live" : "drawn");
            g.setForeColor(platform::Color(0, 160, 0));
            g.fillRect(0, 0, width(), height());
        }
    } probe(seen);
    struct Resized : platform::Window {
        std::vector<std::string>& seen;
        Resized(std::vector<std::string>& s) : seen(s) {}
        void Event_Resized() override { seen.emplace_back("resized"); }
    } window(seen);
    showFilledBy(window, probe, QRect(120, 140, 320, 200));
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && window.isActive(); }));
    testsupport::runEventsFor(200);
    const int width = window.width();

    // No timer runs while the window manager's change is awaited: only the
    // size itself can end it.
    const auto awaitDrawn = [&](const std::function<bool()>& sized) {
        QElapsedTimer waited;
        waited.start();
        while (!(sized() && !seen.empty() && seen.back() == "drawn") && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
            QThread::msleep(2);
        }
    };
    const std::vector<std::string> expected {"resized", "drawn"};
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "maximised" : "back from maximised");
        seen.clear();
        testsupport::x11::askToMaximise(*window.peer(), on);
        awaitDrawn([&] { return on ? window.width() > width : window.width() == width; });
        EXPECT_EQ(seen, expected);
        EXPECT_FALSE(platform::liveResizeInProgress());
        testsupport::runEventsFor(300);
        EXPECT_EQ(seen, expected);
    }
}

// A window dragged larger by its frame's corner is drawn at each step into
// the memory it had: its buffer was made with room to grow, so that no step
// takes a new one, whose every page the step's paint would touch for the
// first time.
TEST(X11Window, AWindowDraggedLargerKeepsItsBuffer)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    FilledCanvas canvas;
    platform::Window window;
    showFilledBy(window, canvas, QRect(60, 60, 700, 500));
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && canvas.paints > 0; }));
    testsupport::runEventsFor(200);
    const std::set<std::string> before = sharedMemorySegments();
    ASSERT_FALSE(before.empty()) << "the window's pixels are not in shared memory";
    const QSize size(window.width(), window.height());
    const QRect frame = frameOf(window);
    ASSERT_TRUE(frame.isValid());

    std::set<std::string> made;
    QPoint at = startCornerDrag(frame, QPoint(1, 1));
    for (int step = 0; step < 8; ++step) {
        cornerDragStep(at, QPoint(12, 12), canvas);
        for (const std::string& id : sharedMemorySegments()) {
            if (!before.count(id))
                made.insert(id);
        }
    }
    fakePointer(XCB_BUTTON_RELEASE, 1);
    testsupport::runEventsFor(300);
    EXPECT_GE(window.width(), size.width() + 80);
    EXPECT_GE(window.height(), size.height() + 80);
    EXPECT_TRUE(made.empty()) << made.size() << " new buffers for 8 steps";
}

// A live resize step that shrinks the window is drawn and sent to the
// server once. Qt follows such a size with an exposure of the whole window
// (the server sends none), which would send it all again at every step;
// the window drops it during a live resize. What the server shows is the
// window as drawn, and an exposure from the server later (another window
// over it, then gone) is still handled.
TEST(X11Window, AShrinkingLiveResizeStepIsSentToTheServerOnce)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    FilledCanvas canvas;
    platform::Window window;
    // The exposures that reach the window past its own handling: this
    // filter, installed first, hears of an event after the window's.
    struct Exposures : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Expose)
                ++count;
            return false;
        }
    } exposures;
    window.peer()->winId();
    window.peer()->windowHandle()->installEventFilter(&exposures);
    showFilledBy(window, canvas, QRect(60, 60, 600, 450));
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && canvas.paints > 0; }));
    testsupport::runEventsFor(200);
    const QSize size(window.width(), window.height());
    const QRect frame = frameOf(window);
    ASSERT_TRUE(frame.isValid());

    QPoint at = startCornerDrag(frame, QPoint(-1, -1));
    testsupport::runEventsFor(100);
    exposures.count = 0;
    for (int step = 0; step < 6; ++step)
        cornerDragStep(at, QPoint(-10, -10), canvas);
    testsupport::runEventsFor(40);
    EXPECT_EQ(exposures.count, 0);
    fakePointer(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(waitUntil([&] { return !platform::liveResizeInProgress() && window.isActive(); }));
    testsupport::runEventsFor(200);
    EXPECT_LE(window.width(), size.width() - 50);
    EXPECT_LE(window.height(), size.height() - 50);
    const uint32_t drawn = (uint32_t(FilledCanvas::kColor.red) << 16) | (uint32_t(FilledCanvas::kColor.green) << 8) |
        FilledCanvas::kColor.blue;
    for (const QPoint point : {QPoint(2, 2), QPoint(window.width() / 2, window.height() / 2),
                               QPoint(window.width() - 3, window.height() - 3)})
        EXPECT_EQ(pixelOnServer(window, point), drawn) << point.x() << "," << point.y();

    // Another window over it, then gone: the server asks for the pixels again.
    xcb_connection_t* c = connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t cover = xcb_generate_id(c);
    const uint32_t values[] = {screen->white_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, screen->root, int16_t(frame.x() + 20), int16_t(frame.y() + 60), 200, 150,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, cover);
    xcb_flush(c);
    testsupport::runEventsFor(200);
    const int before = exposures.count;
    xcb_destroy_window(c, cover);
    xcb_flush(c);
    EXPECT_TRUE(waitUntil([&] { return exposures.count > before; }));
    testsupport::runEventsFor(100);
    EXPECT_EQ(pixelOnServer(window, QPoint(40, 40)), drawn);
}

TEST(X11Window, BringToFrontMapsAgainAWindowThatTheServerHasUnmapped)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    platform::Window window;
    window.setBounds(120, 140, 320, 200);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE; }));

    // The window manager loses the window (as after a map, unmap and map in
    // quick succession): the server has it unmapped, the toolkit shown.
    xcb_unmap_window(connection(), xWindowOf(window));
    xcb_flush(connection());
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_UNMAPPED; }));
    testsupport::runEventsFor(200);
    ASSERT_TRUE(window.isVisible());

    // What a second start asks of the running program.
    window.bringToFront();
    EXPECT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE; }));
    EXPECT_TRUE(waitUntil([&] { return window.isActive(); }));

    // A window that is shown is left as it is.
    window.bringToFront();
    testsupport::runEventsFor(200);
    EXPECT_EQ(mapState(window), XCB_MAP_STATE_VIEWABLE);
}

// A window placed on a screen too low for its minimum size stays on the
// screen, the window manager's frame included, and its content scrolls: the
// wheel brings the bottom of the content into view, where the server shows
// it and a click reaches it.
TEST(X11Window, AWindowTallerThanTheScreenFitsItFrameIncludedAndItsContentScrolls)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    FilledCanvas background;
    struct Target : platform::Canvas {
        int presses = 0;
        Target() : Canvas(QStringLiteral("target")) {}
        void Event_Paint(platform::Graphics& g) override
        {
            g.setForeColor(platform::Color(200, 40, 40));
            g.fillRect(0, 0, width(), height());
        }
        bool Event_MouseDown(int, int) override
        {
            ++presses;
            return false;
        }
    } target;
    const int tall = screen.height() + 300;
    platform::Window window;
    window.setMinimumSize(400, tall);
    background.setBounds(0, 0, 400, tall);
    target.setBounds(150, tall - 60, 100, 40);
    window.addControl(&background);
    window.addControl(&target);
    window.setBoundsWithinScreen(60, 60, 400, tall);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && background.paints > 0; }));
    testsupport::runEventsFor(300);
    const QRect frame = frameOf(window);
    EXPECT_TRUE(screen.contains(frame)) << frame.y() << " + " << frame.height() << " on " << screen.height();

    // The wheel turned over the content, away from the target.
    const QPoint over = frame.topLeft() + QPoint(40, frame.height() / 2);
    fakePointer(XCB_MOTION_NOTIFY, 0, over);
    const auto targetOnScreen = [&] {
        return QRect(target.peer()->mapToGlobal(QPoint(0, 0)), target.peer()->size());
    };
    for (int notch = 0; notch < 30 && !frame.contains(targetOnScreen()); ++notch) {
        fakePointer(XCB_BUTTON_PRESS, 5);
        fakePointer(XCB_BUTTON_RELEASE, 5);
        testsupport::runEventsFor(50);
    }
    const QRect shown = targetOnScreen();
    ASSERT_TRUE(frame.contains(shown)) << shown.y() << " in " << frame.y() << " + " << frame.height();
    EXPECT_EQ(pixelOnServer(window, window.peer()->mapFromGlobal(shown.center())), 0xc82828u);
    fakePointer(XCB_MOTION_NOTIFY, 0, shown.center());
    fakePointer(XCB_BUTTON_PRESS, 1);
    testsupport::runEventsFor(100);
    fakePointer(XCB_BUTTON_RELEASE, 1);
    EXPECT_TRUE(waitUntil([&] { return target.presses == 1; }));
}

// A stored geometry is fitted to the screen with the frame the window
// manager tells before it shows the window (asked of it as the standard has
// it): the window is placed once, its frame within the screen's free area
// from the start, never first as if it had no frame and placed again once
// shown, where a window manager may already have acted on the first size
// (mutter and xfwm4 maximise a window that fills the screen). The window is
// narrow, which no window manager maximises as it maps it.
TEST(X11Window, AStoredGeometryFitsTheScreenWithTheFrameToldBeforeTheWindowShows)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    ASSERT_TRUE(testsupport::x11::windowManagerTellsFrames()) << "the window manager tells no frame before a window shows";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    FilledCanvas canvas;
    platform::Window window;
    window.setMinimumSize(200, 150);
    canvas.setBounds(0, 0, 400, 300);
    window.addControl(&canvas);
    window.setBoundsWithinScreen(area.x() - 50, area.y() - 50, 400, area.height() + 300);
    const auto bounds = [&] { return QRect(window.left(), window.top(), window.width(), window.height()); };
    const QRect placed = bounds();
    window.show();
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && canvas.paints > 0; }));
    // A second placement, had there been one, is through by then.
    testsupport::runEventsFor(300);
    const QRect frame = window.peer()->frameGeometry();
    EXPECT_GT(frame.height(), window.peer()->height()) << "no frame was told";
    EXPECT_TRUE(area.contains(frame)) << frame.y() << " + " << frame.height() << " on " << area.height();
    EXPECT_EQ(bounds(), placed);
    EXPECT_EQ(window.normalBounds(), placed);
}

// On two monitors that the window manager takes for one screen (mutter and
// metacity on a screen split by RandR's monitors alone), a window maximised
// or made full screen on the right one is as wide as both, wider than its
// monitor: it keeps what the window manager gives, is not brought back
// within the monitor, and keeps its normal geometry for the restore.
TEST(X11Window, AMaximiseOrAFullScreenOnASecondMonitorStays)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        GTEST_SKIP() << "needs two monitors (run under tests/support/x11-session with X11_SESSION_MONITORS)";
    const QRect right = screens.back()->availableGeometry();
    ASSERT_GT(right.x(), 0);
    FilledCanvas canvas;
    platform::Window window;
    window.setMinimumSize(200, 150);
    canvas.setBounds(0, 0, 500, 400);
    canvas.edgeLockRight = true;
    canvas.edgeLockBottom = true;
    window.addControl(&canvas);
    window.setBoundsWithinScreen(right.x() + 100, right.y() + 100, 500, 400);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE && canvas.paints > 0; }));
    testsupport::runEventsFor(300);
    const auto bounds = [&] { return QRect(window.left(), window.top(), window.width(), window.height()); };
    const QRect normal = bounds();
    ASSERT_TRUE(right.contains(normal));

    const struct {
        const char* what;
        const char* state;
        Qt::WindowState shownAs;
    } cases[] = {
        {"maximised", nullptr, Qt::WindowMaximized},
        {"full screen", "_NET_WM_STATE_FULLSCREEN", Qt::WindowFullScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ask = [&](bool on) {
            if (c.state)
                testsupport::x11::askWindowManager(*window.peer(), "_NET_WM_STATE",
                                                   {on ? 1u : 0u, atomNamed(c.state), 0, 2, 0});
            else
                testsupport::x11::askToMaximise(*window.peer(), on);
        };
        ask(true);
        ASSERT_TRUE(waitUntil([&] { return (window.peer()->windowState() & c.shownAs) && bounds() != normal; }));
        // Whatever the program would do about it is done by then.
        testsupport::runEventsFor(500);
        EXPECT_TRUE(window.peer()->windowState() & c.shownAs);
        EXPECT_GT(window.width(), normal.width());
        EXPECT_EQ(window.normalBounds(), normal);
        ask(false);
        ASSERT_TRUE(waitUntil([&] { return !(window.peer()->windowState() & c.shownAs) && bounds() == normal; }))
            << "back at " << bounds().x() << ", " << bounds().y() << " " << bounds().width() << " x " << bounds().height();
    }
}

// A program short of the processor draws the window manager's new size and
// handles what came with it seconds later. Made full screen or maximised by
// the window manager and held up as it draws the first new size (icewm and
// xfwm4 send it before the state; openbox, mutter and metacity after it)
// until the window manager holds the state on the server, and
// longer than a size the user made as large as the screen takes to count,
// the window keeps its normal bounds: asked for then, as a quit would, and
// once it has handled the state; brought back, it has them again.
TEST(X11Window, AWindowHeldUpAsItDrawsTheWindowManagersNewSizeKeepsItsNormalBounds)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    struct HeldCanvas : FilledCanvas {
        QSize normalSize;
        // Run at the first paint at another size.
        std::function<void()> onNewSize;
        void Event_Paint(platform::Graphics& g) override
        {
            FilledCanvas::Event_Paint(g);
            if (onNewSize && QSize(width(), height()) != normalSize)
                std::exchange(onNewSize, nullptr)();
        }
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        std::vector<const char*> states;
        Qt::WindowState shownAs;
    } cases[] = {
        {"maximised", {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}, Qt::WindowMaximized},
        {"full screen", {"_NET_WM_STATE_FULLSCREEN"}, Qt::WindowFullScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldCanvas canvas;
        platform::Window window;
        window.setMinimumSize(200, 150);
        showFilledBy(window, canvas, QRect(area.x() + 120, area.y() + 140, 500, 400));
        const auto bounds = [&] { return QRect(window.left(), window.top(), window.width(), window.height()); };
        // Where the window manager placed it, taken for the normal bounds.
        ASSERT_TRUE(waitUntil([&] {
            return mapState(window) == XCB_MAP_STATE_VIEWABLE && canvas.paints > 0 &&
                   window.normalBounds() == bounds();
        }));
        const QRect normal = bounds();
        canvas.normalSize = QSize(canvas.width(), canvas.height());
        const auto ask = [&](bool on) {
            if (c.shownAs == Qt::WindowFullScreen)
                testsupport::x11::askWindowManager(*window.peer(), "_NET_WM_STATE",
                                                   {on ? 1u : 0u, atomNamed(c.states.front()), 0, 2, 0});
            else
                testsupport::x11::askToMaximise(*window.peer(), on);
        };
        bool held = false;
        QRect askedWhileHeld;
        canvas.onNewSize = [&] {
            held = true;
            QElapsedTimer holding;
            holding.start();
            // Nothing else is handled meanwhile: the state waits in the queue.
            while (!serverHolds(window, c.states) && holding.elapsed() < 20000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The time a starved program loses here is on its own clock:
            // there is no state of the server's to wait for.
            while (holding.elapsed() < platform::NormalGeometry::kSettleMs + 500)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            askedWhileHeld = window.normalBounds();
        };
        ask(true);
        ASSERT_TRUE(waitUntil([&] { return held && (window.peer()->windowState() & c.shownAs) && bounds() != normal; },
                              30000))
            << "the window was not made " << c.what;
        canvas.onNewSize = nullptr;
        EXPECT_TRUE(serverHolds(window, c.states));
        EXPECT_EQ(askedWhileHeld, normal);
        EXPECT_EQ(window.normalBounds(), normal);
        ask(false);
        // As the server has it: fluxbox takes the state away whole, which Qt
        // does not follow.
        ASSERT_TRUE(waitUntil([&] { return !serverHolds(window, {c.states.front()}) && bounds() == normal; }))
            << "back at " << testing::PrintToString(bounds());
        EXPECT_EQ(window.normalBounds(), normal);
    }
}

namespace {

// The desktop of the scripted window manager: a screen of 1280 x 900 with a
// panel of 20 px at its bottom, and a frame as icewm draws it, a title bar
// of 24 px and borders of 5 px, which a maximised window has off the screen.
const QRect kFreeArea(0, 0, 1280, 880);
const QMargins kScriptedFrame(5, 24, 5, 5);
// The window as the user had it; maximised (its frame past the free area by
// its borders); fluxbox's steps, as high as the maximise first and as wide
// on the way back; and brought back below the free area (as mutter brings
// back a window it maximised as it mapped it, on a low screen).
const QRect kNormalArea(90, 132, 520, 408);
const QRect kMaximisedArea(0, 19, 1280, 856);
const QRect kAsHigh(kNormalArea.x(), kMaximisedArea.y(), kNormalArea.width(), kMaximisedArea.height());
const QRect kAsWide(kMaximisedArea.x(), kNormalArea.y(), kMaximisedArea.width(), kNormalArea.height());
const QRect kBelow(kNormalArea.x(), 600, kNormalArea.width(), kNormalArea.height());
// A step of a window manager's change that the server holds for moments:
// openbox and metacity size a window inside its frame before they move the
// frame as they restore it (the normal size at the maximised place), and
// fluxbox takes the frame's border away as it makes a window full screen
// (the window a pixel up and to the left) before it moves it.
const QRect kNormalSizeAtTheMaximisedPlace(kMaximisedArea.topLeft(), kNormalArea.size());
const QRect kAPixelOff = kNormalArea.translated(-1, -1);
const QRect kFullScreenArea(0, 0, 1280, 900);
const std::vector<std::string> kFullScreen {"_NET_WM_STATE_FULLSCREEN"};
const std::vector<std::string> kMaximised {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
const std::vector<std::string> kMaximisedVertically {"_NET_WM_STATE_MAXIMIZED_VERT"};
const std::vector<std::string> kNoState {};

// A step of the scripted window manager's (the window's area or states on
// the server), or of the test's: the program let handle all the window
// manager told it (its window where the server has it, maximised or not as
// the server holds it); the gap between two of the window manager's steps
// held open, longer than the program once waited to look again at a window
// brought back from maximised; or the program starved, let handle nothing
// for longer than a step of a change stands, while the window manager goes
// on.
struct ScriptStep {
    enum What { Area, States, Handled, Held, Starved } what;
    QRect area = {};
    std::vector<std::string> states = {};
};
ScriptStep area(const QRect& rect) { return {ScriptStep::Area, rect}; }
ScriptStep states(const std::vector<std::string>& names) { return {ScriptStep::States, {}, names}; }
const ScriptStep kHandled {ScriptStep::Handled};
const ScriptStep kHeld {ScriptStep::Held};
const ScriptStep kStarved {ScriptStep::Starved};

// The window shown at the normal area by the scripted window manager, with
// what happened before forgotten.
void showUnderScript(testsupport::x11::ScriptedWindowManager& windowManager, platform::Window& window,
                     FilledCanvas& canvas)
{
    window.setMinimumSize(200, 150);
    showFilledBy(window, canvas, kNormalArea);
    ASSERT_TRUE(waitUntil([&] {
        return mapState(window) == XCB_MAP_STATE_VIEWABLE && window.isShownOnScreen() && canvas.paints > 0 &&
               window.peer()->geometry() == kNormalArea && window.peer()->windowHandle()->frameMargins() == kScriptedFrame;
    })) << "the window was not shown at its place";
    ASSERT_TRUE(testsupport::waitUntilIdle());
    windowManager.forgetRequests();
}

// Takes the steps on the window; in every gap held open, the program has not
// asked to move or size the window, and its normal bounds are the ones
// given.
void runScript(testsupport::x11::ScriptedWindowManager& windowManager, platform::Window& window,
               const std::vector<ScriptStep>& steps, const QRect& normal)
{
    const xcb_window_t id = xWindowOf(window);
    std::vector<std::string> held;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        const ScriptStep& step = steps[i];
        switch (step.what) {
        case ScriptStep::Area:
            windowManager.moveAndSize(id, step.area);
            break;
        case ScriptStep::States:
            windowManager.setStates(id, step.states);
            held = step.states;
            break;
        case ScriptStep::Handled:
            ASSERT_TRUE(waitUntil([&] {
                return window.peer()->geometry() == windowManager.areaOf(id) &&
                       window.peer()->isMaximized() == (held == kMaximised) &&
                       window.peer()->isFullScreen() == (held == kFullScreen);
            })) << "the program has the window at " << testing::PrintToString(window.peer()->geometry())
                << ", the server at " << testing::PrintToString(windowManager.areaOf(id));
            ASSERT_TRUE(testsupport::waitUntilIdle());
            break;
        case ScriptStep::Held:
            // Past the time the program once waited, well short of the time
            // after which a size as large as the free area counts as the
            // user's (NormalGeometry::kSettleMs).
            testsupport::runEventsFor(platform::NormalGeometry::kStepMs + 250);
            for (const auto& request : windowManager.requests())
                ADD_FAILURE() << "the program asked for " << testing::PrintToString(request.asked)
                              << " in the middle of the window manager's change";
            windowManager.forgetRequests();
            EXPECT_EQ(window.normalBounds(), normal);
            break;
        case ScriptStep::Starved:
            std::this_thread::sleep_for(std::chrono::milliseconds(platform::NormalGeometry::kStepMs + 250));
            break;
        }
    }
}

} // namespace

// A window manager's change of a window reaches the program in several
// events: a maximise's size before its state (icewm, xfwm4), its state
// first (openbox, metacity, mutter), or steps (fluxbox), and the same way
// back; a program looks at its window again once the window manager brings
// it back from maximised. Under a window manager of the test's own, each gap
// between two of its steps is held open where that look-again falls (as the
// restore comes and as the next maximise begins within moments of it, as a
// user's second click does): whatever the order, the program neither moves
// nor sizes the window in the middle of the change, its normal bounds stay
// the ones the user gave it, and it has them back at the end.
TEST(X11Window, AWindowIsLeftToTheWindowManagerInTheMiddleOfAChangeWhateverItsOrder)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    testsupport::x11::ScriptedWindowManager windowManager(kFreeArea, kScriptedFrame);
    if (!windowManager.running())
        GTEST_SKIP() << "another window manager runs (run under tests/support/x11-session with X11_SESSION_WM=none)";
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::primaryScreen()->availableGeometry() == kFreeArea; }));
    const struct {
        const char* what;
        std::vector<ScriptStep> steps;
    } cases[] = {
        {"the size before the state (icewm, xfwm4), maximised again once the restore is handled",
         {area(kMaximisedArea), states(kMaximised), kHandled,
          area(kNormalArea), states(kNoState), kHandled,
          area(kMaximisedArea), kHandled, kHeld,
          states(kMaximised), kHandled,
          area(kNormalArea), states(kNoState), kHandled}},
        {"the size before the state (icewm, xfwm4), maximised again before the restore is handled",
         {area(kMaximisedArea), states(kMaximised), kHandled,
          area(kNormalArea), states(kNoState), area(kMaximisedArea), kHandled, kHeld,
          states(kMaximised), kHandled,
          area(kNormalArea), states(kNoState), kHandled}},
        {"the state before the size (openbox, metacity, mutter), back and maximised again",
         {states(kMaximised), area(kMaximisedArea), kHandled,
          states(kNoState), kHandled, kHeld,
          area(kNormalArea), kHandled,
          states(kMaximised), kHandled, kHeld,
          area(kMaximisedArea), kHandled,
          states(kNoState), area(kNormalArea), kHandled}},
        {"in steps (fluxbox: the height, the state of one axis, the width, the state of both; back: the height, "
         "the state, the width), back and maximised again",
         {area(kAsHigh), states(kMaximisedVertically), area(kMaximisedArea), states(kMaximised), kHandled,
          area(kAsWide), states(kNoState), kHandled, kHeld,
          area(kNormalArea), kHandled,
          area(kAsHigh), kHandled, kHeld,
          states(kMaximisedVertically), area(kMaximisedArea), states(kMaximised), kHandled,
          area(kAsWide), states(kNoState), area(kNormalArea), kHandled}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilledCanvas canvas;
        platform::Window window;
        showUnderScript(windowManager, window, canvas);
        runScript(windowManager, window, c.steps, kNormalArea);
        testsupport::runEventsFor(platform::NormalGeometry::kStepMs + 500);
        EXPECT_TRUE(windowManager.requests().empty()) << "the program moved or sized the window";
        EXPECT_EQ(windowManager.areaOf(xWindowOf(window)), kNormalArea);
        EXPECT_EQ(window.normalBounds(), kNormalArea);
    }
}

// A program short of the processor handles what the window manager sends
// late and far apart, and Qt takes a window's size from the event that
// changed it but its place from the server as it handles the event. Under a
// window manager of the test's own, a step of its change that the server
// holds for moments is handled by a program that is then starved (it
// handles nothing for longer than a step stands) while the window manager
// goes on, or an event of the change is handled once the server holds what
// came after it: the window keeps, as its normal bounds, only a place and
// size it had in its normal state, and comes back to them.
TEST(X11Window, AStarvedProgramKeepsOnlyAPlaceAndSizeTheWindowHadInItsNormalState)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    testsupport::x11::ScriptedWindowManager windowManager(kFreeArea, kScriptedFrame);
    if (!windowManager.running())
        GTEST_SKIP() << "another window manager runs (run under tests/support/x11-session with X11_SESSION_WM=none)";
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::primaryScreen()->availableGeometry() == kFreeArea; }));
    const struct {
        const char* what;
        std::vector<ScriptStep> steps;
    } cases[] = {
        {"the state first (openbox, metacity), the restore's size handled at the maximised place, starved from there "
         "through the next maximise",
         {states(kMaximised), area(kMaximisedArea), kHandled,
          states(kNoState), kHandled,
          area(kNormalSizeAtTheMaximisedPlace), kHandled,
          area(kNormalArea), states(kMaximised), area(kMaximisedArea), kStarved, kHandled, kHeld,
          states(kNoState), area(kNormalArea), kHandled}},
        {"the state first, the restore's size handled once the window manager has maximised the window again",
         {states(kMaximised), area(kMaximisedArea), kHandled,
          states(kNoState), kHandled,
          area(kNormalArea), states(kMaximised), area(kMaximisedArea), kStarved, kHandled, kHeld,
          states(kNoState), area(kNormalArea), kHandled}},
        {"full screen in fluxbox's steps, the border's step handled, starved from there through the full screen",
         {area(kAPixelOff), kHandled,
          states(kFullScreen), area(kFullScreenArea), kStarved, kHandled, kHeld,
          states(kNoState), area(kNormalArea), kHandled}},
        {"full screen in fluxbox's steps, the border's step handled once the server holds the state",
         {states(kFullScreen), area(kAPixelOff), kHandled, kStarved,
          area(kFullScreenArea), kHandled, kHeld,
          states(kNoState), area(kNormalArea), kHandled}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilledCanvas canvas;
        platform::Window window;
        showUnderScript(windowManager, window, canvas);
        runScript(windowManager, window, c.steps, kNormalArea);
        testsupport::runEventsFor(platform::NormalGeometry::kStepMs + 250);
        EXPECT_EQ(windowManager.areaOf(xWindowOf(window)), kNormalArea);
        EXPECT_EQ(window.normalBounds(), kNormalArea);
    }
}

// Brought back from maximised by the window manager to a place out of the
// free area (as mutter brings back a window it maximised as it mapped it,
// lower than it asked to be, on a screen little taller than the window),
// the state first, then a move, then the size, the window is brought within
// the area once the window manager is through with the change, and not in
// the middle of it.
TEST(X11Window, AWindowBroughtBackOutOfTheScreenIsBroughtWithinItOnceTheChangeIsThrough)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    testsupport::x11::ScriptedWindowManager windowManager(kFreeArea, kScriptedFrame);
    if (!windowManager.running())
        GTEST_SKIP() << "another window manager runs (run under tests/support/x11-session with X11_SESSION_WM=none)";
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::primaryScreen()->availableGeometry() == kFreeArea; }));
    FilledCanvas canvas;
    platform::Window window;
    showUnderScript(windowManager, window, canvas);
    runScript(windowManager, window,
              {states(kMaximised), area(kMaximisedArea), kHandled,
               states(kNoState), kHandled, kHeld,
               area(QRect(kBelow.topLeft(), kMaximisedArea.size())), kHandled, kHeld,
               area(kBelow)},
              kNormalArea);
    // The frame's bottom on the free area's.
    const QRect within(kBelow.x(), kFreeArea.bottom() + 1 - kScriptedFrame.bottom() - kBelow.height(), kBelow.width(),
                       kBelow.height());
    ASSERT_TRUE(waitUntil([&] { return windowManager.areaOf(xWindowOf(window)) == within; }))
        << "the window stays at " << testing::PrintToString(windowManager.areaOf(xWindowOf(window))) << " after "
        << windowManager.requests().size() << " requests, the last for "
        << testing::PrintToString(windowManager.requests().empty() ? QRect() : windowManager.requests().back().asked);
    const std::vector<testsupport::x11::ScriptedWindowManager::Request> requests = windowManager.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().asked, within);
    EXPECT_TRUE(requests.front().states.empty());
    EXPECT_TRUE(waitUntil([&] { return window.normalBounds() == within; }))
        << testing::PrintToString(window.normalBounds());
}

// Return answers a question with its default button: the action, unless
// the question must not be answered by a key pressed for something else
// (an address a page asks to hand to another program), where it answers
// Cancel.
TEST(X11Window, ReturnAnswersAQuestionWithItsDefaultButton)
{
    // The question is shown to a user, not printed.
    const QByteArray headless = qgetenv("VEREVU_NONINTERACTIVE");
    qputenv("VEREVU_NONINTERACTIVE", "0");
    for (const bool cancelIsDefault : {false, true}) {
        SCOPED_TRACE(cancelIsDefault);
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("Open this address with your mail program?");
        dialog.explanation = QStringLiteral("mailto:news@example.org");
        dialog.actionCaption = QStringLiteral("Open");
        dialog.cancelVisible = true;
        dialog.cancelIsDefault = cancelIsDefault;
        // Return, once the question is on the screen and has the keyboard.
        QTimer press;
        bool pressed = false;
        QObject::connect(&press, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (pressed || !box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed() ||
                QApplication::focusWidget() == nullptr)
                return;
            pressed = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        press.start(20);
        const platform::DialogButton answer = platform::showMessageDialog(dialog);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(answer, cancelIsDefault ? platform::DialogButton::Cancel : platform::DialogButton::Action);
    }
    qputenv("VEREVU_NONINTERACTIVE", headless);
}

namespace {

// Whether every line that a dialog's text view has laid out (those it has
// shown) fits within the view's width.
bool linesFitTheView(const QPlainTextEdit& area)
{
    int lines = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i, ++lines) {
            const QTextLine line = layout->lineAt(i);
            if (line.x() + line.naturalTextWidth() > area.viewport()->width())
                return false;
        }
    }
    return lines > 0;
}

} // namespace

// A question's explanation shows whole within the dialog, and the dialog
// within the screen: a word longer than a line breaks at the line's end, a
// text taller than half the screen scrolls, and its last line comes into
// view; a shorter one shows without scrolling. A text of the server's,
// bounded, breaks in the same way, and so do a mail question's texts at
// their bounds (thousands of lines, a word of 65,000 characters).
TEST(X11Window, ADialogsExplanationBreaksLongWordsAndScrollsWithinTheScreen)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    const QByteArray headless = qgetenv("VEREVU_NONINTERACTIVE");
    qputenv("VEREVU_NONINTERACTIVE", "0");
    QStringList fans;
    for (int i = 1; i <= 300; ++i)
        fans << QStringLiteral("fan%1@example.org").arg(i);
    const QString mail = QStringLiteral("To: ") + fans.join(QStringLiteral(", ")) + QStringLiteral("\nbody:\n") +
                         QString(5000, QLatin1Char('x')) + QStringLiteral("\nBcc: hidden@example.org");
    const QString word(6000, QLatin1Char('w'));
    const QString few = QStringLiteral("To: fan@example.org\nsubject: goal\nbody:\n") + fans.mid(0, 12).join(' ');
    QStringList lines(16374, QStringLiteral("x"));
    const QString manyLines = QStringLiteral("To: news@example.org\nbody:\n") + lines.join(QLatin1Char('\n'));
    const QString longestWord = QStringLiteral("To: news@example.org\nbody:\n") + QString(65000, QLatin1Char('x'));
    struct Case {
        QString explanation;
        qsizetype maxChars;
        QString shown;
        bool scrolls;
    };
    const Case cases[] = {
        {mail, -1, mail, true},
        {word, platform::kDialogTextMaxChars,
         QString(platform::kDialogTextMaxChars - 1, QLatin1Char('w')) + QChar(0x2026), true},
        {few, -1, few, false},
        {manyLines, -1, manyLines, true},
        {longestWord, -1, longestWord, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.explanation.left(60).toStdString());
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("Open this address with your mail program?");
        dialog.explanation = c.explanation;
        dialog.explanationMaxChars = c.maxChars;
        dialog.actionCaption = QStringLiteral("Open");
        dialog.cancelVisible = true;
        QString shown;
        QString copied;
        bool fitsTheScreen = false;
        bool noLineRunsPast = false;
        bool scrolls = false;
        bool lastLineInView = false;
        int step = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            auto* area = box->findChild<QPlainTextEdit*>(QStringLiteral("verevu_dialog_explanation"));
            if (!area) { // none shows the explanation: it fails below
                QTest::keyClick(box, Qt::Key_Escape);
                user.stop();
                return;
            }
            if (step == 0) {
                shown = area->toPlainText();
                fitsTheScreen = box->screen()->availableGeometry().contains(testsupport::x11::frameOnTheServer(*box));
                noLineRunsPast = box->rect().contains(QRect(area->mapTo(box, QPoint(0, 0)), area->size())) &&
                                 linesFitTheView(*area);
                scrolls = area->verticalScrollBar()->maximum() > 0;
                // The user copies the whole text, then goes to its end with
                // the keyboard.
                QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
                copied = QGuiApplication::clipboard()->text();
                QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
                step = 1;
                return;
            }
            QTextCursor end(area->document());
            end.movePosition(QTextCursor::End);
            lastLineInView = area->viewport()->rect().contains(area->cursorRect(end));
            QTest::keyClick(box, Qt::Key_Escape);
            user.stop();
        });
        user.start(50);
        EXPECT_EQ(platform::showMessageDialog(dialog), platform::DialogButton::Cancel);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(copied, c.shown);
        EXPECT_TRUE(fitsTheScreen);
        EXPECT_TRUE(noLineRunsPast);
        EXPECT_EQ(scrolls, c.scrolls);
        EXPECT_TRUE(lastLineInView);
    }
    qputenv("VEREVU_NONINTERACTIVE", headless);
}

// On a display that offers no OpenGL (an X server without GLX; here Qt's
// OpenGL for X switched off, as CTest runs this case) the web engine cannot
// show pages: Qt would compose the view with OpenGL all the same and crash
// the program at the window's first paint. The view says why where the
// page would be, standard error says it once, and the program goes on.
TEST(X11Window, AWebViewOnADisplayWithoutOpenGLSaysWhyAndTheProgramGoesOn)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    ASSERT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none")) << "run with QT_XCB_GL_INTEGRATION=none";
    testsupport::CapturedLog log;
    platform::Window window;
    platform::WebView view(QStringLiteral("Page"));
    window.setBounds(120, 140, 320, 200);
    view.setBounds(0, 0, 320, 200);
    window.addControl(&view);
    view.loadURL(QStringLiteral("about:blank"));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return mapState(window) == XCB_MAP_STATE_VIEWABLE; }));
    window.setBounds(120, 140, 360, 240);
    testsupport::runEventsFor(500);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(view.currentURL().isEmpty());
    EXPECT_EQ(log.Log().text().count(QStringLiteral("web pages cannot be shown: this display offers no OpenGL")), 1)
        << log.Log().text().toStdString();
    // Where the page would be.
    auto* notice = qobject_cast<QLabel*>(view.peer());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(),
              QStringLiteral("Web pages cannot be shown: this display offers no OpenGL, which the web engine needs."));
}

namespace {

// A canvas that counts the presses it gets.
struct PressCountingCanvas : platform::Canvas {
    int presses = 0;
    PressCountingCanvas() : Canvas(QStringLiteral("pressed")) {}
    bool Event_MouseDown(int, int) override
    {
        ++presses;
        return true;
    }
};

// A window that counts its closes.
struct ClosingWindow : platform::Window {
    int closes = 0;
    void Event_Close() override { ++closes; }
};

// The dialog shown over the window, if any.
QDialog* dialogOver(const platform::Window& window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->parentWidget() && dialog->parentWidget()->window() == window.peer() &&
            dialog->windowHandle() &&
            dialog->windowHandle()->isExposed())
            return dialog;
    }
    return nullptr;
}

// The window manager's close button: WM_DELETE_WINDOW sent to the window.
void closeAsTheWindowManagerDoes(const platform::Window& window)
{
    xcb_connection_t* c = connection();
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xWindowOf(window);
    event.type = atomNamed("WM_PROTOCOLS");
    event.data.data32[0] = atomNamed("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, xWindowOf(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace

// A page's alert, confirm and prompt concern its own window: the program's
// other windows take the user's clicks meanwhile, the text shows as
// written, and a page that asks again and again cannot keep the user from
// closing its window.
TEST(X11Window, APagesDialogsHoldOnlyItsOwnWindowWhichTheUserCanAlwaysClose)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    updatetest::TestHttpServer pages([](const updatetest::HttpRequest&) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/html"}};
        response.body = R"(<!DOCTYPE html><html><body>page<script>
const answer = prompt('<b>Your</b> name?', 'Zo');
fetch('/answer?' + encodeURIComponent(answer)).then(function () {
    for (;;)
        alert('again');
});
</script></body></html>)";
        return response;
    });
    // The page comes from a host with a long name, through the test server
    // as the web engine's proxy: the dialog's title cannot hold the name.
    const QString host = QStringLiteral("the-page-that-asks-for-your-name-before-the-final-whistle.stadium-of-the-"
                                        "tournament.example");
    platform::WebView::setProxy({QStringLiteral("127.0.0.1"), int32_t(pages.port()), QString()});
    const auto answered = [&pages] {
        for (const updatetest::HttpRequest& request : pages.requests()) {
            const qsizetype at = request.target.indexOf("/answer");
            if (at >= 0)
                return request.target.mid(at);
        }
        return QByteArray();
    };

    platform::Window other;
    PressCountingCanvas canvas;
    canvas.setBounds(0, 0, 240, 160);
    other.setBounds(40, 60, 240, 160);
    other.addControl(&canvas);
    other.show();
    ASSERT_TRUE(waitUntil([&] { return mapState(other) == XCB_MAP_STATE_VIEWABLE; }));
    ClosingWindow window;
    platform::WebView view(QStringLiteral("Page"));
    window.setBounds(420, 60, 360, 260);
    view.setBounds(0, 0, 360, 260);
    window.addControl(&view);
    view.loadURL(QStringLiteral("http://") + host + QStringLiteral("/page"));
    window.show();

    // The page waits in its dialog, and the program with it, until the
    // dialog is answered: the user's steps run from a timer.
    QString promptTitle;
    QString promptAsker;
    bool askerWithin = false;
    QString promptText;
    Qt::TextFormat promptFormat = Qt::AutoText;
    QString promptValue;
    QPointer<QDialog> prompt;
    QElapsedTimer clock;
    int step = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QPoint centre = other.peer()->mapToGlobal(QPoint(120, 80));
        switch (step) {
        case 0: // The page's question shows, and has the keyboard.
            prompt = dialogOver(window);
            if (!prompt || !prompt->findChild<QLineEdit*>() || QApplication::activeWindow() != prompt)
                return;
            promptTitle = prompt->windowTitle();
            if (auto* asker = prompt->findChild<QPlainTextEdit*>()) {
                // Whole, within the dialog: no line runs past its edge,
                // and every line is in view, nothing to scroll.
                promptAsker = asker->toPlainText();
                QTextCursor end(asker->document());
                end.movePosition(QTextCursor::End);
                askerWithin = prompt->rect().contains(QRect(asker->mapTo(prompt, QPoint(0, 0)), asker->size())) &&
                              linesFitTheView(*asker) &&
                              asker->verticalScrollBar()->maximum() == 0 &&
                              asker->viewport()->rect().contains(asker->cursorRect(end));
            }
            promptText = prompt->findChild<QLabel*>()->text();
            promptFormat = prompt->findChild<QLabel*>()->textFormat();
            promptValue = prompt->findChild<QLineEdit*>()->text();
            // The other window takes a click of the pointer meanwhile.
            fakePointer(XCB_MOTION_NOTIFY, 0, centre);
            fakePointer(XCB_BUTTON_PRESS, 1);
            clock.start();
            step = 1;
            return;
        case 1:
            if (clock.elapsed() < 100) // a person's pause
                return;
            fakePointer(XCB_BUTTON_RELEASE, 1);
            clock.start();
            step = 2;
            return;
        case 2: // The user goes back to the question and answers it.
            if (canvas.presses == 0 && clock.elapsed() < 5000)
                return;
            if (!prompt)
                return;
            prompt->activateWindow();
            clock.start();
            step = 3;
            return;
        case 3:
            if (!prompt || QApplication::activeWindow() != prompt || !QApplication::focusWidget()) {
                if (clock.elapsed() > 5000)
                    step = 4;
                return;
            }
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zoe"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            step = 4;
            return;
        case 4: // The page asks for ever; the window's close button still closes it.
            if (answered().isEmpty() || !dialogOver(window))
                return;
            closeAsTheWindowManagerDoes(window);
            step = 5;
            return;
        default:
            return;
        }
    });
    user.start(20);
    EXPECT_TRUE(waitUntil([&] { return step == 5 && window.closes == 1; }, 90000)) << "step " << step;
    user.stop();
    EXPECT_EQ(promptTitle, host); // who asks, in the title the window manager may cut short
    EXPECT_EQ(promptAsker, host + QStringLiteral(" says:")); // and in the dialog, in full
    EXPECT_TRUE(askerWithin);
    EXPECT_EQ(promptText, QStringLiteral("<b>Your</b> name?"));
    EXPECT_EQ(promptFormat, Qt::PlainText);
    EXPECT_EQ(promptValue, QStringLiteral("Zo"));
    EXPECT_EQ(canvas.presses, 1);
    EXPECT_EQ(answered(), QByteArray("/answer?Zoe"));
    testsupport::runEventsFor(500);
    EXPECT_EQ(dialogOver(window), nullptr);
    EXPECT_FALSE(window.isVisible());
}
