#include "platform/system/ShutdownSignals.h"

#include "platform/system/StopWatch.h"
#include "platform/system/UnhandledExceptions.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace platform {

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onShutdownSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Counted before its byte is written: the main thread that takes the
    // byte has taken the signal.
    noteStopSignal();
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

std::function<void()>& firstStep()
{
    static std::function<void()> step;
    return step;
}

// The signals that end this run, once the first handler is installed.
std::vector<int>& handledSignals()
{
    static std::vector<int> handled;
    return handled;
}

} // namespace

bool shutdownSignalActs(int signal)
{
    const std::vector<int>& handled = handledSignals();
    return std::find(handled.begin(), handled.end(), signal) != handled.end();
}

void setShutdownSignalFirstStep(std::function<void()> step)
{
    firstStep() = std::move(step);
}

void installShutdownSignalHandler(std::function<void()> handler)
{
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
    }
    static std::function<void()> s_handler;
    s_handler = std::move(handler);
    // A hang-up or an interrupt that the program was started with ignored
    // (by nohup, or by a shell for its background jobs) stays ignored: the
    // one who started it asked that these not end it. A termination always
    // ends it. What was inherited is read once, before the first handler
    // replaces it, so a second call keeps the same choice; the watch words
    // what it offers by it.
    static const bool chosen = [] {
        std::vector<int> caught = {SIGTERM};
        for (int signal : {SIGINT, SIGHUP}) {
            struct sigaction inherited = {};
            if (::sigaction(signal, nullptr, &inherited) != 0 || inherited.sa_handler != SIG_IGN)
                caught.push_back(signal);
        }
        handledSignals() = std::move(caught);
        return true;
    }();
    Q_UNUSED(chosen);
    startStopWatch();
    static QSocketNotifier* notifier = nullptr;
    if (!notifier) {
        notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char buffer[64];
            while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
            }
            noteStopSignalsTaken();
            // The signal may come while a dialog holds the program in its
            // own event loop (a quit that asks the user, a start that waits
            // for one): nobody answers dialogs any more, so the program
            // goes on to its end whatever dialog is up.
            if (firstStep())
                guarded(firstStep());
            if (s_handler)
                guarded(s_handler);
        });
    }
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : handledSignals())
        ::sigaction(signal, &action, nullptr);
}


} // namespace platform
