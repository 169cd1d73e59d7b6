#include "platform/windows/NormalGeometry.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

std::int64_t NormalGeometry::steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

NormalGeometry::NormalGeometry(Clock now, ServerStateReader serverState)
    : m_now(std::move(now))
    , m_serverState(std::move(serverState))
{
}

bool NormalGeometry::candidateSizedAcross() const
{
    const bool across = m_candidateReachesAcross && (!m_normal.isValid() || m_candidate.width() != m_normal.width());
    const bool down = m_candidateReachesDown && (!m_normal.isValid() || m_candidate.height() != m_normal.height());
    return across || down;
}

bool NormalGeometry::serverHoldsTheCandidate() const
{
    // Where the server cannot tell (the window not made yet, or gone), the
    // time alone does.
    const std::optional<ServerState> state = m_serverState ? m_serverState() : std::nullopt;
    return !state || (!state->fillsWidth && !state->fillsHeight && state->geometry == m_candidate);
}

bool NormalGeometry::serverHoldsAState() const
{
    const std::optional<ServerState> state = m_serverState ? m_serverState() : std::nullopt;
    return state && (state->fillsWidth || state->fillsHeight);
}

bool NormalGeometry::candidateStood()
{
    if (!m_candidate.isValid())
        return false;
    if (m_candidateByProgram)
        return !m_candidateOfAState;
    if (!m_candidateStood && m_now() - m_candidateSince >= standingMs() && serverHoldsTheCandidate())
        m_candidateStood = true;
    return m_candidateStood;
}

bool NormalGeometry::candidateCounts()
{
    if (!m_candidate.isValid())
        return false;
    if (m_candidateByProgram)
        return !m_candidateOfAState;
    if (m_candidateStood)
        return true;
    // One question to the server: whether it holds the candidate still, and
    // so whether the candidate has stood by now.
    if (!serverHoldsTheCandidate())
        return false;
    m_candidateStood = m_now() - m_candidateSince >= standingMs();
    return m_candidateStood || !candidateSizedAcross();
}

void NormalGeometry::candidateGivesWay(bool toAState)
{
    if (m_candidate.isValid()) {
        // The program's own counts at once, unless the window manager
        // turned it into a state of its own within moments.
        const bool kept = m_candidateByProgram
                              ? !m_candidateOfAState && (m_now() - m_candidateSince >= kStepMs || !toAState)
                              : candidateStood();
        if (kept)
            m_normal = m_candidate;
    }
    dropCandidate();
}

void NormalGeometry::dropCandidate()
{
    m_candidate = QRect();
    m_candidateReachesAcross = false;
    m_candidateReachesDown = false;
    m_candidateStood = false;
    m_candidateOfAState = false;
    m_candidateByProgram = false;
}

bool NormalGeometry::changeMayBeUnderWay()
{
    return m_candidate.isValid() && !m_candidateByProgram && candidateSizedAcross() && !candidateStood();
}

bool NormalGeometry::geometryHasStood()
{
    // Without a server, the window system tells a change whole (a Wayland
    // compositor sends a state with its size), but for a size across the
    // area, which the time alone tells from the user's.
    return !m_candidate.isValid() || m_candidateByProgram || (!m_serverState && !candidateSizedAcross()) ||
           candidateStood();
}

std::optional<std::int64_t> NormalGeometry::msUntilNextLook() const
{
    if (!m_candidate.isValid() || m_candidateByProgram || m_candidateStood ||
        (!m_serverState && !candidateSizedAcross()))
        return std::nullopt;
    return std::max<std::int64_t>(0, standingMs() - (m_now() - m_candidateSince));
}

void NormalGeometry::lookAtTheServer()
{
    candidateStood();
}

void NormalGeometry::observe(const QRect& geometry, const QRect& frame, bool normalState, const QRect& available)
{
    if (!normalState || !geometry.isValid()) {
        // Left the normal state: the candidate was the normal geometry, or
        // a step of this very change.
        candidateGivesWay(!normalState);
        return;
    }
    // The program's own geometry, told back by the window system.
    if (m_candidateByProgram && geometry == m_candidate)
        return;
    if (geometry != m_candidate && m_serverState) {
        // Taken only as the server holds it: otherwise the program is
        // behind the window manager, and the geometry may be one the window
        // never had.
        const std::optional<ServerState> state = m_serverState();
        if (state && (state->fillsWidth || state->fillsHeight || state->geometry != geometry))
            return;
    }
    if (frame.isValid())
        m_borders = QMargins(std::max(m_borders.left(), geometry.left() - frame.left()),
                             std::max(m_borders.top(), geometry.top() - frame.top()),
                             std::max(m_borders.right(), frame.right() - geometry.right()),
                             std::max(m_borders.bottom(), frame.bottom() - geometry.bottom()));
    const QRect framed = geometry.marginsAdded(m_borders);
    const bool across = available.isValid() && std::max(frame.width(), framed.width()) >= available.width();
    const bool down = available.isValid() && std::max(frame.height(), framed.height()) >= available.height();
    // The same geometry told again (a move event after the resize event of
    // one change) keeps the time it was first seen. It may be found to reach
    // across the area now (its frame known by then, the area smaller), and
    // once found to, it does: a frame read in the middle of a window
    // manager's change may lack borders the window has.
    if (geometry != m_candidate) {
        candidateGivesWay(false);
        m_candidate = geometry;
        m_candidateSince = m_now();
    } else if ((!across || m_candidateReachesAcross) && (!down || m_candidateReachesDown)) {
        return;
    }
    m_candidateReachesAcross = m_candidateReachesAcross || across;
    m_candidateReachesDown = m_candidateReachesDown || down;
    // Found to be sized across the area later, it stands for the longer time.
    if (candidateSizedAcross() && m_now() - m_candidateSince < kSettleMs)
        m_candidateStood = false;
}

void NormalGeometry::setByProgram(const QRect& geometry, bool normalState, bool onScreen)
{
    if (!normalState || !geometry.isValid())
        return;
    if (!onScreen) {
        setNormal(geometry);
        return;
    }
    if (serverHoldsAState())
        return;
    candidateGivesWay(false);
    m_candidate = geometry;
    m_candidateSince = m_now();
    m_candidateByProgram = true;
}

void NormalGeometry::setNormal(const QRect& geometry)
{
    m_normal = geometry;
    dropCandidate();
}

void NormalGeometry::leavingTheScreen()
{
    if (m_candidateByProgram) {
        if (m_candidate.isValid() && m_now() - m_candidateSince < kStepMs && serverHoldsAState())
            m_candidateOfAState = true;
        return;
    }
    // Settled as the server has the window now: once the window is gone,
    // the window manager may let go of its state, and the server would hold
    // a maximise's size as a normal one.
    if (!m_serverState)
        return;
    if (candidateCounts())
        m_normal = m_candidate;
    dropCandidate();
}

QRect NormalGeometry::value()
{
    return candidateCounts() ? m_candidate : m_normal;
}

QRect NormalGeometry::valueAsSeen() const
{
    if (!m_candidate.isValid())
        return m_normal;
    if (m_candidateByProgram)
        return m_candidateOfAState ? m_normal : m_candidate;
    const bool stood = m_candidateStood || (!m_serverState && m_now() - m_candidateSince >= kSettleMs);
    return stood || !candidateSizedAcross() ? m_candidate : m_normal;
}

} // namespace platform
