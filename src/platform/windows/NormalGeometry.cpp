#include "platform/windows/NormalGeometry.h"

#include <algorithm>
#include <cstdlib>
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

bool NormalGeometry::candidateIsTheServerStatesOwn() const
{
    if (m_candidateOfAState)
        return true;
    const std::optional<ServerState> state = m_serverState ? m_serverState() : std::nullopt;
    return state && ((state->fillsWidth && m_candidateReachesAcross) || (state->fillsHeight && m_candidateReachesDown));
}

void NormalGeometry::askServerAboutTheCandidate()
{
    if (m_candidate.isValid() && candidateReaches() && candidateIsTheServerStatesOwn())
        m_candidateOfAState = true;
}

bool NormalGeometry::mixesThenAndNow(const QRect& geometry) const
{
    // A geometry that keeps the candidate's place is no move, and only a
    // move can be read from the server later than its size.
    if (!m_serverState || (m_candidate.isValid() && geometry.topLeft() == m_candidate.topLeft()))
        return false;
    const std::optional<ServerState> state = m_serverState();
    if (!state || !(state->fillsWidth || state->fillsHeight) || !state->geometry)
        return false;
    const QPoint offset = geometry.topLeft() - state->geometry->topLeft();
    // Within a pixel: the server's pixels are scaled to Qt's.
    return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1 && geometry.size() != state->geometry->size();
}

bool NormalGeometry::serverHoldsAState() const
{
    const std::optional<ServerState> state = m_serverState ? m_serverState() : std::nullopt;
    return state && (state->fillsWidth || state->fillsHeight);
}

bool NormalGeometry::candidateCounts(bool askServer) const
{
    if (!m_candidate.isValid())
        return false;
    if (m_candidateByProgram)
        return !m_candidateOfAState;
    if (!candidateReaches())
        return true;
    // The server is asked only about a size that would count by its time.
    return m_now() - m_candidateSince >= kSettleMs &&
           !(askServer ? candidateIsTheServerStatesOwn() : m_candidateOfAState);
}

void NormalGeometry::candidateGivesWay(bool toAState)
{
    if (m_candidate.isValid()) {
        const bool stood = m_now() - m_candidateSince >= kStepMs;
        // The program's own counts at once, unless the window manager
        // turned it into a state of its own within moments.
        const bool kept = m_candidateByProgram ? !m_candidateOfAState && (stood || !toAState) : stood && candidateCounts();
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
    m_candidateOfAState = false;
    m_candidateByProgram = false;
}

bool NormalGeometry::changeMayBeUnderWay() const
{
    if (!m_candidate.isValid() || m_candidateByProgram || !candidateReaches())
        return false;
    // A window as wide or as high as the area that keeps the normal size
    // across it was moved, not sized, by the window manager.
    const bool sizedAcross = m_candidateReachesAcross && (!m_normal.isValid() || m_candidate.width() != m_normal.width());
    const bool sizedDown = m_candidateReachesDown && (!m_normal.isValid() || m_candidate.height() != m_normal.height());
    return (sizedAcross || sizedDown) && !candidateCounts();
}

std::int64_t NormalGeometry::msUntilItCounts() const
{
    if (!m_candidate.isValid() || m_candidateByProgram || !candidateReaches())
        return 0;
    return std::max<std::int64_t>(0, kSettleMs - (m_now() - m_candidateSince));
}

void NormalGeometry::observe(const QRect& geometry, const QRect& frame, bool normalState, const QRect& available)
{
    if (!normalState || !geometry.isValid()) {
        // Left the normal state: the candidate was the normal geometry, or
        // a step of this very change.
        candidateGivesWay(!normalState);
        return;
    }
    if (geometry != m_candidate && mixesThenAndNow(geometry))
        return;
    if (frame.isValid())
        m_borders = QMargins(std::max(m_borders.left(), geometry.left() - frame.left()),
                             std::max(m_borders.top(), geometry.top() - frame.top()),
                             std::max(m_borders.right(), frame.right() - geometry.right()),
                             std::max(m_borders.bottom(), frame.bottom() - geometry.bottom()));
    // The program's own geometry, told back by the window system.
    if (m_candidateByProgram && geometry == m_candidate)
        return;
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
    // Seen while the window manager already holds its state: the program is
    // behind it.
    askServerAboutTheCandidate();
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
    if (!m_candidateByProgram) {
        askServerAboutTheCandidate();
        return;
    }
    if (m_candidate.isValid() && m_now() - m_candidateSince < kStepMs && serverHoldsAState())
        m_candidateOfAState = true;
}

QRect NormalGeometry::value() const
{
    return candidateCounts() ? m_candidate : m_normal;
}

QRect NormalGeometry::valueAsSeen() const
{
    return candidateCounts(false) ? m_candidate : m_normal;
}

} // namespace platform
