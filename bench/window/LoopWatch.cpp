/*
 * Counts paint, move and resize events through a filter on the whole application, and at the end
 * of each loop pass queues a time mark if the paint count has grown. The main thread adds the
 * marks; another thread takes them with nextPaintedPass, which waits on the condition variable
 * while the queue is empty. The same mutex guards the log of passes, moves and resizes, which is
 * written only between startLog and stopLog.
 */
#include "LoopWatch.h"

#include "Clocks.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

namespace windowbench {

LoopWatch::LoopWatch(QWidget* window)
    : m_window(window)
{
    qApp->installEventFilter(this);
    // Emitted at the end of each pass, before the loop waits for more.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { passEnds(); });
}

LoopWatch::~LoopWatch() { qApp->removeEventFilter(this); }

bool LoopWatch::eventFilter(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        ++m_paints;
        break;
    case QEvent::Move:
        // The filter sees the events of child widgets too, so only those of the top-level window
        // itself count.
        if (receiver == m_window) {
            ++m_moves;
            if (m_logging)
                log(Entry::Moved, nowMs());
        }
        break;
    case QEvent::Resize:
        if (receiver == m_window) {
            ++m_resizes;
            if (m_logging)
                log(Entry::Resized, nowMs());
        }
        break;
    default:
        break;
    }
    return false;
}

void LoopWatch::passEnds()
{
    const long paints = m_paints.load();
    // With 12 paints at the last pass and 15 now, this pass gets one mark, not three.
    const bool painted = paints != m_paintsAtLastPass;
    m_paintsAtLastPass = paints;
    const double at = nowMs();
    if (m_logging)
        log(painted ? Entry::PaintedPass : Entry::Pass, at);
    if (painted) {
        {
            std::lock_guard lock(m_mutex);
            m_paintedPasses.push_back(at);
        }
        m_passed.notify_one();
    }
}

std::optional<double> LoopWatch::nextPaintedPass(double timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (m_paintedPasses.empty())
        m_passed.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs));
    if (m_paintedPasses.empty())
        return std::nullopt;
    // The oldest mark goes first, so those of earlier frames come before a new one unless
    // forgetPaintedPasses has cleared them.
    const double at = m_paintedPasses.front();
    m_paintedPasses.pop_front();
    return at;
}

void LoopWatch::forgetPaintedPasses()
{
    std::lock_guard lock(m_mutex);
    m_paintedPasses.clear();
}

void LoopWatch::log(Entry::Kind kind, double at)
{
    std::lock_guard lock(m_mutex);
    m_log.push_back({kind, at});
}

void LoopWatch::startLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_logging = true;
}

std::vector<LoopWatch::Entry> LoopWatch::stopLog()
{
    std::lock_guard lock(m_mutex);
    m_logging = false;
    return std::move(m_log);
}

} // namespace windowbench
