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

NormalGeometry::NormalGeometry(Clock now)
    : m_now(std::move(now))
{
}

bool NormalGeometry::candidateCounts() const
{
    return m_candidate.isValid() && (!m_candidateReaches || m_now() - m_candidateSince >= kSettleMs);
}

void NormalGeometry::candidateGivesWay()
{
    if (candidateCounts() && m_now() - m_candidateSince >= kStepMs)
        m_normal = m_candidate;
    m_candidate = QRect();
    m_candidateReaches = false;
}

void NormalGeometry::observe(const QRect& geometry, const QRect& frame, bool normalState, const QRect& available)
{
    if (!normalState || !geometry.isValid()) {
        // Left the normal state: the candidate was the normal geometry, or
        // a step of this very change.
        candidateGivesWay();
        return;
    }
    if (frame.isValid())
        m_borders = QMargins(std::max(m_borders.left(), geometry.left() - frame.left()),
                             std::max(m_borders.top(), geometry.top() - frame.top()),
                             std::max(m_borders.right(), frame.right() - geometry.right()),
                             std::max(m_borders.bottom(), frame.bottom() - geometry.bottom()));
    const QRect framed = geometry.marginsAdded(m_borders);
    const bool reaches = available.isValid() && (std::max(frame.width(), framed.width()) >= available.width() ||
                                                 std::max(frame.height(), framed.height()) >= available.height());
    // The same geometry told again (a move event after the resize event of
    // one change) keeps the time it was first seen. It may be found to reach
    // across the area now (its frame known by then, the area smaller), and
    // once found to, it does: a frame read in the middle of a window
    // manager's change may lack borders the window has.
    if (geometry == m_candidate) {
        m_candidateReaches = m_candidateReaches || reaches;
        return;
    }
    candidateGivesWay();
    m_candidate = geometry;
    m_candidateReaches = reaches;
    m_candidateSince = m_now();
}

void NormalGeometry::setByProgram(const QRect& geometry, bool normalState)
{
    if (!normalState || !geometry.isValid())
        return;
    m_normal = geometry;
    m_candidate = QRect();
    m_candidateReaches = false;
}

QRect NormalGeometry::value() const
{
    return candidateCounts() ? m_candidate : m_normal;
}

} // namespace platform
