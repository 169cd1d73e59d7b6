/*
 * Runs an action from a QTimer; every setter and reset() go through apply(), so changing the mode
 * or period also restarts the countdown.
 */
#include "platform/system/Timer.h"

#include "platform/system/UnhandledExceptions.h"

#include <QTimer>

namespace platform {

Timer::Timer()
    : m_timer(std::make_unique<QTimer>())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        // Switched off before the action runs, so an action that sets Single again keeps its new
        // mode.
        if (m_mode == Single)
            m_mode = Off;
        if (action)
            guarded(action);
    });
}

Timer::~Timer() = default;

void Timer::setMode(Mode mode)
{
    m_mode = mode;
    apply();
}

void Timer::setPeriod(int milliseconds)
{
    m_period = milliseconds < 0 ? 0 : milliseconds;
    apply();
}

void Timer::reset()
{
    apply();
}

bool Timer::isActive() const
{
    return m_timer->isActive();
}

void Timer::apply()
{
    m_timer->stop();
    if (m_mode == Off)
        return;
    m_timer->setSingleShot(m_mode == Single);
    m_timer->setInterval(m_period);
    m_timer->start();
}

} // namespace platform
