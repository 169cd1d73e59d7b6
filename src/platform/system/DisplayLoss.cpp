#include "platform/system/DisplayLoss.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Environment.h"
#include "platform/system/UnhandledExceptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

namespace {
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

} // namespace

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

