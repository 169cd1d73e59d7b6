#include "platform/ShutdownSignals.h"

#include "platform/Application.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
int g_pipe[2] = {-1, -1};

extern "C" void onShutdownSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}
} // namespace

void installShutdownSignalHandler(std::function<void()> handler)
{
    if (g_pipe[0] < 0) {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
    }
    static std::function<void()> s_handler;
    s_handler = std::move(handler);
    static QSocketNotifier* notifier = nullptr;
    if (!notifier) {
        notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char buffer[64];
            while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
            }
            if (s_handler)
                guarded(s_handler);
        });
    }
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace platform
