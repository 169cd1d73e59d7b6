#include "platform/NormalGeometry.h"

namespace platform {

namespace {

bool isNormal(Qt::WindowStates states)
{
    return !(states & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

} // namespace

bool NormalGeometry::candidateCounts() const
{
    return m_candidate.isValid() && (!m_candidateReaches || m_candidateSince.elapsed() >= kSettleMs);
}

void NormalGeometry::observe(const QRect& geometry, const QRect& frame, Qt::WindowStates states, const QRect& available)
{
    if (!isNormal(states) || !geometry.isValid()) {
        // Left the normal state: the candidate was the normal geometry, or
        // the size of this very change.
        if (candidateCounts())
            m_normal = m_candidate;
        m_candidate = QRect();
        return;
    }
    // The same geometry told again (a move event after the resize event of
    // one change) keeps the time it was first seen.
    if (geometry == m_candidate)
        return;
    // One replaced within moments was a step of a change.
    if (candidateCounts() && m_candidateSince.elapsed() >= kStepMs)
        m_normal = m_candidate;
    m_candidate = geometry;
    m_candidateReaches =
        available.isValid() && (frame.width() >= available.width() || frame.height() >= available.height());
    m_candidateSince.start();
}

void NormalGeometry::setByProgram(const QRect& geometry, Qt::WindowStates states)
{
    if (!isNormal(states) || !geometry.isValid())
        return;
    m_normal = geometry;
    m_candidate = QRect();
}

QRect NormalGeometry::value() const
{
    return candidateCounts() ? m_candidate : m_normal;
}

} // namespace platform
