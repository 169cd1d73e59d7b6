#include "platform/ShutdownSignals.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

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

// Never destroyed, so that the exit finds it.
std::function<void()>& displayLossHandler()
{
    static auto* handler = new std::function<void()>;
    return *handler;
}

// The installed handler, once, on the main thread of a running application.
void runDisplayLossHandler()
{
    const std::function<void()> handler = std::exchange(displayLossHandler(), nullptr);
    if (!handler || !qApp || QThread::currentThread() != qApp->thread())
        return;
    setUserUnreachable();
    guarded(handler);
}

QtMessageHandler g_messagesBeforeDisplayWatch = nullptr;

// Qt's X11 platform says that its connection broke on the main thread just
// before it ends the process: the handler runs there, while every object of
// the program is alive (at the exit, the objects first made during the run,
// a web page window's list among them, are destroyed before the exit's own
// handlers run).
void watchForDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_messagesBeforeDisplayWatch) {
        g_messagesBeforeDisplayWatch(type, context, message);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    }
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        runDisplayLossHandler();
}

// Where Qt words it otherwise, the exit itself.
extern "C" void onExit()
{
    runDisplayLossHandler();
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
            // The signal may come while a dialog holds the program in its
            // own event loop (a quit that asks the user, a start that waits
            // for one): nobody answers dialogs any more, so the program
            // goes on to its end whatever dialog is up.
            guarded(abandonDialogs);
            if (s_handler)
                guarded(s_handler);
        });
    }
    // A hang-up or an interrupt that the program was started with ignored
    // (by nohup, or by a shell for its background jobs) stays ignored: the
    // one who started it asked that these not end it. A termination always
    // ends it. What was inherited is read once, before the first handler
    // replaces it, so a second call keeps the same choice.
    static const std::vector<int> handled = [] {
        std::vector<int> caught = {SIGTERM};
        for (int signal : {SIGINT, SIGHUP}) {
            struct sigaction inherited = {};
            if (::sigaction(signal, nullptr, &inherited) != 0 || inherited.sa_handler != SIG_IGN)
                caught.push_back(signal);
        }
        return caught;
    }();
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : handled)
        ::sigaction(signal, &action, nullptr);
}

void installDisplayLossHandler(std::function<void()> handler)
{
    static const bool registered = [] {
        g_messagesBeforeDisplayWatch = qInstallMessageHandler(watchForDisplayLoss);
        return std::atexit(onExit) == 0;
    }();
    if (registered)
        displayLossHandler() = std::move(handler);
}

} // namespace platform
