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
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

// The handler and what a thread that waits for it needs, never destroyed,
// so that the exit finds them. Qt's Wayland platform may say that its
// connection broke on a thread of its own, also while the main thread runs
// the handler.
struct DisplayLossWatch {
    std::mutex lock;
    std::function<void()> handler;
    // The main thread runs the handler now.
    bool running = false;
    // The handler has run, or was taken back: a thread that waits for it
    // goes on.
    std::condition_variable settled;
    uint64_t settlements = 0;
};

DisplayLossWatch& displayLossWatch()
{
    static auto* watch = new DisplayLossWatch;
    return *watch;
}

void settleDisplayLoss()
{
    DisplayLossWatch& watch = displayLossWatch();
    {
        std::lock_guard<std::mutex> hold(watch.lock);
        watch.running = false;
        ++watch.settlements;
    }
    watch.settled.notify_all();
}

// The installed handler, once, on the main thread of a running application.
void runDisplayLossHandler()
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    std::function<void()> handler;
    {
        DisplayLossWatch& watch = displayLossWatch();
        std::lock_guard<std::mutex> hold(watch.lock);
        handler = std::exchange(watch.handler, nullptr);
        watch.running = bool(handler);
    }
    if (!handler)
        return;
    setUserUnreachable();
    guarded(handler);
    settleDisplayLoss();
}

// Said on another thread than the main one (Qt's Wayland platform may find
// the broken connection on its event thread, and ends the process with
// _exit as the message returns, no exit handler run): the program's objects
// belong to the main thread, so the handler runs there while this thread
// waits for it, and the process ends once it has run. So it does when the
// main thread, told first, runs it already.
void runDisplayLossHandlerFromAnotherThread()
{
    DisplayLossWatch& watch = displayLossWatch();
    std::unique_lock<std::mutex> hold(watch.lock);
    if (!qApp || (!watch.handler && !watch.running))
        return;
    const uint64_t before = watch.settlements;
    if (watch.handler)
        QMetaObject::invokeMethod(qApp, [] { runDisplayLossHandler(); }, Qt::QueuedConnection);
    watch.settled.wait(hold, [&] { return watch.settlements != before; });
}

QtMessageHandler g_messagesBeforeDisplayWatch = nullptr;

// Whether Qt says that its connection to the display broke: to the X server
// (it ends the process with exit) or to the Wayland compositor (it ends it
// with _exit, also for an error the compositor found in what it was sent).
bool saysDisplayLost(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

// Qt says that its connection broke just before it ends the process: the
// handler runs then, while every object of the program is alive (at the
// exit, the objects first made during the run, a web page window's list
// among them, are destroyed before the exit's own handlers run).
void watchForDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_messagesBeforeDisplayWatch) {
        g_messagesBeforeDisplayWatch(type, context, message);
    } else {
        const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
        std::fprintf(stderr, "%s\n", line.constData());
    }
    if (!saysDisplayLost(message))
        return;
    if (qApp && QThread::currentThread() != qApp->thread())
        runDisplayLossHandlerFromAnotherThread();
    else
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
    if (!registered)
        return;
    const bool takenBack = !handler;
    {
        DisplayLossWatch& watch = displayLossWatch();
        std::lock_guard<std::mutex> hold(watch.lock);
        watch.handler = std::move(handler);
    }
    // A thread that waits for the handler no longer does: the program ends.
    if (takenBack)
        settleDisplayLoss();
}

} // namespace platform
