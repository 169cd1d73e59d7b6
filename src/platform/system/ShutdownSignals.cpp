#include "platform/system/ShutdownSignals.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Environment.h"
#include "platform/system/FileLimits.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/ProcessLimits.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/UnhandledExceptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QSocketNotifier>
#include <QThread>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {
int g_pipe[2] = {-1, -1};

// How long the main thread has to answer a termination signal: to take it
// from the pipe and begin the quit. An event's handling takes a fraction of
// a second; a main thread that has not answered by then waits for good
// (for an X reply that never comes, say), and the process ends without it.
constexpr std::chrono::seconds kAnswerWithin {10};

// The watch over the main thread's answer, on a thread of its own started
// with the handler: never destroyed, so that it outlives every exit.
struct SignalWatch {
    // Posted by the signal handler (a semaphore may be posted there), after
    // it counted the signal.
    sem_t signalled;
    std::atomic<uint64_t> sent {0};
    std::mutex lock;
    std::condition_variable answered;
    // The main thread has taken the signals from the pipe up to this count.
    uint64_t taken = 0;
    // The quit is under way (it saves what it keeps, however long the disk
    // takes): a signal then needs no answer.
    bool quitting = false;
};

SignalWatch* g_watch = nullptr;

extern "C" void onShutdownSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    if (g_watch)
        g_watch->sent.fetch_add(1);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    if (g_watch)
        sem_post(&g_watch->signalled);
    errno = saved;
}

// How long a quit may go without saving anything before it is taken to wait
// for good (for an X reply that never comes, while another client holds the
// X server, say): closing the windows and taking the web engine down take a
// few seconds at most; a file that is being saved is waited for, however
// long the disk takes.
constexpr std::chrono::seconds kQuitWithoutProgress {20};

// Names joined as a sentence lists them: "a", "a and b", "a, b and c".
QString listed(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// What the end means for the user's files, after "the program ends now":
// what this run holds that no save has kept, which files it saved, which it
// could not save and why.
QString whatTheRunKept()
{
    QStringList unsaved;
    QStringList saved;
    QStringList notSaved;
    for (const KeptFile& file : keptFiles()) {
        const QString name = QString::fromStdString(file.name);
        switch (file.state) {
        case KeptFileState::Unsaved: unsaved << name; break;
        case KeptFileState::Saved: saved << name; break;
        case KeptFileState::NotSaved:
            notSaved << (file.error != 0 ? QStringLiteral("%1 (%2)").arg(name, writeErrorInWords(file.error)) : name);
            break;
        }
    }
    QString words;
    if (!unsaved.isEmpty())
        words += QStringLiteral(", without saving what this run changed in ") + listed(unsaved);
    if (!saved.isEmpty())
        words += QStringLiteral("; this run saved ") + listed(saved);
    if (!notSaved.isEmpty())
        words += QStringLiteral("; this run could not save ") + listed(notSaved);
    if (words.isEmpty())
        words = QStringLiteral(", with nothing of this run left to save");
    return words;
}

// Ends the process at once, as the program cannot stop by itself: the
// files it saves are replaced whole or not at all (see FileReplacement), so
// each is as before or as after, and the data folder's lock and socket are
// removed first. It never ends while a file is being saved.
[[noreturn]] void endWithoutTheMainThread(const QString& why)
{
    SingleInstance::letGoAtOnce();
    endProcessSaying((QStringLiteral("verevu2014: ") + why + QStringLiteral(": the program ends now") +
                      whatTheRunKept())
                         .toUtf8(),
                     1);
}

// A bound on a wait that no file being saved ever runs out: it starts again
// whenever a save ends, and cannot run out while one is under way, however
// long the disk takes. Looked at once a second.
class BoundOutsideSaves {
public:
    explicit BoundOutsideSaves(std::chrono::seconds bound)
        : m_bound(bound)
    {
    }
    // Whether the bound has run out by now.
    bool runOut()
    {
        const auto now = std::chrono::steady_clock::now();
        const ReplacementActivity activity = replacementActivity();
        if (activity.underWay > 0 || activity.steps != m_seen.steps)
            m_since = now;
        m_seen = activity;
        return now - m_since >= m_bound;
    }

private:
    std::chrono::seconds m_bound;
    ReplacementActivity m_seen = replacementActivity();
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};

// Waits for a termination signal. The main thread must take it from the
// pipe within kAnswerWithin, unless it is quitting already; from then on,
// the quit must end the process, and may go kQuitWithoutProgress at most
// without a file being saved. Neither bound runs out while a file is being
// saved (the main thread may be waiting for that save: a results file
// committed as new results are loaded, say), and each starts again as a save
// ends. Else the process ends without the main thread.
void* watchTheAnswer(void*)
{
    SignalWatch& watch = *g_watch;
    while (sem_wait(&watch.signalled) != 0) {
    }
    {
        const uint64_t sent = watch.sent.load();
        BoundOutsideSaves answer(kAnswerWithin);
        std::unique_lock<std::mutex> hold(watch.lock);
        while (!watch.answered.wait_for(hold, std::chrono::seconds(1),
                                        [&] { return watch.quitting || watch.taken >= sent; })) {
            if (answer.runOut())
                endWithoutTheMainThread(QStringLiteral("the termination signal was not answered within %1 seconds "
                                                       "(the main thread waits for something that does not come)")
                                            .arg(kAnswerWithin.count()));
        }
    }
    BoundOutsideSaves progress(kQuitWithoutProgress);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (progress.runOut())
            endWithoutTheMainThread(QStringLiteral("the quit asked for by a termination signal did not end, nor "
                                                   "save anything, for %1 seconds (the main thread waits for "
                                                   "something that does not come)")
                                        .arg(kQuitWithoutProgress.count()));
    }
}

