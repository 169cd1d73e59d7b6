// The place and size a window keeps for its normal state, told the window
// system's changes in the orders the window managers send them, on a clock
// of the test's, with the window manager's state on the X server as the
// test has it (or none, as where no server state can be read).
#include "TestSupport.h"

#include "platform/windows/NormalGeometry.h"

#include <gtest/gtest.h>

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using platform::NormalGeometry;

// A screen of 1280 x 900 with a panel of 20 px at its bottom, and a window
// manager's frame: a title bar of 20 px, borders of 1 px and 4 px below.
const QRect kArea(0, 0, 1280, 880);
const QMargins kFrame(1, 20, 1, 4);
// The window as the user had it, as they sized it again, made by hand as
// high or as wide as the area, and maximised (its frame is the area).
const QRect kNormal(100, 120, 600, 400);
const QRect kResized(150, 130, 700, 500);
const QRect kTall(100, 20, 600, 856);
const QRect kWide(1, 120, 1278, 400);
const QRect kMax(1, 20, 1278, 856);

// What the window system told, at that time (ms).
struct Told {
    std::int64_t atMs;
    QRect geometry;
    // ByProgram: given by the program on the screen; Placed: given by the
    // program before the window was shown.
    enum State { Normal, Maximised, ByProgram, Placed } state = Normal;
    // The frame as Qt read it; none: the window manager's frame around the
    // geometry.
    QRect frame = QRect();
};

QRect framed(const Told& told)
{
    return told.frame.isValid() ? told.frame : told.geometry.marginsAdded(kFrame);
}

} // namespace

