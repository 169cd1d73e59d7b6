#pragma once

// Watches the measured process's event loop from its main thread: counts
// the paint events (one per widget drawn) and marks every pass of the loop
// that painted, at its end, when the frame has left the program for the
// window system. The driver thread takes the marks as they come (under X it
// then asks the server when the frame is on the screen) and, for a paced
// series of steps, a log of the window's moves and resizes and of the loop's
// passes.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace windowbench {

class LoopWatch : public QObject {
public:
    // Made on the main thread, watching the top-level window.
    explicit LoopWatch(QWidget* window);
    ~LoopWatch() override;

    long paints() const { return m_paints.load(); }
    // Resize and move events the window has had.
    long resizes() const { return m_resizes.load(); }
    long moves() const { return m_moves.load(); }

    // The time of the next pass that painted, waiting at most the timeout.
    std::optional<double> nextPaintedPass(double timeoutMs);
    void forgetPaintedPasses();

    struct Entry {
        enum Kind { Moved, Resized, Pass, PaintedPass } kind;
        double at;
    };
    void startLog();
    std::vector<Entry> stopLog();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void passEnds();
    void log(Entry::Kind kind, double at);

    QPointer<QWidget> m_window;
    std::atomic<long> m_paints {0};
    std::atomic<long> m_resizes {0};
    std::atomic<long> m_moves {0};
    long m_paintsAtLastPass = 0;
    std::mutex m_mutex;
    std::condition_variable m_passed;
    std::deque<double> m_paintedPasses;
    std::atomic<bool> m_logging {false};
    std::vector<Entry> m_log;
};

} // namespace windowbench
