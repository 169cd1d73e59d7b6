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

bool NormalGeometry::candidateCounts() const
{
    if (!m_candidate.isValid())
        return false;
    if (!candidateReaches())
        return true;
    // The server is asked only about a size that would count by its time.
    return m_now() - m_candidateSince >= kSettleMs && !candidateIsTheServerStatesOwn();
}

void NormalGeometry::candidateGivesWay()
{
    if (m_candidate.isValid() && m_now() - m_candidateSince >= kStepMs && candidateCounts())
        m_normal = m_candidate;
    m_candidate = QRect();
    m_candidateReachesAcross = false;
    m_candidateReachesDown = false;
    m_candidateOfAState = false;
}

void NormalGeometry::observe(const QRect& geometry, const QRect& frame, bool normalState, const QRect& available)
{
    if (!normalState || !geometry.isValid()) {
        // Left the normal state: the candidate was the normal geometry, or
        // a step of this very change.
        candidateGivesWay();
        return;
    }
    if (geometry != m_candidate && mixesThenAndNow(geometry))
        return;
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
        candidateGivesWay();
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

void NormalGeometry::setByProgram(const QRect& geometry, bool normalState)
{
    if (!normalState || !geometry.isValid())
        return;
    m_normal = geometry;
    m_candidate = QRect();
    m_candidateReachesAcross = false;
    m_candidateReachesDown = false;
    m_candidateOfAState = false;
}

void NormalGeometry::leavingTheScreen()
{
    askServerAboutTheCandidate();
}

QRect NormalGeometry::value() const
{
    return candidateCounts() ? m_candidate : m_normal;
}

} // namespace platform
