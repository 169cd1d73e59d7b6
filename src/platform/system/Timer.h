#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace platform {

// A timer whose action runs on the main event loop.
class Timer {
public:
    enum Mode { Off = 0, Single = 1, Multiple = 2 };

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> action;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    int period() const { return m_period; }
    void setPeriod(int milliseconds);
    // Starts the period again from now (when the timer is on).
    void reset();
    bool isActive() const;

private:
    void apply();

    std::unique_ptr<QTimer> m_timer;
    Mode m_mode { Off };
    int m_period { 1000 };
};

} // namespace platform
