#pragma once

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <functional>

namespace platform {

// The place and size a top-level window has in its normal state (neither
// maximised, on both axes or on one, tiled by a Wayland compositor, full
// screen nor minimised), as the program saw them: what a window closed
// maximised keeps for the next start, where a restore brings it back. A
// tiling window manager that sets no state (xfwm4) gives a size like any
// other.
//
// The state and the size of a maximise reach the program in the order the
// window manager sends them. Most (openbox, metacity, mutter, Wayland
// compositors) give the new state first: the size seen last in the normal
// state is a normal size. Others give the maximised size first and the
// state after it, a few milliseconds later (xfwm4, icewm), or in steps
// (fluxbox: the height, the state of one axis, the width, the state of
// both): those sizes arrive while the window is still in its normal state.
// So the size seen last in the normal state is held as a candidate until it
// is clear. It is the normal size unless it may be a maximise's own, that is
// unless its frame reaches across the available area of its screen (the
// screen less its panels) in either direction; one that does counts only
// once it has stood for kSettleMs. Its frame is the window manager's
// borders as far as they were ever seen around the window: a frame read in
// the middle of a change may lack borders the window has (fluxbox draws a
// maximised window without them), and on a busy machine the next step of
// that change can come long after. So:
//  - when the candidate gives way, to a later size or to another state, it
//    becomes the normal size if it counts and has stood for kStepMs: one
//    that gave way within moments was a step of a change (the first size of
//    a maximise whose state follows);
//  - asked for while the window is in its normal state, the candidate is
//    the normal size if it counts.
// A window the user made by hand as high or as wide as the available area
// keeps that size once it has stood for kSettleMs; closed or maximised
// sooner, it keeps the size it had before.
//
// A place and size the program gives the window itself are its own, never a
// maximise's: they count at once.
class NormalGeometry {
public:
    // Far longer than the program takes from a maximise's size to its state
    // (they are sent together; between them the program draws the new size
    // at most once), short beside the time a person takes to close a window
    // they have just sized.
    static constexpr int kSettleMs = 2000;
    // Longer than the program takes between two steps of one change of the
    // window manager's (sent together, handled in one or two batches of
    // events), shorter than a person takes from a size they chose to the
    // next change.
    static constexpr int kStepMs = 500;

    // Milliseconds on a clock that only goes forward.
    using Clock = std::function<std::int64_t()>;
    // The time on the system's monotonic clock.
    static std::int64_t steadyNow();

    explicit NormalGeometry(Clock now = steadyNow);

    // The window's geometry and state as they stand now (the geometry
    // without the frame, the frame around it, whether the window is in its
    // normal state, the available area of its screen), after the window
    // system changed any of them.
    void observe(const QRect& geometry, const QRect& frame, bool normalState, const QRect& available);
    // A geometry the program gave the window itself, in the given state.
    void setByProgram(const QRect& geometry, bool normalState);
    // The geometry of the normal state; invalid when none was seen.
    QRect value() const;

private:
    // Whether the candidate is the normal geometry by now.
    bool candidateCounts() const;
    // The candidate gives way: kept as the normal geometry when it counts
    // and was no step of a change.
    void candidateGivesWay();

    Clock m_now;
    QRect m_normal;
    // The geometry seen last in the normal state, whether its frame reached
    // across the available area, and since when it stands.
    QRect m_candidate;
    bool m_candidateReaches = false;
    std::int64_t m_candidateSince = 0;
    // The widest borders of the frame seen on each side.
    QMargins m_borders;
};

} // namespace platform
