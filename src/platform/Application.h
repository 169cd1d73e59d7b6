#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace platform {

// The last-resort handler: every exception that escapes an event handler of
// the program ends here. It reports the error and the program goes on.
void handleUnhandledException(std::exception_ptr error) noexcept;
// Test seam: replaces the report (the default writes to standard error and,
// with a user present, shows a message box).
void setUnhandledExceptionReporter(std::function<void(const QString&)> reporter);

// Runs a handler; an exception goes to the last-resort handler instead of
// crossing a Qt event handler.
template <typename F>
void guarded(F&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        handleUnhandledException(std::current_exception());
    }
}

// The running application: the Qt application object and the event loop.
class Application {
public:
    // Creates the Qt application unless one exists already (tests make their own).
    Application(int& argc, char** argv);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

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
    struct Private;
    Private* d;
    bool m_quitRequested { false };
    bool m_running { false };
    int m_exitStatus { 0 };
};

} // namespace platform
