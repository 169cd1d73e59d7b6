#include "platform/system/Environment.h"

#include "platform/text/UntrustedText.h"

#include <QGuiApplication>

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
bool g_userUnreachable = false;
volatile sig_atomic_t g_endStatus = 1;

// How long a bounded end may take from the moment its bound starts: short
// of a second by what a busy machine may take to deliver the signal that
// starts it, to run the handler that ends the process and to take a large
// process down, so that an end said to come within a second does.
constexpr long kEndBoundNanoseconds = 800'000'000;

// The timer of the bound, made once by prepareBoundedEnd; where it could not
// be made, alarm(1) stands in.
timer_t g_endTimer {};
std::atomic<bool> g_endTimerMade {false};
// The bound has started: it is never started again, nor put later.
std::atomic_flag g_endBoundStarted = ATOMIC_FLAG_INIT;

extern "C" void endAsBound(int)
{
    ::_exit(g_endStatus);
}

// Writes the bytes to standard error, by no stream.
void writeWhole(const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}
} // namespace

void setUserUnreachable()
{
    g_userUnreachable = true;
}

bool isNonInteractive()
{
    if (g_userUnreachable)
        return true;
    if (qEnvironmentVariable("VEREVU_NONINTERACTIVE") == QLatin1String("1"))
        return true;
    QString platformName = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (qGuiApp)
        platformName = QGuiApplication::platformName();
    return platformName.startsWith(QLatin1String("offscreen"));
}

void printDiagnostic(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void printDiagnosticAtOnce(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    pollfd standardError {STDERR_FILENO, POLLOUT, 0};
    if (::poll(&standardError, 1, 200) == 1 && (standardError.revents & POLLOUT))
        writeWhole(bytes);
}

void prepareBoundedEnd(int exitStatus)
{
    g_endStatus = exitStatus;
    struct sigaction action = {};
    action.sa_handler = endAsBound;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    static const bool made = [] {
        sigevent event {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGALRM;
        return ::timer_create(CLOCK_MONOTONIC, &event, &g_endTimer) == 0;
    }();
    g_endTimerMade = made;
}

void startEndBound()
{
    static_assert(std::atomic<bool>::is_always_lock_free);
    if (g_endBoundStarted.test_and_set())
        return;
    if (g_endTimerMade.load()) {
        itimerspec bound {};
        bound.it_value.tv_nsec = kEndBoundNanoseconds;
        if (::timer_settime(g_endTimer, 0, &bound, nullptr) == 0)
            return;
    }
    ::alarm(1);
}

void boundTheEnd(int exitStatus)
{
    prepareBoundedEnd(exitStatus);
    startEndBound();
}

void endProcessSaying(const QByteArray& line, int exitStatus)
{
    boundTheEnd(exitStatus);
    // Standard error is written to unbuffered, and the program writes to no
    // other stream that is its own: nothing is left to flush. A stream of
    // the program's files (a save's, which a thread may be writing to as
    // the end comes) is not flushed either: its file is given up.
    if (!line.isEmpty())
        writeWhole(line + '\n');
    std::_Exit(exitStatus);
}

QString displayVariableText(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QStringLiteral("%1 is not set").arg(QLatin1String(name))
                           : QStringLiteral("%1=%2").arg(QLatin1String(name), shellWord(value));
}

} // namespace platform
