#include "platform/windows/Application.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/DisplayLoss.h"
#include "platform/system/Environment.h"
#include "platform/system/FileLimits.h"
#include "platform/system/Folders.h"
#include "platform/system/ProcessLimits.h"
#include "platform/system/ShutdownSignals.h"
#include "platform/system/StartedProgram.h"
#include "platform/system/UnhandledExceptions.h"
#include "platform/system/Version.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/CaretBlink.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/DisplayPlatforms.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>
#include <wayland-client-core.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

namespace platform {

namespace {
// The platforms Qt is given and where they and the X server were named,
// read from the command line before Qt takes its own arguments out of it.
std::optional<DisplayPlatforms> g_platforms;
// The displays Qt tried while the Qt application is being made, as its
// platforms say they could not open them.
bool g_triedWayland = false;
bool g_triedX11 = false;
// The platforms Qt has no plugin for, as it names them ("nosuch").
QStringList g_platformsNotFound;
// The Wayland library said that it has no runtime folder to find the
// compositor's socket in.
bool g_noRuntimeFolder = false;

// The Wayland display tried, and why it could not be when the Wayland
// library said so.
QString waylandDisplayTried()
{
    QString tried = displayVariableText("WAYLAND_DISPLAY");
    if (g_noRuntimeFolder && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QStringLiteral("WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set");
    if (g_noRuntimeFolder) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        tried += runtime.isEmpty()
                     ? QStringLiteral(" but XDG_RUNTIME_DIR is not set")
                     : QStringLiteral(" but XDG_RUNTIME_DIR=%1 is not an absolute path").arg(shellWord(runtime));
    }
    return tried;
}

// The X server tried: the one the command line names, which Qt takes
// before DISPLAY.
QString x11DisplayTried()
{
    return g_platforms && !g_platforms->displayArgument().isEmpty() ? g_platforms->displayArgument()
                                                                    : displayVariableText("DISPLAY");
}

// What a fatal message of Qt while the Qt application is being made means, in
// plain words: in practice, that no display could be opened, or that no
// platform of the name given is there. The displays named are those Qt
// tried (a Wayland compositor, then an X server, as the platforms it was
// given say), else those the environment names; "no display" when none of
// those tried is named at all.
QString plainStartFailure(const QString& message)
{
    if (!message.contains(QLatin1String("platform plugin")))
        return message.section(QLatin1Char('\n'), 0, 0).trimmed();
    // A value that names no platform at all ("", ";"): Qt tried none.
    if (g_platforms && g_platforms->names().isEmpty() && !g_platforms->namedBy().isEmpty())
        return QStringLiteral("no display platform is named (%1)").arg(g_platforms->namedBy());
    const bool namesTried = g_triedWayland || g_triedX11;
    if (!namesTried && !g_platformsNotFound.isEmpty()) {
        const QString named = g_platforms && !g_platforms->namedBy().isEmpty()
                                  ? g_platforms->namedBy()
                                  : printableText(g_platformsNotFound.join(QLatin1String(", ")));
        return QStringLiteral("no such display platform (%1)").arg(named);
    }
    const bool wayland = !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
    const bool x11 = !qEnvironmentVariable("DISPLAY").isEmpty() ||
                     (g_platforms && !g_platforms->displayArgument().isEmpty());
    const bool tryWayland = namesTried ? g_triedWayland : wayland;
    const bool tryX11 = namesTried ? g_triedX11 : x11 || !wayland;
    QStringList tried;
    if (tryWayland)
        tried << waylandDisplayTried();
    if (tryX11)
        tried << x11DisplayTried();
    const bool noneNamed = !(tryWayland && wayland) && !(tryX11 && x11);
    return (noneNamed ? QStringLiteral("no display to show the window on (%1)")
                      : QStringLiteral("the display could not be opened (%1)"))
        .arg(tried.join(QLatin1String(", ")));
}

// The Wayland library's own messages (no runtime folder, a protocol error)
// would go straight to standard error: they go to the log, and the one that
// says why no compositor could be reached is kept for the start's message.
extern "C" void waylandLibraryMessage(const char* format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    const QString line = QString::fromLocal8Bit(text).trimmed();
    if (line.contains(QLatin1String("XDG_RUNTIME_DIR")))
        g_noRuntimeFolder = true;
    logFromAnyThread(QStringLiteral("Wayland: ") + line);
}

// Where the start is, as the start's message handler finds it: Qt's
// messages may come from any thread.
enum class StartPhase {
    NotStarting,
    // Qt tries the display platforms, and says so as it goes.
    MakingQtApplication,
    // From the Qt application made until its event loop runs.
    UntilEventLoop,
};
std::atomic<StartPhase> g_startPhase {StartPhase::NotStarting};
QtMessageHandler g_handlerBeforeStart = nullptr;

// A start that cannot go on ends at once, as every failed start does: its
// message on standard error, without a box (there may be no display, or
// showing one is what would wait), and status 1. The start has kept nothing
// yet.
[[noreturn]] void endStart(const QString& why)
{
    endProcessSaying((QStringLiteral("message: Unable to start: ") + why).toUtf8(), 1);
}

// Qt's messages while the program starts, until its event loop runs (from
// then on they pass on as they come):
// - Qt ends the program with an abort after a fatal message: the start ends
//   instead with its message in plain words. Qt's own words ("...
//   Reinstalling the application may fix this problem.") would mislead:
//   the log keeps them.
// - Qt's word that it could not start a thread (the user's process limit
//   reached, ulimit -u): Qt may then wait for that thread for ever, deaf to
//   every signal, as its D-Bus connection does (which the first message box
//   makes). The start ends at once with the system's reason.
// - While the Qt application is being made, Qt's other lines are about the
//   displays it tries: they go to the log as its warnings do, also its
//   critical ones (a Wayland compositor that is not there, before Qt goes on
//   to an X server that is), and the program says its own line when none
//   opens.
void startMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const StartPhase phase = g_startPhase.load();
    const bool threadNotStarted =
        phase != StartPhase::NotStarting && message.startsWith(QLatin1String("QThread::start: "));
    if (phase == StartPhase::MakingQtApplication && type != QtFatalMsg) {
        if (message.startsWith(QLatin1String("Failed to create wl_display")))
            g_triedWayland = true;
        else if (message.contains(QLatin1String("could not connect to display")))
            g_triedX11 = true;
        else if (message.startsWith(QLatin1String("Could not find the Qt platform plugin")))
            g_platformsNotFound << message.section(QLatin1Char('"'), 1, 1);
    }
    if (phase == StartPhase::NotStarting || (type != QtFatalMsg && !threadNotStarted)) {
        const bool aDisplayTried = phase == StartPhase::MakingQtApplication && type == QtCriticalMsg;
        if (g_handlerBeforeStart)
            g_handlerBeforeStart(aDisplayTried ? QtWarningMsg : type, context, message);
        return;
    }
    if (threadNotStarted) {
        // Kept in the log, off standard error, which the start's own line
        // follows.
        if (g_handlerBeforeStart)
            g_handlerBeforeStart(QtWarningMsg, context, message);
        // "QThread::start: Thread creation error (Resource temporarily
        // unavailable)": the system's reason, in brackets.
        const QString reason = message.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0);
        endStart(reason.isEmpty() ? QStringLiteral("a thread could not be started") : reason);
    }
    log(QStringLiteral("start-up failed: ") + message.section(QLatin1Char('\n'), 0, 0).trimmed());
    endStart(plainStartFailure(message));
}

