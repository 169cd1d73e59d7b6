#pragma once

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>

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
// screen less its panels) in either direction. Its frame is the window
// manager's borders as far as they were ever seen around the window: a
// frame read in the middle of a change may lack borders the window has
// (fluxbox draws a maximised window without them), and on a busy machine
// the next step of that change can come long after.
//
// Whether one that reaches across is a maximise's own is the window
// manager's to say: where the window system is an X server, the state it
// holds for the window is read from the server when such a size is seen,
// when it would be taken as the normal one and before the window leaves the
// screen (the window manager may drop its state once the window is gone).
// A program short of the processor handles the window manager's events late
// and far apart, so how long a size stood between them says nothing; the
// server's state does. A size that reaches across an axis that the window
// manager holds the window maximised on (or full screen) then is that
// state's size, or a step of it: never the normal one. Otherwise (the
// server holds the normal state, or a state that fills another axis; no
// server state can be read, as on Wayland, where the state comes with the
// size anyway) it counts once it has stood for kSettleMs. So:
//  - when the candidate gives way, to a later size or to another state, it
//    becomes the normal size if it counts and has stood for kStepMs: one
//    that gave way within moments was a step of a change (the first size of
//    a maximise whose state follows);
//  - asked for while the window is in its normal state, the candidate is
//    the normal size if it counts.
// A window the user made by hand as high or as wide as the available area
// keeps that size once it has stood for kSettleMs; closed sooner, it keeps
// the size it had before, and so it does maximised across that axis or made
// full screen then, where the server tells the state (the size comes back
// with the normal state).
//
// A program behind the window manager may also be told a geometry the
// window never had: Qt takes the size of a window from the event that
// changed it, and its place from the server as it handles that event. Such
// an event handled once the window manager has the window full screen or
// maximised gives the size from before at the place of the new state
// (fluxbox raises a window it makes full screen, which is such an event,
// before it moves it). Where the server holds such a state and the window
// stands at the place seen, with another size, the geometry seen is no
// normal one and is passed over.
//
// A place and size the program gives the window itself are its own, never a
// maximise's: they count at once, while the window manager holds the window
// in its normal state. Given while the server holds a state of the window
// manager's, they are no normal geometry (the window manager keeps the size
// of its state); turned by the window manager into such a state within
// moments (kStepMs), they were given in the middle of its change, which the
// server could not tell yet, and do not count either. A geometry given
// before the window is on the screen is the normal one, whatever state the
// window manager shows the window in.
//
// The window manager's change of a window may come in several events: its
// size and its state in either order, or steps. While the size seen last in
// the normal state may be such a step (changeMayBeUnderWay), the program
// leaves the window as the window manager has it.
class NormalGeometry {
public:
    // Far longer than a program that gets the processor takes from a
    // maximise's size to its state (they are sent together; between them the
    // program draws the new size at most once), short beside the time a
    // person takes to close a window they have just sized. It decides only
    // where the server's state does not (see above): a starved program can
    // take longer.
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

    // The window manager's state of the window as the window system holds
    // it when asked: the axes across which it makes the window as large as
    // the area (maximised on that axis; full screen, both).
    struct ServerState {
        bool fillsWidth = false;
        bool fillsHeight = false;
        // Where the window stands on the server now (without its frame),
        // told where the state fills an axis.
        std::optional<QRect> geometry;
    };
    // Asks the window system for it now; none where it cannot tell.
    using ServerStateReader = std::function<std::optional<ServerState>()>;

    explicit NormalGeometry(Clock now = steadyNow, ServerStateReader serverState = {});

    // The window's geometry and state as they stand now (the geometry
    // without the frame, the frame around it, whether the window is in its
    // normal state, the available area of its screen), after the window
    // system changed any of them.
    void observe(const QRect& geometry, const QRect& frame, bool normalState, const QRect& available);
    // A geometry the program gave the window itself, in the given state (as
    // the program holds it), on the screen or before the window is shown.
    void setByProgram(const QRect& geometry, bool normalState, bool onScreen);
    // The geometry the window will have in its normal state, as the program
    // places it while the window manager holds another state.
    void setNormal(const QRect& geometry);
    // Whether the size seen last in the normal state may be a step of a
    // window manager's change still under way: its frame reaches across the
    // available area on an axis where its size is not the normal one's, and
    // it does not count as the normal one (the size of a maximise whose
    // state is still to come, a step of a change in steps, a restore whose
    // size is still to come).
    bool changeMayBeUnderWay() const;
    // How long until such a size counts as the normal one where the server
    // does not hold a state of which it is the size (ms; 0 for any other).
    std::int64_t msUntilItCounts() const;
    // The window is about to leave the screen (hidden, closed, the program
    // quits): the window manager may drop its state once the window is
    // gone, so the server is asked about the candidate now.
    void leavingTheScreen();
    // The geometry of the normal state; invalid when none was seen.
    QRect value() const;
    // The same as far as the program has seen, without asking the server:
    // a size across the area that has stood counts unless the server was
    // found to hold a state of which it is the size. It differs from value()
    // only while a change of state is on its way to the program (a look at
    // each turn of the event loop costs no request: on a remote display, a
    // request is a round trip over the network).
    QRect valueAsSeen() const;

private:
    bool candidateReaches() const { return m_candidateReachesAcross || m_candidateReachesDown; }
    // Whether a geometry seen in the normal state is one the window never
    // had (see observe).
    bool mixesThenAndNow(const QRect& geometry) const;
    // Whether the window manager holds the window in a state of which the
    // candidate is the size, as the server tells now (see above).
    bool candidateIsTheServerStatesOwn() const;
    // Asks the server about the candidate now, and keeps the answer when it
    // is the size of a state.
    void askServerAboutTheCandidate();
    // Whether the server holds a state of the window manager's that fills
    // an axis.
    bool serverHoldsAState() const;
    // Whether the candidate is the normal geometry by now (asking the
    // server, or as far as the program has seen).
    bool candidateCounts(bool askServer = true) const;
    // The candidate gives way, to another geometry or to a state of the
    // window manager's: kept as the normal geometry when it counts and was
    // no step of a change.
    void candidateGivesWay(bool toAState);
    void dropCandidate();

    Clock m_now;
    ServerStateReader m_serverState;
    QRect m_normal;
    // The geometry seen last in the normal state, whether its frame reached
    // across the available area (across its width, down its height), and
    // since when it stands; whether it was found to be the size of a state
    // the server held (once found, it is: the window manager may drop its
    // state as the window leaves the screen).
    QRect m_candidate;
    bool m_candidateReachesAcross = false;
    bool m_candidateReachesDown = false;
    std::int64_t m_candidateSince = 0;
    bool m_candidateOfAState = false;
    // The candidate is a geometry the program gave the window on the screen.
    bool m_candidateByProgram = false;
    // The widest borders of the frame seen on each side.
    QMargins m_borders;
};

} // namespace platform
