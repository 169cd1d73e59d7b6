// The real executable's main window on a screen of a netbook's height (or
// a laptop's, after a larger one) under the window managers of GNOME and
// Xfce, which maximise a window covering most of the screen as they map it:
// the whole window, frame and title bar included, is on the screen at every
// start and after the window manager gives it back its normal state, and
// the size kept for the next start stays as it is.
#include "DataFolderRunSupport.h"
#include "DesktopRunSupport.h"
#include "PlistXml.h"
#include "TestSupport.h"
#include "X11WindowManagerRequests.h"

#include "platform/windows/WindowManagerFrame.h"
#include "plist/plist.h"

#include <gtest/gtest.h>

#include <QRect>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace datafolderrun;
using namespace testsupport::xml;
using desktoprun::RunningProgram;
using desktoprun::XServer;
using testsupport::TempFolder;
using testsupport::waitUntil;
using testsupport::writeFile;

namespace {

struct Desktop {
    const char* windowManager;
    const char* screen;
    QRect area;
    // The window manager tells the frame late at the first start: it
    // answers nothing while the program asks for it (as busy loading its
    // theme on a loaded machine), so the window is placed with a guess.
    bool frameToldLate = false;
};

void PrintTo(const Desktop& desktop, std::ostream* os)
{
    *os << desktop.windowManager << " on " << desktop.screen << (desktop.frameToldLate ? ", the frame told late" : "");
}

// What the test reads of the program's window on the test's own
// connection to the server.
class WindowOnServer {
public:
    explicit WindowOnServer(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
    }
    ~WindowOnServer() { xcb_disconnect(m_connection); }
    WindowOnServer(const WindowOnServer&) = delete;
    WindowOnServer& operator=(const WindowOnServer&) = delete;

    bool connected() const { return !xcb_connection_has_error(m_connection); }
    xcb_connection_t* connection() const { return m_connection; }

    // What the server holds of the window at one moment, read while the
    // server serves no one else: a window manager's change comes in
    // several requests (the client sized inside its frame, then the frame
    // moved), and reads spread over them would mix a place from one with a
    // size from another.
    struct Moment {
        // The window with its frame as the window manager tells it
        // (_NET_FRAME_EXTENTS), in root coordinates: the part of the screen
        // it covers. Empty while the frame is not told or the window not
        // viewable.
        QRect withFrame;
        // The window itself without its frame.
        QRect client;
        // Whether the window manager has the window maximised (on either
        // axis).
        bool maximised = false;
    };
    Moment now(xcb_window_t window) const
    {
        xcb_connection_t* c = m_connection;
        const xcb_atom_t extents = testsupport::x11::atomNamed(c, "_NET_FRAME_EXTENTS");
        const xcb_atom_t state = testsupport::x11::atomNamed(c, "_NET_WM_STATE");
        const xcb_atom_t vertically = testsupport::x11::atomNamed(c, "_NET_WM_STATE_MAXIMIZED_VERT");
        const xcb_atom_t horizontally = testsupport::x11::atomNamed(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_grab_server(c);
        const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(c, window);
        const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c, window);
        const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(c, window, root, 0, 0);
        const xcb_get_property_cookie_t frameAsked = xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
        const xcb_get_property_cookie_t statesAsked = xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64);
        xcb_ungrab_server(c);
        xcb_flush(c);
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, attributesAsked, nullptr);
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, nullptr);
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(c, placeAsked, nullptr);
        xcb_get_property_reply_t* frame = xcb_get_property_reply(c, frameAsked, nullptr);
        xcb_get_property_reply_t* states = xcb_get_property_reply(c, statesAsked, nullptr);
        Moment moment;
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (viewable && geometry && place && frame && frame->type == XCB_ATOM_CARDINAL &&
            xcb_get_property_value_length(frame) == 16) {
            const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(frame));
            moment.client = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
            moment.withFrame = moment.client.adjusted(-int(sides[0]), -int(sides[2]), int(sides[1]), int(sides[3]));
        }
        if (states && states->type == XCB_ATOM_ATOM) {
            const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(states));
            for (int i = 0; i < xcb_get_property_value_length(states) / 4; ++i)
                moment.maximised = moment.maximised || held[i] == vertically || held[i] == horizontally;
        }
        std::free(attributes);
        std::free(geometry);
        std::free(place);
        std::free(frame);
        std::free(states);
        return moment;
    }

private:
    xcb_connection_t* m_connection;
};

class WindowPlacementRun : public testing::TestWithParam<Desktop> {};

} // namespace