// Started once, with the first handler, while the start has room for a
// thread; where it cannot be, signals are answered by the main thread alone.
void startSignalWatch()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    auto* watch = new SignalWatch;
    if (sem_init(&watch->signalled, 0, 0) != 0) {
        delete watch;
        return;
    }
    g_watch = watch;
    if (const int error = startWaitingThread(watchTheAnswer, nullptr); error != 0)
        log(QStringLiteral("termination signals are not watched for an answer: ") +
            QString::fromLocal8Bit(std::strerror(error)));
}

// The main thread took the signals from the pipe: each one counted before
// its byte was written.
void noteSignalsTaken()
{
    if (!g_watch)
        return;
    {
        std::lock_guard<std::mutex> hold(g_watch->lock);
        g_watch->taken = g_watch->sent.load();
    }
    g_watch->answered.notify_all();
}

// Where the program is in its life, as the loss of its display finds it.
enum class DisplayPhase {
    Unwatched, // no Qt application yet
    Starting,  // until the event loop runs: a start that cannot continue
    Running,   // the handler keeps what a quit keeps
    Ended,     // the run is over: the process ends as the run did
};

// The handler and what a thread that waits for it needs, never destroyed,
// so that the exit finds them. Qt's Wayland platform may say that its
// connection broke on a thread of its own, also while the main thread runs
// the handler.
struct DisplayLossWatch {
    std::mutex lock;
    DisplayPhase phase = DisplayPhase::Unwatched;
    std::function<void()> handler;
    // The main thread runs the handler now.
    bool running = false;
    // The handler began to run, or has run, or was taken back: a thread
    // that waits for it looks again.
    std::condition_variable changed;
    uint64_t settlements = 0;
    // How the run ended, and what a loss after it says (a line without its
    // line break; empty: none).
    int endStatus = 0;
    QByteArray endLine;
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
    watch.changed.notify_all();
}

