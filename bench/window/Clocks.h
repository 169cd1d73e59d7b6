#pragma once

// The two clocks of the window benchmark: the wall clock (steady, in
// milliseconds) and the CPU time the scheduler gave the measured process,
// every thread of it (also those that have ended), less the threads of the
// benchmark itself (its driver and its HTTP server).
#include <pthread.h>
#include <time.h>

#include <chrono>
#include <mutex>
#include <vector>

namespace windowbench {

inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double clockMs(clockid_t clock)
{
    timespec time {};
    ::clock_gettime(clock, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// The CPU clock of one thread of this process.
inline clockid_t threadClock(pthread_t thread)
{
    clockid_t clock {};
    if (::pthread_getcpuclockid(thread, &clock) != 0)
        return CLOCK_THREAD_CPUTIME_ID;
    return clock;
}

class CpuClock {
public:
    // The thread's time is not the measured program's. The thread must run
    // until the last reading.
    void exclude(pthread_t thread)
    {
        std::lock_guard lock(m_mutex);
        m_excluded.push_back(threadClock(thread));
    }

    double programMs() const
    {
        std::lock_guard lock(m_mutex);
        double ms = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        for (clockid_t clock : m_excluded)
            ms -= clockMs(clock);
        return ms;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<clockid_t> m_excluded;
};

} // namespace windowbench
