#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <Qt>

namespace platform {

// The place and size a top-level window has in its normal state (neither
// maximised, full screen nor minimised), as the program saw them: what a
// window closed maximised keeps for the next start, where a restore brings
// it back.
//
// The state and the size of a maximise reach the program in the order the
// window manager sends them. Most (openbox, metacity, mutter, Wayland
// compositors) give the new state first: the size seen last in the normal
// state is a normal size. Others give the maximised size first and the
// state after it, a few milliseconds later (xfwm4, icewm), or in steps
// (fluxbox: the height, then the width, then the state): those sizes
// arrive while the window is still in its normal state. So the size seen
// last in the normal state is held as a candidate until it is clear. It is
// the normal size unless it may be a maximise's own, that is unless its
// frame reaches across the available area of its screen (the screen less
// its panels) in either direction; one that does counts only once it has
// stood for kSettleMs. So:
//  - when the window leaves its normal state, the candidate becomes the
//    normal size if it counts, and is dropped otherwise (it was the
//    maximise's own);
//  - a later size replaces it; it becomes the normal size first if it
//    counts and has stood for kStepMs (the steps of one change follow
//    each other at once);
//  - asked for while the window is in its normal state, the candidate is
//    the normal size if it counts.
// A window the user made by hand as high or as wide as the available area
// keeps that size once it has stood for kSettleMs; closed sooner, it keeps
// the size it had before.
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

    // The window's geometry and state as they stand now (the geometry
    // without the frame, the frame around it, the available area of its
    // screen), after the window system changed either.
    void observe(const QRect& geometry, const QRect& frame, Qt::WindowStates states, const QRect& available);
    // A geometry the program gave the window itself, in the given state.
    void setByProgram(const QRect& geometry, Qt::WindowStates states);
    // The geometry of the normal state; invalid when none was seen.
    QRect value() const;

private:
    // Whether the candidate is the normal geometry by now.
    bool candidateCounts() const;

    QRect m_normal;
    // The geometry seen last in the normal state, whether its frame reached
    // across the available area, and since when it stands.
    QRect m_candidate;
    bool m_candidateReaches = false;
    QElapsedTimer m_candidateSince;
};

} // namespace platform