// The installed handler, once, on the main thread of a running application.
void runDisplayLossHandler()
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    std::function<void()> handler;
    DisplayLossWatch& watch = displayLossWatch();
    {
        std::lock_guard<std::mutex> hold(watch.lock);
        handler = std::exchange(watch.handler, nullptr);
        watch.running = bool(handler);
    }
    if (!handler)
        return;
    watch.changed.notify_all();
    setUserUnreachable();
    guarded(handler);
    settleDisplayLoss();
}

// Said on another thread than the main one (Qt's Wayland platform may find
// the broken connection on its event thread, and ends the process with
// _exit as the message returns, no exit handler run): the program's objects
// belong to the main thread, so the handler runs there while this thread
// waits for it, and the process ends once it has run. So it does when the
// main thread, told first, runs it already. The wait ends also when the run
// ends without running it (the main thread was busy with a quit's saving
// until the event loop returned): the process then ends as the run did.
//
// With a time limit to begin, the wait ends also when the main thread has
// neither begun to run the handler nor ended the run by then: false, and
// nothing more can be kept (see onXlibConnectionLost). A handler that has
// begun is waited for to its end, however long its saving takes.
bool runDisplayLossHandlerFromAnotherThread(std::unique_lock<std::mutex>& hold,
                                            std::optional<std::chrono::milliseconds> timeToBegin = std::nullopt)
{
    DisplayLossWatch& watch = displayLossWatch();
    if (!qApp || (!watch.handler && !watch.running))
        return true;
    const uint64_t before = watch.settlements;
    if (watch.handler)
        QMetaObject::invokeMethod(qApp, [] { runDisplayLossHandler(); }, Qt::QueuedConnection);
    const auto settled = [&] { return watch.settlements != before; };
    if (timeToBegin && !watch.changed.wait_for(hold, *timeToBegin, [&] { return watch.running || settled(); }))
        return false;
    watch.changed.wait(hold, settled);
    return true;
}

// The run is over (its quit saved what it keeps, or its start failed): the
// process ends now as the run did, with the run's line about the loss.
[[noreturn]] void endAsTheRunEnded(const DisplayLossWatch& watch)
{
    endProcessSaying(watch.endLine, watch.endStatus);
}

// The display in use, as the user names it.
QByteArray displayInUse()
{
    const bool wayland = qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return displayVariableText(wayland ? "WAYLAND_DISPLAY" : "DISPLAY").toUtf8();
}

// Qt (or Xlib) found the connection to the display broken, on this thread;
// Qt ends the process as this returns. False when the wait for the main
// thread had a time limit to begin the handler and outlasted it.
bool displayConnectionLost(std::optional<std::chrono::milliseconds> timeToBegin = std::nullopt)
{
    DisplayLossWatch& watch = displayLossWatch();
    std::unique_lock<std::mutex> hold(watch.lock);
    switch (watch.phase) {
    case DisplayPhase::Unwatched:
        return true;
    case DisplayPhase::Starting:
        // A start that cannot continue says so, as every failed start does,
        // and ends at once: it has nothing to keep, and an exit's clean-up
        // would race the threads that still load fonts and pictures.
        endProcessSaying("message: Unable to start: the connection to the display was lost (" + displayInUse() + ')',
                         1);
    case DisplayPhase::Ended:
        endAsTheRunEnded(watch);
    case DisplayPhase::Running:
        break;
    }
    if (qApp && QThread::currentThread() != qApp->thread()) {
        const bool settled = runDisplayLossHandlerFromAnotherThread(hold, timeToBegin);
        if (watch.phase == DisplayPhase::Ended)
            endAsTheRunEnded(watch);
        return settled;
    }
    hold.unlock();
    runDisplayLossHandler();
    return true;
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
    if (saysDisplayLost(message))
        displayConnectionLost();
}

// How long a thread other than the main one that Xlib told of the broken
// connection waits for the main thread to begin running the handler: a main
// thread that has not begun by then is taken to wait on Xlib's lock for
// good (an event's handling takes a fraction of a second). Once it has
// begun, its saving is waited for to the end, however slow the disk.
constexpr std::chrono::seconds kXlibWaitForMainThread {10};