// Qt application that routes exceptions from any event handler to the
// last-resort handler instead of letting them unwind through Qt.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            handleUnhandledException(std::current_exception());
            return false;
        }
    }
};
} // namespace

struct Application::Private {
    std::unique_ptr<GuardedApplication> app;
    // The font database set up on a worker thread (setUpFontsInBackground).
    std::future<void> fonts;
};

Application::Application(int& argc, char** argv)
    : d(new Private)
{
    keepStartEnvironment();
    failWritesPastTheFileSizeLimit();
    try {
        construct(argc, argv);
    } catch (...) {
        // The Qt application made so far goes with it.
        delete d;
        throw;
    }
}

namespace {

// Pictures are made and dropped at every new size the window takes (a
// backdrop scaled for it, the box pieces stretched over it): megabytes each
// on a double-resolution screen. The C library gives an allocation that
// large fresh pages from the system each time and hands them back when it
// is freed; on a virtual machine each page then costs 20 to 50 µs the first
// time it is touched, more than drawing into it. Kept in the process and
// reused, they cost nothing after the first time: blocks up to 32 MB come
// from the heap, and up to 128 MB of it freed at its top is kept.
void keepLargeBlocksForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

// Qt's raster painter splits every fill or blend taller than about 96 rows
// into bands and hands them to the global thread pool, one wake-up each,
// and waits for them; so does a smooth scale of a large picture. This
// program's pages are made of many large translucent fills over a backdrop:
// on a double-resolution screen the wake-ups, the waiting and the pages
// touched from other cores cost more CPU than the whole drawing on one
// thread (a live resize step of the calendar 20 ms, against 12 ms with one
// worker). One worker keeps that work off the painting thread's stack
// without the fan-out; nothing else of the program uses this pool.
void drawOnOneWorker()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

// What a start takes beyond what the process has mapped as it begins: the
// display's platform plugin and the libraries it loads, the font database,
// the data and the pictures of the first paint (about 40 MB on an X server,
// less offscreen), with room for a double-resolution screen.
constexpr unsigned long long kStartGrowth = 96ull << 20;
// The threads a start runs at once besides the main one (the fonts, the
// picture preloads, the drawing worker, the display's own: 6 at most), each
// with a stack as large as the system gives a thread.
constexpr unsigned long long kStartThreads = 8;
// Qt's Wayland platform loads the display's OpenGL driver as it starts (180
// MB of address space with Mesa's software driver and the LLVM it brings),
// and the driver ends the process when the address space runs out while it
// loads.
constexpr unsigned long long kWaylandGraphicsDriver = 192ull << 20;
// Beside its first heap, the C library gives each thread that allocates a
// heap of its own (up to eight for each core), and each heap reserves 64 MB
// of address space as it is made. A run with web pages open has about 40
// threads in this process, the web engine's among them: 2.5 GB of heaps.
// Where a limit on the address space leaves less room than that beyond what
// a start needs, every thread allocates from the first heap, which leaves
// the limit to memory in use; under a larger limit (a site-wide 8 GB, say)
// the threads keep heaps of their own, as without a limit, and never wait
// for each other to allocate.
constexpr unsigned long long kRoomForThreadHeaps = 40 * (64ull << 20);

// The files a start opens at once beyond those open before it: the display's
// connection and its shared memory, the font configuration and the font
// files it reads, the wake-up pipes and event files of Qt's, GLib's and
// D-Bus's threads, the data folder's lock and socket, the pictures and the
// data read as the window first paints. Measured with strace on an X server
// and on a Wayland compositor, a start had at most 20 more open than as it
// began; 24 leaves a little to spare for the run's own (a download, a
// sound). Where one is refused, GLib ends the
// process (it cannot make a thread's wake-up pipe), Qt waits for an X reply
// for good, or the fonts are read without their configuration.
constexpr unsigned long long kStartOpenFiles = 24;

// The stack a start takes: the main thread's, as it reads the font
// configuration (its parser goes deep) and lays out and paints the first
// page, and each worker's (the fonts, the pictures, the drawing). Measured
// on an X server, a start ran from a stack limit of 96 KB on and
// ended with SIGSEGV below it; this leaves room for a larger font
// configuration and a double-resolution screen.
constexpr unsigned long long kStartStack = 256ull << 10;

// Libraries cannot all be trusted when memory runs out in the middle of their
// work: the font configuration and the OpenGL driver have been seen to crash
// or abort there, and the image reader to hang on a lock that is never
// freed. A start that the process's limits leave too little room for ends
// before any of them runs, saying what a start needs, as every failed start
// does; so does one that too few open files are left for. Where a limit on
// the address space comes close to that need, the C library keeps one heap
// for all threads (see kRoomForThreadHeaps).
void makeSureOfRoomToStart(const DisplayPlatforms& platforms)
{
    // A soft limit on the open files below the need is raised where the
    // hard one allows, as desktop sessions leave it for programs to do.
    // Where the hard one is below the need, only root can raise it: a user
    // is told that limit, not a ulimit they cannot run.
    if (const unsigned long long files = openFilesInUse() + kStartOpenFiles; !raiseSoftLimitTo(RLIMIT_NOFILE, files))
        throw StartRefused((mayRaiseHardLimits()
                                ? QStringLiteral("too few open files: a start needs %1 (ulimit -n %1 or more), "
                                                 "and it is limited to %2")
                                : QStringLiteral("too few open files: a start needs %1, and only root can raise the "
                                                 "hard limit of %2 (ulimit -Hn %1)"))
                               .arg(files)
                               .arg(mayRaiseHardLimits() ? softLimit(RLIMIT_NOFILE).value_or(0)
                                                         : hardLimit(RLIMIT_NOFILE).value_or(0))
                               .toStdString());
    // So is a stack limit, and the threads' stacks with it.
    if (!raiseStackTo(kStartStack))
        throw StartRefused((mayRaiseHardLimits()
                                ? QStringLiteral("too small a stack: a start needs %1 KB of stack (ulimit -s %1 or "
                                                 "more), and it is limited to %2 KB")
                                : QStringLiteral("too small a stack: a start needs %1 KB of stack, and only root can "
                                                 "raise the hard limit of %2 KB (ulimit -Hs %1)"))
                               .arg(kStartStack >> 10)
                               .arg((mayRaiseHardLimits() ? softLimit(RLIMIT_STACK) : hardLimit(RLIMIT_STACK))
                                        .value_or(0) >> 10)
                               .toStdString());
    const std::optional<unsigned long long> addressSpace = softLimit(RLIMIT_AS);
    const std::optional<unsigned long long> data = softLimit(RLIMIT_DATA);
    if (!addressSpace && !data)
        return;
    const MemoryInUse inUse = memoryInUse();
    const unsigned long long growth = kStartGrowth + kStartThreads * threadStackSize();
    const auto megabytes = [](unsigned long long bytes, bool roundUp) {
        return (bytes + (roundUp ? (1ull << 20) - 1 : 0)) >> 20;
    };
    // The need in the unit of the shell's ulimit (kilobytes), which sets
    // the limit.
    const auto check = [&](unsigned long long limit, unsigned long long needed, const char* what,
                           const char* ulimitOption) {
        if (needed <= limit)
            return;
        throw StartRefused(QStringLiteral("too little memory: a start needs %1 MB of %2 (ulimit %3 %4 or more), "
                                          "and it is limited to %5 MB")
                               .arg(megabytes(needed, true))
                               .arg(QLatin1String(what), QLatin1String(ulimitOption))
                               .arg((needed + 1023) / 1024)
                               .arg(megabytes(limit, false))
                               .toStdString());
    };
    const unsigned long long addressSpaceNeeded =
        inUse.addressSpace + growth + (platforms.mayUseWayland() ? kWaylandGraphicsDriver : 0);
    if (addressSpace)
        check(*addressSpace, addressSpaceNeeded, "address space", "-v");
    if (data)
        check(*data, inUse.data + growth, "data", "-d");
#if defined(__GLIBC__)
    if (addressSpace && *addressSpace < addressSpaceNeeded + kRoomForThreadHeaps)
        mallopt(M_ARENA_MAX, 1);
#endif
}

// The font configuration and its caches are read here, while the room the
// start was given is whole and nothing else runs: read later, beside Qt's
// and GLib's threads taking descriptors of their own, a cache file that
// could not be opened for want of one makes the library scan its font
// folder again, open none of the fonts either, and record the folder as
// empty, for this user (or, as root, for every user) until the folder
// changes. Qt's own start of the library then finds it done.
void readFontConfiguration()
{
    if (!FcInit())
        log(QStringLiteral("the font configuration could not be read; fonts are chosen without it"));
}

} // namespace

