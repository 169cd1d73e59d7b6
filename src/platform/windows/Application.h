#pragma once

#include <QString>

#include <chrono>
#include <exception>
#include <functional>

namespace platform {

// Says that the program cannot start and why, in plain words, once: the
// message "Unable to start: ..." (a message box, or "message: ..." on
// standard error without a user or before the Qt application exists). The
// log keeps "start-up failed: ...", with the type of an exception that is
// no StartRefused (UnhandledExceptions.h). The caller ends with status 1.
void reportStartFailure(std::exception_ptr error) noexcept;

// Whether the open-file limit leaves room for a new window, raised where
// only the soft limit stands in the way: empty when it does, else why not,
// in the system's words ("too many open files (ulimit -n 8)"). A window's
// picture lives in shared memory that the X server hands over as an open
// file; where no descriptor is left to take it, the connection to the X
// server breaks, or its answer is waited for for good, and the program
// with it.
QString roomForANewWindow();

// The running application: the Qt application object and the event loop.
class Application {
public:
    // Creates the Qt application unless one exists already (tests make their own).
    Application(int& argc, char** argv);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Setting up the font database (reading the system's font configuration)
    // is the slowest step before the first text can be measured: a worker
    // thread does it while the program loads its data. Only for the Qt
    // application made here. Throws when no thread can be started.
    void setUpFontsInBackground();
    // Waits for that worker no longer than the deadline: false when it is
    // still at work then.
    bool finishFontsBy(std::chrono::steady_clock::time_point deadline);
    // Runs the application's open event. An exception that escapes it means
    // the program cannot start: the error is shown (a message box, or the
    // line "message: ..." without a user) and false is answered, so that the
    // caller ends with exit status 1 instead of an event loop without a window.
    bool start(const std::function<void()>& openEvent) noexcept;
    // Runs the event loop unless quit() was already asked for; returns the
    // exit status.
    int exec();
    // Ends the event loop with the status, or makes exec() return at once
    // when the loop has not started yet.
    void quit(int exitStatus = 0);
    bool quitRequested() const { return m_quitRequested; }
    bool eventLoopRunning() const { return m_running; }

private:
    void construct(int& argc, char** argv);

    struct Private;
    Private* d;
    bool m_quitRequested { false };
    bool m_running { false };
    int m_exitStatus { 0 };
};

} // namespace platform