// Xlib's own word that the connection to the X server broke (Qt sends some
// requests through Xlib, a dialog's among them, and the web engine's
// graphics thread shares its display): what it would print goes to the
// log, and the program ends as when Qt says it. Xlib holds the display
// locked for the thread it tells, until the process ends: a main thread
// that calls Xlib meanwhile waits for good, and never runs the handler. So
// a thread other than the main one waits for the handler to begin no longer
// than a time limit, past which the program ends saying so. The process ends at once
// once the handler has kept what it keeps: an exit would run the
// destructors of static objects while the main thread still uses them.
extern "C" int onXlibConnectionLost(Display* display)
{
    const int error = errno;
    logFromAnyThread(QStringLiteral("Xlib: fatal IO error %1 (%2) on X server \"%3\"")
                         .arg(error)
                         .arg(QString::fromLocal8Bit(std::strerror(error)),
                              QString::fromLocal8Bit(display ? DisplayString(display) : "")));
    if (!displayConnectionLost(kXlibWaitForMainThread))
        endProcessSaying(QStringLiteral("verevu2014: the connection to the display was lost, and the saving of the "
                                        "preferences could not begin within %1 seconds: the program ends without them")
                             .arg(kXlibWaitForMainThread.count())
                             .toUtf8(),
                         1);
    endProcessSaying({}, 1);
}

// Where Qt words it otherwise, the exit itself.
extern "C" void onExit()
{
    runDisplayLossHandler();
}

std::function<void()>& firstStep()
{
    static std::function<void()> step;
    return step;
}
} // namespace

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
    startSignalWatch();
    static QSocketNotifier* notifier = nullptr;
    if (!notifier) {
        notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char buffer[64];
            while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
            }
            noteSignalsTaken();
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

void noteQuitUnderWay()
{
    if (!g_watch)
        return;
    {
        std::lock_guard<std::mutex> hold(g_watch->lock);
        g_watch->quitting = true;
    }
    g_watch->answered.notify_all();
}

void watchDisplayFromStart()
{
    static const bool registered = [] {
        g_messagesBeforeDisplayWatch = qInstallMessageHandler(watchForDisplayLoss);
        return std::atexit(onExit) == 0;
    }();
    if (!registered)
        return;
    if (qApp)
        watchXlibConnection();
    DisplayLossWatch& watch = displayLossWatch();
    std::lock_guard<std::mutex> hold(watch.lock);
    watch.phase = DisplayPhase::Starting;
    watch.handler = nullptr;
}

void watchXlibConnection()
{
    // Global to Xlib, and called only where Xlib talks to an X server.
    static const bool installed = [] {
        XSetIOErrorHandler(onXlibConnectionLost);
        return true;
    }();
    Q_UNUSED(installed);
}

void installDisplayLossHandler(std::function<void()> handler)
{
    watchDisplayFromStart();
    DisplayLossWatch& watch = displayLossWatch();
    std::lock_guard<std::mutex> hold(watch.lock);
    watch.phase = DisplayPhase::Running;
    watch.handler = std::move(handler);
}

void endDisplayLossWatch(int exitStatus, const QString& line)
{
    {
        DisplayLossWatch& watch = displayLossWatch();
        std::lock_guard<std::mutex> hold(watch.lock);
        if (watch.phase == DisplayPhase::Unwatched)
            return;
        watch.phase = DisplayPhase::Ended;
        watch.handler = nullptr;
        watch.endStatus = exitStatus;
        watch.endLine = line.isEmpty() ? QByteArray() : QStringLiteral("verevu2014: %1").arg(line).toUtf8();
    }
    // A thread that waits for the handler no longer does: the process ends
    // as the run did.
    settleDisplayLoss();
}

[[noreturn]] void endProcessAfterDisplayLoss(int exitStatus)
{
    endProcessSaying({}, exitStatus);
}

} // namespace platform