// A size kept from a larger screen (1200 x 850 below the menu bar) is more
// than the screen holds with the window's frame; on a 600-line screen the
// window's smallest size is more too, and its content scrolls. At every
// start the whole window is on the screen, maximised by the window manager
// or not; brought back from maximised, it is on the screen too, where the
// window manager gives it its normal place or where the program brings it
// within the screen; and the size kept at the quit opens the next start as
// it was, whether the window manager told the frame before the first start
// showed the window or only after (mutter then brings the window back at a
// size of its own choosing all the same, which the program keeps).
TEST_P(WindowPlacementRun, TheWholeWindowIsOnTheScreenAtEveryStartAndBackFromMaximised)
{
    const Desktop& desktop = GetParam();
    const QString windowManager = QString::fromLatin1(desktop.windowManager);
    if (const std::optional<QString> tool = desktoprun::missingTool(
            {QStringLiteral("Xvfb"), windowManager, QStringLiteral("dbus-daemon"), QStringLiteral("xprop"),
             QStringLiteral("xdotool")}))
        GTEST_SKIP() << tool->toStdString() << " is missing (tools/install-deps installs it)";
    XServer server(QString::fromLatin1(desktop.screen));
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb gave no display";
    ASSERT_TRUE(server.startDesktop(windowManager)) << server.desktopOutput().constData();
    WindowOnServer onServer(server.display());
    ASSERT_TRUE(onServer.connected());
    TempFolder home;
    const fs::path folder = dataFolder(home);
    writeFile(folder / "prefs.xml", prefsDocument(entry("MainWindowLeft", integer(40)) + entry("MainWindowTop", integer(60)) +
                                                  entry("MainWindowWidth", integer(1200)) +
                                                  entry("MainWindowHeight", integer(850))));
    const auto kept = [&] {
        plist saved(folder / "prefs.xml");
        EXPECT_FALSE(saved.error()) << saved.errorMessage();
        return QRect(int(saved.root->GetInteger("MainWindowLeft", 0)), int(saved.root->GetInteger("MainWindowTop", 0)),
                     int(saved.root->GetInteger("MainWindowWidth", 0)), int(saved.root->GetInteger("MainWindowHeight", 0)));
    };
    QRect keptFirst;
    for (const int start : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        const bool frameToldLate = desktop.frameToldLate && start == 1;
        if (frameToldLate)
            server.signalWindowManager(SIGSTOP);
        RunningProgram program(server.shown(untilShown(home.path())), !frameToldLate);
        if (frameToldLate) {
            // Its window made on the server to be asked about, then the
            // window manager held longer than the program waits for the
            // answer.
            EXPECT_TRUE(waitUntil([&] {
                return !server.xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(program.pid())})
                            .isEmpty();
            }));
            std::this_thread::sleep_for(std::chrono::milliseconds(platform::kFrameAnswerMs + 1000));
            server.signalWindowManager(SIGCONT);
            program.waitFor("first-paint");
        }
        ASSERT_TRUE(program.standardError().contains("first-paint")) << program.standardError().constData();
        // Its one window, the main window.
        QList<QByteArray> windows;
        ASSERT_TRUE(waitUntil([&] {
            windows = server.visibleWindows(program.pid());
            return windows.size() == 1;
        }));
        const auto window = static_cast<xcb_window_t>(windows.first().toULong());
        // Maximised, it is read once the window manager is through: its
        // frame as wide as the screen (a window manager busy as the window
        // shows may tell the state before it gives the size).
        WindowOnServer::Moment shown;
        EXPECT_TRUE(waitUntil([&] {
            shown = onServer.now(window);
            return desktop.area.contains(shown.withFrame) &&
                   (!shown.maximised || shown.withFrame.width() == desktop.area.width());
        })) << "the window with its frame is at "
            << shown.withFrame.y() << " + " << shown.withFrame.height();

        if (shown.maximised) {
            // Restored only once the program has handled the maximise: a
            // program short of the processor as its window shows that
            // handles the maximise and the restore in one go sees neither,
            // only a window the window manager placed as it chose.
            ASSERT_TRUE(opensItsFirstMenu(server, program.pid(), windows.first(), windows.size()))
                << "the program did not handle the maximise";
            ASSERT_TRUE(closesItsMenu(server, program.pid(), windows.size())) << "the menu did not close";
            testsupport::x11::askToMaximise(onServer.connection(), window, false);
            // The window manager gives the state and the normal size in
            // either order (mutter takes the state away first: a moment of
            // the normal state at the maximised size); the program may then
            // bring the window within the screen.
            WindowOnServer::Moment normal;
            EXPECT_TRUE(waitUntil([&] {
                normal = onServer.now(window);
                return !normal.maximised && normal.client != shown.client && desktop.area.contains(normal.withFrame);
            })) << "back from maximised, the window with its frame is at "
                << normal.withFrame.x() << ", " << normal.withFrame.y() << " " << normal.withFrame.width() << " x "
                << normal.withFrame.height();
        }
        EXPECT_EQ(program.quit(), 0) << program.standardError().constData();
        const QRect saved = kept();
        EXPECT_LE(saved.width(), desktop.area.width());
        EXPECT_LE(saved.height(), desktop.area.height());
        if (start == 1)
            keptFirst = saved;
        else
            EXPECT_EQ(saved, keptFirst);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowPlacementRun,
                         testing::Values(Desktop {"mutter", "1024x600x24", QRect(0, 0, 1024, 600)},
                                         Desktop {"mutter", "1024x600x24", QRect(0, 0, 1024, 600), true},
                                         Desktop {"metacity", "1024x600x24", QRect(0, 0, 1024, 600)},
                                         Desktop {"xfwm4", "1024x768x24", QRect(0, 0, 1024, 768)}),
                         [](const testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.windowManager) +
                                    (info.param.frameToldLate ? "_FrameToldLate" : "");
                         });
