// The place and size a window keeps for its normal state, told the window
// system's changes in the orders the window managers send them, on a clock
// of the test's, with the window manager's state and the window's geometry
// on the X server as the test has them (or none, as where no server state
// can be read).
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

namespace {

using ServerState = NormalGeometry::ServerState;

// The server holding the window at the geometry, in its normal state, or in
// a state that fills both axes or the height.
std::optional<ServerState> normalAt(const QRect& geometry) { return ServerState {false, false, geometry}; }
std::optional<ServerState> bothAt(const QRect& geometry) { return ServerState {true, true, geometry}; }
std::optional<ServerState> verticallyAt(const QRect& geometry) { return ServerState {false, true, geometry}; }

// The whole screen: a full screen's frame has no borders and covers the
// panel too.
const QRect kFull(0, 0, 1280, 900);

// What the program handled, at that time (ms), with the server's state then.
struct Handled {
    std::int64_t atMs;
    enum What {
        // A geometry seen in the normal state, or in a state of the window
        // manager's.
        Normal,
        InAState,
        // The window's look at the server, once the candidate has had its
        // time (a starved program's comes late, or after the next event).
        Look,
        LeavingTheScreen,
        ByProgram
    } what;
    QRect geometry;
    std::optional<ServerState> server;
};

// Tells the geometry what was handled; the window stood at kNormal from 0
// on, which the window's look found at 600.
void tell(NormalGeometry& geometry, std::int64_t& now, std::optional<ServerState>& server,
          const std::vector<Handled>& handled)
{
    server = normalAt(kNormal);
    geometry.observe(kNormal, kNormal.marginsAdded(kFrame), true, kArea);
    now = 600;
    geometry.lookAtTheServer();
    for (const Handled& step : handled) {
        now = step.atMs;
        server = step.server;
        switch (step.what) {
        case Handled::Look:
            geometry.lookAtTheServer();
            break;
        case Handled::LeavingTheScreen:
            geometry.leavingTheScreen();
            break;
        case Handled::ByProgram:
            geometry.setByProgram(step.geometry, true, true);
            break;
        case Handled::Normal:
        case Handled::InAState:
            geometry.observe(step.geometry, step.geometry == kFull ? kFull : step.geometry.marginsAdded(kFrame),
                             step.what == Handled::Normal, kArea);
            break;
        }
    }
}

} // namespace