// Maximised on both axes or on one, in each window manager's order of its
// state and its sizes, or sized by hand as large as the area: the normal
// geometry asked for at the end. The window stood at kNormal from 0 on.
TEST(NormalGeometry, KeepsTheSizeOfTheNormalStateWhicheverOrderTheWindowManagerTellsAChangeIn)
{
    constexpr auto Normal = Told::Normal;
    constexpr auto Maximised = Told::Maximised;
    const struct Case {
        const char* what;
        std::vector<Told> told;
        std::int64_t askedAtMs;
        QRect expected;
    } cases[] = {
        {"openbox, metacity, mutter: the state, then the size", {{3000, kNormal, Maximised}, {3001, kMax, Maximised}},
         4000, kNormal},
        {"xfwm4, icewm: the size, then the state 11 ms later", {{3000, kMax, Normal}, {3011, kMax, Maximised}}, 4000,
         kNormal},
        {"xfwm4, icewm: asked between the size and the state", {{3000, kMax, Normal}}, 3005, kNormal},
        {"fluxbox: the height, the state of one axis, the width, the state of both",
         {{3000, kTall, Normal}, {3001, kTall, Maximised}, {3002, kMax, Maximised}, {3003, kMax, Maximised}}, 4000,
         kNormal},
        {"fluxbox, the state of one axis not told: the height, the width, the state",
         {{3000, kTall, Normal}, {3001, kMax, Normal}, {3002, kMax, Maximised}}, 4000, kNormal},
        // fluxbox draws a maximised window without its borders: read in the
        // middle of the change, the frame falls short of the area.
        {"fluxbox: the height read with the frame of a maximised window, then the state",
         {{3000, kTall, Normal, QRect(100, 1, 600, 878)}, {3001, kTall, Maximised}, {3002, kMax, Maximised}}, 4000,
         kNormal},
        // On a busy machine: the height at the old place with that short
        // frame, and the move to the top more than a step's time later.
        {"fluxbox on a busy machine: the height with a short frame, the move 0.6 s later, then the state",
         {{3000, QRect(100, 120, 600, 856), Normal, QRect(100, 101, 600, 878)},
          {3600, kTall, Normal, QRect(100, 1, 600, 878)},
          {3700, kTall, Maximised},
          {3701, kMax, Maximised}},
         9000, kNormal},
        {"full height by hand, asked 1.9 s later", {{3000, kTall, Normal}}, 4900, kNormal},
        {"full height by hand, asked 2 s later", {{3000, kTall, Normal}}, 5000, kTall},
        {"full height by hand, maximised 1.5 s later",
         {{3000, kTall, Normal}, {4500, kTall, Maximised}, {4501, kMax, Maximised}}, 9000, kNormal},
        {"full height by hand, maximised 2.5 s later",
         {{3000, kTall, Normal}, {5500, kTall, Maximised}, {5501, kMax, Maximised}}, 9000, kTall},
        {"full height by hand, told first before its frame was known, then with it, maximised 1 s later",
         {{3000, kTall, Normal, kTall}, {3001, kTall, Normal}, {4000, kTall, Maximised}, {4001, kMax, Maximised}},
         9000, kNormal},
        {"resized by hand, then maximised state first",
         {{3000, kResized, Normal}, {4000, kResized, Maximised}, {4001, kMax, Maximised}}, 5000, kResized},
        {"resized by hand, then maximised size first",
         {{3000, kResized, Normal}, {4000, kMax, Normal}, {4011, kMax, Maximised}}, 5000, kResized},
        {"given by the program, maximised size first at once",
         {{3000, kResized, Told::ByProgram}, {3050, kMax, Normal}, {3061, kMax, Maximised}}, 4000, kResized},
        // Given in the middle of the window manager's change, which the
        // server did not tell yet.
        {"given by the program, turned into a maximise within moments, the state first",
         {{3000, kResized, Told::ByProgram}, {3010, kResized, Maximised}, {3011, kMax, Maximised}}, 4000, kNormal},
        {"given by the program, maximised a second later",
         {{3000, kResized, Told::ByProgram}, {4000, kResized, Maximised}, {4001, kMax, Maximised}}, 5000, kResized},
        {"given by the program before the window showed, maximised as it was mapped",
         {{3000, kResized, Told::Placed}, {3010, kResized, Maximised}, {3011, kMax, Maximised}}, 4000, kResized},
        {"maximised vertically, the state first, held", {{3000, kNormal, Maximised}, {3001, kTall, Maximised}}, 9000,
         kNormal},
        {"maximised vertically, the size first, held", {{3000, kTall, Normal}, {3001, kTall, Maximised}}, 9000,
         kNormal},
        {"maximised horizontally, held, brought back state first",
         {{3000, kNormal, Maximised}, {3001, kWide, Maximised}, {8000, kWide, Normal}, {8001, kNormal, Normal}}, 9000,
         kNormal},
        {"maximised horizontally, held, brought back size first",
         {{3000, kWide, Normal}, {3001, kWide, Maximised}, {8000, kNormal, Maximised}, {8001, kNormal, Normal}}, 9000,
         kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t now = 0;
        NormalGeometry geometry([&now] { return now; });
        geometry.observe(kNormal, kNormal.marginsAdded(kFrame), true, kArea);
        for (const Told& told : c.told) {
            now = told.atMs;
            if (told.state == Told::ByProgram || told.state == Told::Placed)
                geometry.setByProgram(told.geometry, true, told.state == Told::ByProgram);
            else
                geometry.observe(told.geometry, framed(told), told.state == Normal, kArea);
        }
        now = c.askedAtMs;
        EXPECT_EQ(geometry.value(), c.expected);
    }
}

// A program short of the processor handles the window manager's events late
// and far apart, on an X server that holds the window manager's state: each
// event as it was handled, with the state the server held then. How long a
// size stood between them tells nothing; the server's state decides, where
// the size reaches across the area. The window stood at kNormal from 0 on.
TEST(NormalGeometry, TakesTheServersStateForWhetherAStarvedProgramsSizeIsTheNormalOne)
{
    using ServerState = NormalGeometry::ServerState;
    const std::optional<ServerState> normal = ServerState {};
    // Maximised, or full screen.
    const std::optional<ServerState> both = ServerState {true, true, std::nullopt};
    const std::optional<ServerState> vertically = ServerState {false, true, std::nullopt};
    // The whole screen: its frame has no borders and covers the panel too.
    const QRect full(0, 0, 1280, 900);
    // Full screen as the server has the window, where it stands.
    const std::optional<ServerState> fullAtItsPlace = ServerState {true, true, full};
    const QRect moved(300, 200, 600, 400);
    struct Handled {
        std::int64_t atMs;
        enum { Normal, InAState, LeavingTheScreen, ByProgram } what;
        QRect geometry;
        std::optional<ServerState> server;
    };
    constexpr auto Normal = Handled::Normal;
    constexpr auto InAState = Handled::InAState;
    const struct Case {
        const char* what;
        std::vector<Handled> handled;
        std::int64_t askedAtMs;
        std::optional<ServerState> serverWhenAsked;
        QRect expected;
    } cases[] = {
        {"full screen, the size handled once the server held the state, the state 3 s later",
         {{3000, Normal, full, both}, {6000, InAState, full, both}}, 9000, both, kNormal},
        {"full screen, the size handled before the server held the state, the state 3 s later",
         {{3000, Normal, full, normal}, {6000, InAState, full, both}}, 9000, both, kNormal},
        {"full screen, the size handled before the server held the state, asked 3 s later before the state",
         {{3000, Normal, full, normal}}, 6000, both, kNormal},
        {"maximised size first, the state 3 s later", {{3000, Normal, kMax, normal}, {6000, InAState, kMax, both}},
         9000, both, kNormal},
        {"maximised in steps, the height handled once the server held the state, the rest 3 s later",
         {{3000, Normal, kTall, both}, {6000, InAState, kTall, both}, {6001, InAState, kMax, both}},
         9000, both, kNormal},
        {"maximised vertically, the size first, the state 3 s later",
         {{3000, Normal, kTall, normal}, {6000, InAState, kTall, vertically}}, 9000, vertically, kNormal},
        // The window manager drops its state as the window leaves the
        // screen: the server is asked before.
        {"full screen, the size handled before the state, the program quits 3 s later before it",
         {{3000, Normal, full, normal}, {6000, Handled::LeavingTheScreen, full, both}}, 6001, normal, kNormal},
        {"maximised in steps, the height handled before the server held the state, the rest 3 s later",
         {{3000, Normal, kTall, normal}, {6000, InAState, kTall, both}, {6001, InAState, kMax, both}}, 9000, both,
         kNormal},
        // The same to the program: the window manager's state decides, and
        // the size comes back with the normal state.
        {"full height by hand, maximised 2.5 s later",
         {{3000, Normal, kTall, normal}, {5500, InAState, kTall, both}, {5501, InAState, kMax, both}},
         9000, both, kNormal},
        {"full height by hand, maximised 2.5 s later, brought back",
         {{3000, Normal, kTall, normal}, {5500, InAState, kTall, both}, {5501, InAState, kMax, both},
          {7000, InAState, kTall, normal}, {7001, Normal, kTall, normal}},
         9500, normal, kTall},
        {"full width by hand, maximised vertically 2.5 s later",
         {{3000, Normal, kWide, normal}, {5500, InAState, kWide, vertically}}, 9000, vertically, kWide},
        {"full height by hand, asked 1.9 s later", {{3000, Normal, kTall, normal}}, 4900, normal, kNormal},
        {"full height by hand, the program quits 3 s later", {{3000, Normal, kTall, normal},
         {6000, Handled::LeavingTheScreen, kTall, normal}}, 6001, normal, kTall},
        // fluxbox raises the window before it moves it: Qt, handling the
        // raise once the window is full screen, takes its place from the
        // server, its size from the event. Then the window's place of
        // before, and the full screen.
        {"full screen in steps, the raise handled with the window's place of now, the rest 3 s later",
         {{3000, Normal, QRect(0, 0, 600, 400), fullAtItsPlace},
          {6000, Normal, kNormal, fullAtItsPlace},
          {6001, Normal, full, fullAtItsPlace},
          {6002, InAState, full, fullAtItsPlace}},
         9000, fullAtItsPlace, kNormal},
        // A move the user made before the full screen, handled late, is a
        // move: its place is not the full screen's.
        {"moved, then full screen, the move handled once the server held the state, the rest 3 s later",
         {{3000, Normal, moved, fullAtItsPlace}, {6000, Normal, full, fullAtItsPlace},
          {6001, InAState, full, fullAtItsPlace}},
         9000, fullAtItsPlace, moved},
        // xfwm4's tiling sets no state: a size like any other.
        {"tiled to the left half without a state", {{3000, Normal, QRect(1, 20, 638, 856), normal}}, 6000, normal,
         QRect(1, 20, 638, 856)},
        // A look-again of the program's between a maximise's size and its
        // state: what it gives the window then is no normal geometry.
        {"given by the program while the server holds a maximise, the state handled 3 s later",
         {{3000, Normal, kMax, both}, {3001, Handled::ByProgram, kResized, both}, {6000, InAState, kMax, both}}, 9000,
         both, kNormal},
        {"given by the program, the program quitting within moments as the server holds a maximise",
         {{3000, Handled::ByProgram, kResized, normal}, {3100, Handled::LeavingTheScreen, kResized, both}}, 3101,
         both, kNormal},
        {"given by the program, the program quitting 2 s later as the server holds a maximise",
         {{3000, Handled::ByProgram, kResized, normal}, {5000, Handled::LeavingTheScreen, kResized, both}}, 5001,
         both, kResized},
        {"brought back from maximised, the state first, the size 3 s later",
         {{2000, InAState, kMax, both}, {3000, Normal, kMax, normal}, {6000, Normal, kNormal, normal}}, 9000,
         normal, kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t now = 0;
        std::optional<ServerState> server = normal;
        NormalGeometry geometry([&now] { return now; }, [&server] { return server; });
        geometry.observe(kNormal, kNormal.marginsAdded(kFrame), true, kArea);
        for (const Handled& handled : c.handled) {
            now = handled.atMs;
            server = handled.server;
            if (handled.what == Handled::LeavingTheScreen)
                geometry.leavingTheScreen();
            else if (handled.what == Handled::ByProgram)
                geometry.setByProgram(handled.geometry, true, true);
            else
                geometry.observe(handled.geometry,
                                 handled.geometry == full ? full : handled.geometry.marginsAdded(kFrame),
                                 handled.what == Normal, kArea);
        }
        now = c.askedAtMs;
        server = c.serverWhenAsked;
        EXPECT_EQ(geometry.value(), c.expected);
    }
}

// The look the program takes at each turn of its event loop reads the normal
// geometry as far as it has seen the window, and asks the server nothing; it
// differs from the one a save reads only while a state of the window
// manager's is on its way to the program.
TEST(NormalGeometry, ReadAsSeenAsksTheServerNothing)
{
    using ServerState = NormalGeometry::ServerState;
    std::int64_t now = 0;
    std::optional<ServerState> server = ServerState {};
    int asked = 0;
    NormalGeometry geometry([&now] { return now; }, [&] {
        ++asked;
        return server;
    });
    geometry.observe(kNormal, kNormal.marginsAdded(kFrame), true, kArea);
    // Made as high as the area by hand: it counts once it has stood.
    now = 3000;
    geometry.observe(kTall, kTall.marginsAdded(kFrame), true, kArea);
    asked = 0;
    now = 4000;
    EXPECT_EQ(geometry.valueAsSeen(), kNormal);
    now = 6000;
    EXPECT_EQ(geometry.valueAsSeen(), kTall);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(geometry.value(), kTall);
    EXPECT_EQ(asked, 1);
    // The window manager maximises it: the state is on the server, not yet
    // with the program.
    server = ServerState {true, true, std::nullopt};
    EXPECT_EQ(geometry.valueAsSeen(), kTall);
    EXPECT_EQ(geometry.value(), kNormal);
    // Once the program has found it, both agree.
    geometry.leavingTheScreen();
    asked = 0;
    EXPECT_EQ(geometry.valueAsSeen(), kNormal);
    EXPECT_EQ(geometry.value(), kNormal);
    EXPECT_EQ(asked, 0);
}

// Whether the size seen last in the normal state may be a step of the window
// manager's change still under way, which the program leaves as it is: told
// in each window manager's order, with the server's state as it was handled
// (the window stood at kNormal from 0 on, given by the program before it
// showed), asked at the end.
TEST(NormalGeometry, TellsWhenTheSizeSeenMayBeAStepOfAChangeUnderWay)
{
    using ServerState = NormalGeometry::ServerState;
    const ServerState normal {};
    const ServerState both {true, true, std::nullopt};
    // As high as the area, moved by the window manager: its height is the
    // normal one.
    const QRect tallMoved(300, 20, 600, 856);
    struct Handled {
        std::int64_t atMs;
        bool normalState;
        QRect geometry;
        ServerState server;
    };
    const struct Case {
        const char* what;
        std::vector<Handled> handled;
        std::int64_t askedAtMs;
        ServerState serverWhenAsked;
        bool underWay;
    } cases[] = {
        {"the window where the program placed it", {}, 1000, normal, false},
        {"resized by hand", {{3000, true, kResized, normal}}, 3001, normal, false},
        {"a maximise's size before its state (icewm, xfwm4)", {{3000, true, kMax, normal}}, 3001, normal, true},
        {"a maximise's size before its state, the state on the server", {{3000, true, kMax, normal}}, 3001, both,
         true},
        {"fluxbox's first step, as high as the area", {{3000, true, kTall, normal}}, 3001, normal, true},
        {"back in the normal state at the maximised size, the size to come (openbox, mutter)",
         {{3000, false, kMax, both}, {4000, true, kMax, normal}}, 4001, normal, true},
        {"back at the normal size", {{3000, false, kMax, both}, {4000, false, kNormal, both},
         {4001, true, kNormal, normal}}, 4002, normal, false},
        {"as high as the area by hand, stood 2 s", {{3000, true, kTall, normal}}, 5000, normal, false},
        {"as high as the area by hand, stood 2 s, as the server holds a maximise", {{3000, true, kTall, normal}},
         5000, both, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t now = 0;
        std::optional<ServerState> server = normal;
        NormalGeometry geometry([&now] { return now; }, [&server] { return server; });
        geometry.setByProgram(kNormal, true, false);
        geometry.observe(kNormal, kNormal.marginsAdded(kFrame), true, kArea);
        for (const Handled& handled : c.handled) {
            now = handled.atMs;
            server = handled.server;
            geometry.observe(handled.geometry, handled.geometry.marginsAdded(kFrame), handled.normalState, kArea);
        }
        now = c.askedAtMs;
        server = c.serverWhenAsked;
        EXPECT_EQ(geometry.changeMayBeUnderWay(), c.underWay);
    }

    // A window as high as the area, as the program gave it, moved by the
    // window manager: no step of a change.
    std::int64_t now = 0;
    NormalGeometry geometry([&now] { return now; });
    geometry.setByProgram(kTall, true, false);
    now = 3000;
    geometry.observe(tallMoved, tallMoved.marginsAdded(kFrame), true, kArea);
    EXPECT_FALSE(geometry.changeMayBeUnderWay());
    // Given by the program on the screen: its own.
    geometry.setByProgram(kMax, true, true);
    EXPECT_FALSE(geometry.changeMayBeUnderWay());
}
