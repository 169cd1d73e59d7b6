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
// Whether one that reaches across is a maximise's own, or a step of one, is
// the window manager's to say. Where the window system is an X server, the
// program asks it, and takes nothing for the normal geometry but what the
// server held for the window in the normal state at one moment: a program
// short of the processor handles the window manager's events late and far
// apart, so neither how long a geometry stood between them nor the geometry
// Qt reports says it. Qt takes the size of a window from the event that
// changed it and its place from the server as it handles that event: a
// program behind the window manager is told a place of one moment with a
// size of another (a restore's size at the place of the maximise that
// followed it; the size from before a full screen at the place fluxbox gave
// the window on its way there, a pixel off, as it took its border away).
// So:
//  - a geometry seen in the normal state becomes the candidate only where
//    the server, asked at once, holds the window there in its normal state
//    (states and geometry read as one moment); otherwise the program is
//    behind the server, and what it saw is passed over;
//  - the candidate has stood once the server, asked again at least kStepMs
//    later (kSettleMs for one sized across the area), still holds the
//    window there in its normal state: the window asks it then
//    (msUntilNextLook, lookAtTheServer), and so do the candidate's giving
//    way, a read of the value and the window's leaving the screen. A window
//    manager's step stands for milliseconds, and a maximise's size before
//    its state (icewm, xfwm4) is gone into the state by then;
//  - when the candidate gives way, to a later geometry or to another state,
//    it becomes the normal geometry if it has stood;
//  - asked for while the window is in its normal state, the candidate is
//    the normal geometry if it has stood, or if it is not sized across the
//    area and the server holds the window there still (a quit right after
//    the user sized the window).
// A candidate as wide or as high as the area that keeps the normal size
// across it was moved, not sized: it stands as any other.
// Where no server state can be read (Wayland, where the state comes with
// the size anyway; offscreen), what the program sees is all there is, and
// a candidate has stood once it was seen kStepMs (kSettleMs) ago.
// A window the user made by hand as high or as wide as the available area
// keeps that size once it has stood for kSettleMs; closed sooner, it keeps
// the geometry it had before, and so it does maximised or made full screen
// sooner.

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
// the normal state may be a step of a maximise still to come
// (changeMayBeUnderWay), the program leaves the window as the window manager
// has it; and so it does, as the window comes back from a state of the
// window manager's, until the geometry seen has stood (geometryHasStood):
// openbox and metacity size a restored window inside its frame before they
// move the frame.
class NormalGeometry {
public:
    // Far longer than a program that gets the processor takes from a
    // maximise's size to its state (they are sent together; between them the
    // program draws the new size at most once), short beside the time a
    // person takes to close a window they have just sized: the time a size
    // that reaches across the area stands before it counts as the user's.
    static constexpr int kSettleMs = 2000;
    // Longer than a window manager takes between two steps of one change
    // (sent together), shorter than a person takes from a size they chose to
    // the next change: the time any other geometry stands before it counts.
    static constexpr int kStepMs = 500;

    // Milliseconds on a clock that only goes forward.
    using Clock = std::function<std::int64_t()>;
    // The time on the system's monotonic clock.
    static std::int64_t steadyNow();

    // One moment of the window system's state of the window: the axes
    // across which the window manager makes the window as large as the
    // area (maximised on that axis; full screen, both), and where the
    // window stands then (without its frame).
    struct ServerState {
        bool fillsWidth = false;
        bool fillsHeight = false;
        QRect geometry;
    };
    // Asks the window system for it now; none where it cannot tell now (the
    // window not made yet, or gone). Given only where the window system can
    // be asked (an X server).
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
    // window manager's change still under way: it is sized across the area
    // and has not stood (the size of a maximise whose state is still to
    // come, a step of a change in steps, a restore whose size is still to
    // come). Asks the server once the candidate's time is up.
    bool changeMayBeUnderWay();
    // Whether the geometry seen last in the normal state has stood (the
    // program's own, at once; none seen, too): until then it may be a step
    // of the window manager's change that the server holds for moments.
    // Asks the server once the candidate's time is up.
    bool geometryHasStood();
    // When the candidate's time is up and the server is to be asked whether
    // it still stands (lookAtTheServer), in ms from now; none when nothing
    // waits for it. Where there is no server to ask, the time alone tells.
    std::optional<std::int64_t> msUntilNextLook() const;
    // Asks the server whether the window still stands at the candidate, in
    // its normal state: once the candidate has stood for its time there, it
    // counts.
    void lookAtTheServer();
    // The window is about to leave the screen (hidden, closed, the program
    // quits): the window manager may drop its state once the window is
    // gone, so the candidate is settled now, as the server has the window.
    void leavingTheScreen();
    // The geometry of the normal state (asking the server); invalid when
    // none was seen.
    QRect value();
    // The same as far as the program has seen, without asking the server:
    // the candidate where it has stood or does not reach across the area.
    // It differs from value() only while a change of the window manager's
    // is on its way to the program (a look at each turn of the event loop
    // costs no request: on a remote display, a request is a round trip over
    // the network).
    QRect valueAsSeen() const;

private:
    // Whether the candidate's frame reaches across the area on an axis where
    // its size is not the normal one's: a maximise's size, or a step of it.
    bool candidateSizedAcross() const;
    // How long a candidate stands before it counts.
    std::int64_t standingMs() const { return candidateSizedAcross() ? kSettleMs : kStepMs; }
    // Whether the server holds the window at the candidate in its normal
    // state now (true where no server state can be read: the time alone
    // tells).
    bool serverHoldsTheCandidate() const;
    // Whether the server holds a state of the window manager's that fills
    // an axis.
    bool serverHoldsAState() const;
    // Whether the candidate has stood by now (asking the server when it has
    // not yet been found to).
    bool candidateStood();
    // Whether the candidate is the normal geometry by now: it has stood, or
    // it is not sized across the area and the server holds it still.
    bool candidateCounts();
    // The candidate gives way, to another geometry or to a state of the
    // window manager's: kept as the normal geometry when it has stood (the
    // program's own: unless the window manager turned it into a state).
    void candidateGivesWay(bool toAState);
    void dropCandidate();

    Clock m_now;
    ServerStateReader m_serverState;
    QRect m_normal;
    // The geometry seen last in the normal state, whether its frame reached
    // across the available area (across its width, down its height), since
    // when it stands (the server held it then), and whether it has stood
    // for its time.
    QRect m_candidate;
    bool m_candidateReachesAcross = false;
    bool m_candidateReachesDown = false;
    std::int64_t m_candidateSince = 0;
    bool m_candidateStood = false;
    // The candidate is a geometry the program gave the window on the screen,
    // and the window manager was found to have turned it into a state of
    // its own within moments.
    bool m_candidateByProgram = false;
    bool m_candidateOfAState = false;
    // The widest borders of the frame seen on each side.
    QMargins m_borders;
};

} // namespace platform