void Application::construct(int& argc, char** argv)
{
    // An exception that escapes an event handler is shown to a user present
    // in a message box too, while there is a Qt application to show it.
    setUnhandledExceptionDisplay([](const QString& text) {
        if (qApp)
            messageBox(text);
    });
    // A termination signal gives up the dialogs that are open, so that the
    // program goes on to its end whatever dialog is up.
    setShutdownSignalFirstStep(abandonDialogs);
    if (!qApp) {
        g_platforms.emplace(argc, argv);
        makeSureOfRoomToStart(*g_platforms);
        readFontConfiguration();
        keepLargeBlocksForReuse();
        drawOnOneWorker();
        // No OpenGL at the start: the web engine's shared graphics context is
        // made when the first web page opens (WebView.cpp), not here for
        // every run.
        keepQtMessagesInTheLog();
        wl_log_set_handler_client(waylandLibraryMessage);
        // A display lost before the program runs (as early as Qt's first
        // exchanges with it) ends the start with its message.
        watchDisplayFromStart();
        // Stays installed (another handler may be installed after it), and
        // passes Qt's messages on once the start is over.
        g_handlerBeforeStart = qInstallMessageHandler(startMessageHandler);
        g_startPhase = StartPhase::MakingQtApplication;
        try {
            d->app = std::make_unique<GuardedApplication>(argc, argv);
        } catch (...) {
            g_startPhase = StartPhase::NotStarting;
            throw;
        }
        g_startPhase = StartPhase::UntilEventLoop;
        // Qt's X11 platform has set Xlib's handler of a broken connection as
        // it connected: the program's own takes its place from here on.
        watchXlibConnection();
    }
    QApplication::setApplicationName(QStringLiteral("verevu2014"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zarvo Verevu 2014"));
    QApplication::setApplicationVersion(QStringLiteral(VEREVU_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VEREVU_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    // An idle window wakes for nothing, not even a caret left blinking.
    limitCaretBlinking();
    // A misplaced installation still runs, without pictures and sounds: it
    // says where it looked.
    std::error_code ec;
    const std::filesystem::path resources = resourcesFolder();
    if (!std::filesystem::is_directory(resources, ec))
        report(QStringLiteral("no pictures and sounds at ") + QString::fromStdString(resources.string()));
}

Application::~Application()
{
    if (d->fonts.valid())
        d->fonts.wait();
    delete d;
}

void Application::setUpFontsInBackground()
{
    if (!d->app || d->fonts.valid())
        return;
    d->fonts = std::async(std::launch::async, [] {
        QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Ag"));
    });
}

bool Application::finishFontsBy(std::chrono::steady_clock::time_point deadline)
{
    return !d->fonts.valid() || d->fonts.wait_until(deadline) == std::future_status::ready;
}

bool Application::start(const std::function<void()>& openEvent) noexcept
{
    try {
        openEvent();
        return true;
    } catch (...) {
        reportStartFailure(std::current_exception());
        return false;
    }
}

// The files a new window takes at once: its picture's shared memory, and
// the same again as it grows, with room for its first drawing.
constexpr unsigned long long kWindowOpenFiles = 4;

QString roomForANewWindow()
{
    if (roomForMoreOpenFiles(kWindowOpenFiles))
        return {};
    return writeErrorInWords(EMFILE);
}

void reportStartFailure(std::exception_ptr error) noexcept
{
    try {
        // The message is the one line said; the log keeps, besides, the
        // type of an exception that no refusal of the program's own threw.
        log(QStringLiteral("start-up failed: ") + describeException(error, true));
        messageBox(QStringLiteral("Unable to start: ") + describeException(error, false));
    } catch (...) {
        // Short of everything: the plain line without details.
        std::fputs("message: Unable to start: not enough memory\n", stderr);
        std::fflush(stderr);
    }
}

int Application::exec()
{
    if (m_quitRequested)
        return m_exitStatus;
    m_running = true;
    g_startPhase = StartPhase::NotStarting;
    const int status = QApplication::exec();
    m_running = false;
    return m_quitRequested ? m_exitStatus : status;
}

void Application::quit(int exitStatus)
{
    m_quitRequested = true;
    m_exitStatus = exitStatus;
    if (m_running)
        QCoreApplication::exit(exitStatus);
}

} // namespace platform