// A program short of the processor handles the window manager's events late
// and far apart, on an X server that holds the window manager's state and
// the window's geometry: each event as it was handled, with the server's
// state then. Qt takes the size from the event and the place from the
// server as it handles it, so what the program sees may be a place of one
// moment with a size of another; how long a geometry stood between two
// events tells nothing. What the program keeps is a geometry the server
// held in the normal state, at one moment, and held again once it had had
// its time.
TEST(NormalGeometry, KeepsOnlyAGeometryTheServerHeldInTheNormalState)
{
    constexpr auto Normal = Handled::Normal;
    constexpr auto InAState = Handled::InAState;
    constexpr auto Look = Handled::Look;
    constexpr auto Leaving = Handled::LeavingTheScreen;
    // The normal size at the maximised window's place: Qt's geometry of a
    // restore's size handled once the window manager has maximised the
    // window again.
    const QRect restoredSizeAtTheMaximisedPlace(kMax.topLeft(), kNormal.size());
    // fluxbox takes the frame's border away as it makes a window full
    // screen, before the state: the window a pixel up and to the left.
    const QRect aPixelOff = kNormal.translated(-1, -1);
    const QRect moved(300, 200, 600, 400);
    const QRect tiled(1, 20, 638, 856);
    const struct Case {
        const char* what;
        std::vector<Handled> handled;
        std::int64_t askedAtMs;
        std::optional<ServerState> serverWhenAsked;
        QRect expected;
    } cases[] = {
        // The restore's state handled before its size (openbox, metacity,
        // mutter), the size once the server holds the next maximise.
        {"a restore's size handled at the place of the next maximise, the state 3 s later",
         {{2000, InAState, kMax, bothAt(kMax)}, {3000, Normal, kMax, normalAt(kMax)},
          {3500, Normal, restoredSizeAtTheMaximisedPlace, bothAt(kMax)}, {6500, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kNormal},
        // The server held it so, in the middle of the window manager's
        // change, as the program handled it; the program was starved from
        // then on.
        {"a restore's size handled as the server held it at the next maximise's place, the state 3 s later",
         {{2000, InAState, kMax, bothAt(kMax)}, {3000, Normal, kMax, normalAt(kMax)},
          {3500, Normal, restoredSizeAtTheMaximisedPlace, normalAt(restoredSizeAtTheMaximisedPlace)},
          {6500, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kNormal},
        {"the same, the window's look falling once the server holds the maximise",
         {{2000, InAState, kMax, bothAt(kMax)}, {3000, Normal, kMax, normalAt(kMax)},
          {3500, Normal, restoredSizeAtTheMaximisedPlace, normalAt(restoredSizeAtTheMaximisedPlace)},
          {4100, Look, QRect(), bothAt(kMax)}, {6500, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kNormal},
        {"full screen, fluxbox's border taken away, handled once the server holds the full screen",
         {{3000, Normal, aPixelOff, bothAt(kFull)}, {6000, Normal, kFull, bothAt(kFull)},
          {6001, InAState, kFull, bothAt(kFull)}},
         9000, bothAt(kFull), kNormal},
        {"full screen, fluxbox's border taken away, handled as the server held it so, the rest 3 s later",
         {{3000, Normal, aPixelOff, normalAt(aPixelOff)}, {6000, Normal, kFull, bothAt(kFull)},
          {6001, InAState, kFull, bothAt(kFull)}},
         9000, bothAt(kFull), kNormal},
        {"full screen, the size handled before the server held the state, the state 3 s later",
         {{3000, Normal, kFull, normalAt(kFull)}, {6000, InAState, kFull, bothAt(kFull)}}, 9000, bothAt(kFull),
         kNormal},
        {"full screen, the size handled before the state, asked 3 s later before the state",
         {{3000, Normal, kFull, normalAt(kFull)}}, 6000, bothAt(kFull), kNormal},
        {"maximised in steps, the height handled once the server held the state, the rest 3 s later",
         {{3000, Normal, kTall, bothAt(kTall)}, {6000, InAState, kTall, bothAt(kMax)},
          {6001, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kNormal},
        {"maximised in steps, the height handled before the state, looked at 2 s later as the state held",
         {{3000, Normal, kTall, normalAt(kTall)}, {5000, Look, QRect(), verticallyAt(kTall)},
          {6000, InAState, kTall, bothAt(kMax)}, {6001, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kNormal},
        // The window manager drops its state as the window leaves the
        // screen: the candidate is settled before.
        {"full screen, the size handled before the state, the program quits 3 s later before it",
         {{3000, Normal, kFull, normalAt(kFull)}, {6000, Leaving, QRect(), bothAt(kFull)}}, 6001, normalAt(kFull),
         kNormal},
        {"full height by hand, looked at 1.9 s later", {{3000, Normal, kTall, normalAt(kTall)},
         {4900, Look, QRect(), normalAt(kTall)}}, 4950, normalAt(kTall), kNormal},
        {"full height by hand, asked 2 s later", {{3000, Normal, kTall, normalAt(kTall)}}, 5000, normalAt(kTall),
         kTall},
        {"full height by hand, looked at 2 s later, maximised 2.5 s later",
         {{3000, Normal, kTall, normalAt(kTall)}, {5000, Look, QRect(), normalAt(kTall)},
          {5500, InAState, kTall, bothAt(kMax)}, {5501, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kTall},
        // Starved: nothing told the program that the size stood.
        {"full height by hand, maximised 2.5 s later before the program looked",
         {{3000, Normal, kTall, normalAt(kTall)}, {5500, InAState, kTall, bothAt(kMax)},
          {5501, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kNormal},
        {"full width by hand, looked at 2 s later, maximised vertically 2.5 s later",
         {{3000, Normal, kWide, normalAt(kWide)}, {5000, Look, QRect(), normalAt(kWide)},
          {5500, InAState, kWide, verticallyAt(QRect(1, 20, 1278, 856))}},
         9000, verticallyAt(QRect(1, 20, 1278, 856)), kWide},
        {"full height by hand, the program quits 3 s later",
         {{3000, Normal, kTall, normalAt(kTall)}, {6000, Leaving, QRect(), normalAt(kTall)}}, 6001, normalAt(kTall),
         kTall},
        {"resized by hand, looked at 0.5 s later, maximised the state first 3 s later",
         {{3000, Normal, kResized, normalAt(kResized)}, {3500, Look, QRect(), normalAt(kResized)},
          {6000, InAState, kResized, bothAt(kMax)}, {6001, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kResized},
        {"resized by hand, the program quits at once", {{3000, Normal, kResized, normalAt(kResized)},
         {3100, Leaving, QRect(), normalAt(kResized)}}, 3101, normalAt(kResized), kResized},
        {"resized by hand, the program quits as the server holds a maximise it has not handled",
         {{3000, Normal, kResized, normalAt(kResized)}, {3100, Leaving, QRect(), bothAt(kMax)}}, 3101, bothAt(kMax),
         kNormal},
        // A move the user made before a full screen, handled once the
        // server held the full screen: its place may be the full screen's,
        // the server cannot tell any more.
        {"moved, then full screen, the move handled once the server held the state, the rest 3 s later",
         {{3000, Normal, moved, bothAt(kFull)}, {6000, Normal, kFull, bothAt(kFull)},
          {6001, InAState, kFull, bothAt(kFull)}},
         9000, bothAt(kFull), kNormal},
        {"moved, looked at, then full screen, the rest 3 s later",
         {{3000, Normal, moved, normalAt(moved)}, {3500, Look, QRect(), normalAt(moved)},
          {6000, Normal, kFull, bothAt(kFull)}, {6001, InAState, kFull, bothAt(kFull)}},
         9000, bothAt(kFull), moved},
        // xfwm4's tiling sets no state: a size like any other.
        {"tiled to the left half without a state", {{3000, Normal, tiled, normalAt(tiled)}}, 6000, normalAt(tiled),
         tiled},
        // A look-again of the program's between a maximise's size and its
        // state: what it gives the window then is no normal geometry.
        {"given by the program while the server holds a maximise, the state handled 3 s later",
         {{3000, Normal, kMax, bothAt(kMax)}, {3001, Handled::ByProgram, kResized, bothAt(kMax)},
          {6000, InAState, kMax, bothAt(kMax)}},
         9000, bothAt(kMax), kNormal},
        {"given by the program, the program quitting within moments as the server holds a maximise",
         {{3000, Handled::ByProgram, kResized, normalAt(kNormal)}, {3100, Leaving, QRect(), bothAt(kMax)}}, 3101,
         bothAt(kMax), kNormal},
        {"given by the program, the program quitting 2 s later as the server holds a maximise",
         {{3000, Handled::ByProgram, kResized, normalAt(kNormal)}, {5000, Leaving, QRect(), bothAt(kMax)}}, 5001,
         bothAt(kMax), kResized},
        {"brought back from maximised, the state first, the size 3 s later",
         {{2000, InAState, kMax, bothAt(kMax)}, {3000, Normal, kMax, normalAt(kMax)},
          {6000, Normal, kNormal, normalAt(kNormal)}},
         9000, normalAt(kNormal), kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t now = 0;
        std::optional<ServerState> server;
        NormalGeometry geometry([&now] { return now; }, [&server] { return server; });
        tell(geometry, now, server, c.handled);
        now = c.askedAtMs;
        server = c.serverWhenAsked;
        EXPECT_EQ(geometry.value(), c.expected);
    }
}

// The window asks the server again once the candidate has had its time:
// kStepMs, or kSettleMs for one sized across the area; not for a candidate
// that has stood, nor for the program's own. A server that cannot tell
// leaves it to the time.
TEST(NormalGeometry, AsksTheServerAgainOnceTheCandidateHasHadItsTime)
{
    std::int64_t now = 0;
    std::optional<ServerState> server;
    NormalGeometry geometry([&now] { return now; }, [&server] { return server; });
    tell(geometry, now, server, {{3000, Handled::Normal, kResized, normalAt(kResized)}});
    EXPECT_EQ(geometry.msUntilNextLook(), NormalGeometry::kStepMs);
    now = 3200;
    EXPECT_EQ(geometry.msUntilNextLook(), NormalGeometry::kStepMs - 200);
    now = 3500;
    geometry.lookAtTheServer();
    EXPECT_EQ(geometry.msUntilNextLook(), std::nullopt);
    now = 4000;
    server = normalAt(kTall);
    geometry.observe(kTall, kTall.marginsAdded(kFrame), true, kArea);
    EXPECT_EQ(geometry.msUntilNextLook(), NormalGeometry::kSettleMs);
    // Found elsewhere when the server was asked: it waits for the window
    // system's next event.
    now = 6000;
    server = bothAt(kMax);
    geometry.lookAtTheServer();
    EXPECT_EQ(geometry.msUntilNextLook(), 0);
    EXPECT_EQ(geometry.value(), kResized);
    geometry.setByProgram(kNormal, true, true);
    server = normalAt(kNormal);
    geometry.setByProgram(kNormal, true, true);
    EXPECT_EQ(geometry.msUntilNextLook(), std::nullopt);
    server = std::nullopt;
    now = 9000;
    geometry.observe(kResized, kResized.marginsAdded(kFrame), true, kArea);
    now = 9000 + NormalGeometry::kStepMs;
    geometry.lookAtTheServer();
    EXPECT_EQ(geometry.msUntilNextLook(), std::nullopt);
    EXPECT_EQ(geometry.value(), kResized);

    // Where there is no server to ask, the window system tells a change
    // whole; the time alone tells a size across the area from the user's.
    NormalGeometry withoutServer([&now] { return now; });
    withoutServer.observe(kResized, kResized.marginsAdded(kFrame), true, kArea);
    EXPECT_FALSE(withoutServer.changeMayBeUnderWay());
    EXPECT_TRUE(withoutServer.geometryHasStood());
    EXPECT_EQ(withoutServer.msUntilNextLook(), std::nullopt);
    withoutServer.observe(kTall, kTall.marginsAdded(kFrame), true, kArea);
    EXPECT_TRUE(withoutServer.changeMayBeUnderWay());
    EXPECT_EQ(withoutServer.msUntilNextLook(), NormalGeometry::kSettleMs);
    now += NormalGeometry::kSettleMs;
    EXPECT_FALSE(withoutServer.changeMayBeUnderWay());
    EXPECT_TRUE(withoutServer.geometryHasStood());
}

// The look the program takes at each turn of its event loop reads the normal
// geometry as far as it has seen the window, and asks the server nothing; it
// differs from the one a save reads only while a change of the window
// manager's is on its way to the program.
TEST(NormalGeometry, ReadAsSeenAsksTheServerNothing)
{
    std::int64_t now = 0;
    std::optional<ServerState> server = normalAt(kNormal);
    int asked = 0;
    NormalGeometry geometry([&now] { return now; }, [&] {
        ++asked;
        return server;
    });
    geometry.observe(kNormal, kNormal.marginsAdded(kFrame), true, kArea);
    now = 600;
    geometry.lookAtTheServer();
    // Made as high as the area by hand: it counts once it has stood, which
    // the window's look at the server finds.
    now = 3000;
    server = normalAt(kTall);
    geometry.observe(kTall, kTall.marginsAdded(kFrame), true, kArea);
    asked = 0;
    now = 4000;
    EXPECT_EQ(geometry.valueAsSeen(), kNormal);
    now = 5000;
    geometry.lookAtTheServer();
    EXPECT_EQ(asked, 1);
    asked = 0;
    now = 6000;
    EXPECT_EQ(geometry.valueAsSeen(), kTall);
    EXPECT_EQ(asked, 0);
    // Resized by hand: seen at once.
    server = normalAt(kResized);
    geometry.observe(kResized, kResized.marginsAdded(kFrame), true, kArea);
    asked = 0;
    EXPECT_EQ(geometry.valueAsSeen(), kResized);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(geometry.value(), kResized);
    EXPECT_EQ(asked, 1);
    // The window manager maximises it: the state is on the server, not yet
    // with the program.
    server = bothAt(kMax);
    EXPECT_EQ(geometry.valueAsSeen(), kResized);
    EXPECT_EQ(geometry.value(), kTall);
    // Once the program has found it, both agree.
    geometry.leavingTheScreen();
    asked = 0;
    EXPECT_EQ(geometry.valueAsSeen(), kTall);
    EXPECT_EQ(geometry.value(), kTall);
    EXPECT_EQ(asked, 0);
}

// Whether the size seen last in the normal state may be a step of a
// maximise still under way, and whether the geometry seen last has stood:
// until then the program leaves the window as the window manager has it.
// Told in each window manager's order, with the server's state as it was
// handled (the window stood at kNormal from 0 on, given by the program
// before it showed), asked at the end.
TEST(NormalGeometry, TellsWhenTheSizeSeenMayBeAStepOfAChangeUnderWay)
{
    // As high as the area, moved by the window manager: its height is the
    // normal one.
    const QRect tallMoved(300, 20, 600, 856);
    // openbox and metacity size the window inside the frame before they
    // move the frame, as they restore it.
    const QRect restoredAtTheMaximisedPlace(kMax.topLeft(), kNormal.size());
    struct Told {
        std::int64_t atMs;
        bool normalState;
        QRect geometry;
        std::optional<ServerState> server;
    };
    const struct Case {
        const char* what;
        std::vector<Told> told;
        std::int64_t askedAtMs;
        std::optional<ServerState> serverWhenAsked;
        bool underWay;
        bool stood;
    } cases[] = {
        {"the window where the program placed it", {}, 1000, normalAt(kNormal), false, true},
        {"resized by hand, just now", {{3000, true, kResized, normalAt(kResized)}}, 3001, normalAt(kResized), false,
         false},
        {"resized by hand, held so 0.5 s", {{3000, true, kResized, normalAt(kResized)}}, 3500, normalAt(kResized),
         false, true},
        {"resized by hand, 0.5 s later as the server holds a maximise", {{3000, true, kResized, normalAt(kResized)}},
         3500, bothAt(kMax), false, false},
        {"the restore's size at the maximised place, the frame moved since",
         {{3000, false, kMax, bothAt(kMax)}, {4000, true, kMax, normalAt(kMax)},
          {4001, true, restoredAtTheMaximisedPlace, normalAt(restoredAtTheMaximisedPlace)}},
         4600, normalAt(kNormal), false, false},
        {"a maximise's size before its state (icewm, xfwm4)", {{3000, true, kMax, normalAt(kMax)}}, 3001,
         normalAt(kMax), true, false},
        {"a maximise's size before its state, the state on the server", {{3000, true, kMax, normalAt(kMax)}}, 3001,
         bothAt(kMax), true, false},
        {"fluxbox's first step, as high as the area", {{3000, true, kTall, normalAt(kTall)}}, 3001, normalAt(kTall),
         true, false},
        {"back in the normal state at the maximised size, the size to come (openbox, mutter)",
         {{3000, false, kMax, bothAt(kMax)}, {4000, true, kMax, normalAt(kMax)}}, 4001, normalAt(kMax), true, false},
        {"back at the normal size, held so 0.5 s",
         {{3000, false, kMax, bothAt(kMax)}, {4000, false, kNormal, bothAt(kNormal)},
          {4001, true, kNormal, normalAt(kNormal)}},
         4501, normalAt(kNormal), false, true},
        {"as high as the area by hand, stood 2 s", {{3000, true, kTall, normalAt(kTall)}}, 5000, normalAt(kTall),
         false, true},
        {"as high as the area by hand, stood 2 s, as the server holds a maximise",
         {{3000, true, kTall, normalAt(kTall)}}, 5000, bothAt(kMax), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t now = 0;
        std::optional<ServerState> server = normalAt(kNormal);
        NormalGeometry geometry([&now] { return now; }, [&server] { return server; });
        geometry.setByProgram(kNormal, true, false);
        geometry.observe(kNormal, kNormal.marginsAdded(kFrame), true, kArea);
        for (const Told& told : c.told) {
            now = told.atMs;
            server = told.server;
            geometry.observe(told.geometry, told.geometry.marginsAdded(kFrame), told.normalState, kArea);
        }
        now = c.askedAtMs;
        server = c.serverWhenAsked;
        EXPECT_EQ(geometry.changeMayBeUnderWay(), c.underWay);
        EXPECT_EQ(geometry.geometryHasStood(), c.stood);
    }

    // A window as high as the area, as the program gave it, moved by the
    // window manager, where no server tells its states: no step of a change.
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
