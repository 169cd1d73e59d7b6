// The place and size a window keeps for its normal state, told the window
// system's changes in the orders the window managers send them, on a clock
// of the test's.
#include "TestSupport.h"

#include "platform/windows/NormalGeometry.h"

#include <gtest/gtest.h>

#include <QMargins>
#include <QRect>

#include <cstdint>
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
    enum State { Normal, Maximised, ByProgram } state = Normal;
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
            if (told.state == Told::ByProgram)
                geometry.setByProgram(told.geometry, true);
            else
                geometry.observe(told.geometry, framed(told), told.state == Normal, kArea);
        }
        now = c.askedAtMs;
        EXPECT_EQ(geometry.value(), c.expected);
    }
}
