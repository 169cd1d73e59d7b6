#include "platform/system/StartedProgram.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/ProcessLimits.h"

#include <QByteArray>
#include <QFile>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// The limits on every resource (ulimit), by resource.
using Limits = std::array<rlimit, RLIM_NLIMITS>;

Limits limitsNow()
{
    Limits limits {};
    for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
        if (::getrlimit(resource, &limits[size_t(resource)]) != 0)
            limits[size_t(resource)] = {RLIM_INFINITY, RLIM_INFINITY};
    }
    return limits;
}

// What the program was started with: its environment, as "NAME=value"
// entries, the signals it did not ignore, the signals it blocked, and its
// limits.
struct StartState {
    std::vector<QByteArray> environment;
    sigset_t notIgnored;
    sigset_t blocked;
    Limits limits;
};

std::optional<StartState>& kept()
{
    static std::optional<StartState> state;
    return state;
}

std::vector<QByteArray> currentEnvironment()
{
    std::vector<QByteArray> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

// What the launcher handed to this start alone: the start-up notification's
// id, which Qt's X11 platform takes out of the process as it connects; the
// Wayland activation token, good for one activation of this start's
// window; and the connected socket that the Wayland library takes out of it
// as it connects, descriptor and all. A program started later must not get
// them: it would pass for the long-ended start of this one (a window
// manager may then open its window behind others), or try a descriptor that
// is closed, or some other file, by then.
constexpr const char* kTakenAtStart[] = {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "WAYLAND_SOCKET"};

bool takenAtStart(const QByteArray& entry)
{
    const QByteArray name = entry.left(entry.indexOf('='));
    return std::any_of(std::begin(kTakenAtStart), std::end(kTakenAtStart),
                       [&](const char* taken) { return name == taken; });
}

// The environment now, for a program to start: without what only this
// start was handed.
std::vector<QByteArray> environmentToHandOn()
{
    std::vector<QByteArray> entries = currentEnvironment();
    std::erase_if(entries, takenAtStart);
    return entries;
}

// The list of pointers a new program takes (its arguments, its environment),
// ending with a null pointer; valid while the texts are.
std::vector<char*> nullTerminated(std::vector<QByteArray>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (QByteArray& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void* waitForTheEnd(void* processId)
{
    const auto pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(processId));
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

// A started program is this process's child: once it ends, its exit status
// is collected on a thread of its own (it may run for hours, a browser or a
// mail program), so that it leaves no zombie behind. The thread does nothing
// else and gets a small stack.
void collectWhenItEnds(pid_t pid)
{
    if (const int error = startWaitingThread(waitForTheEnd, reinterpret_cast<void*>(intptr_t(pid))); error != 0)
        log(QStringLiteral("a started program's end is not waited for: ") + QString::fromLocal8Bit(std::strerror(error)));
}

StartState stateNow()
{
    StartState state {environmentToHandOn(), {}, {}, limitsNow()};
    sigemptyset(&state.notIgnored);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
            sigaddset(&state.notIgnored, signal);
    }
    pthread_sigmask(SIG_SETMASK, nullptr, &state.blocked);
    return state;
}

// The limits a started program gets: the soft limits the program was
// started with, where it raised them since (to make room for the web engine,
// or the engine itself: a mail program that uses select() breaks on a
// descriptor past 1,024), and the hard limits as they are. A limit lowered
// on the running program since (prlimit) is the lower one.
Limits limitsToHandOn(const Limits& atStart)
{
    Limits limits = limitsNow();
    for (size_t resource = 0; resource < limits.size(); ++resource)
        limits[resource].rlim_cur = std::min(limits[resource].rlim_cur, atStart[resource].rlim_cur);
    return limits;
}

// Everything the new process does between its making and its program: set
// up beforehand, as the new process shares this one's memory and may call
// nothing that takes a lock or allocates.
struct ChildSetUp {
    const char* program = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const sigset_t* notIgnored = nullptr;
    const sigset_t* blocked = nullptr;
    const Limits* limits = nullptr;
    // Where the new process leaves the system's error of the step that
    // failed, before it ends; 0 once its program runs.
    volatile int* error = nullptr;
};

// In the new process, which runs on this one's memory and stack until its
// program starts (or it ends): only calls that are safe in a signal
// handler. The signals the program was started with ignored are ignored,
// every other one has its default action (no handler of this program may
// run in the new process); then the limits, a session of its own, no file
// open but standard input, output and error, the signals it was started
// with blocked, and the program.
[[noreturn]] void runInChild(const ChildSetUp& setUp)
{
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP)
            continue;
        struct sigaction action {};
        action.sa_handler = sigismember(setUp.notIgnored, signal) ? SIG_DFL : SIG_IGN;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    for (int resource = 0; resource < RLIM_NLIMITS; ++resource)
        ::setrlimit(resource, &(*setUp.limits)[size_t(resource)]);
    if (::setsid() < 0) {
        *setUp.error = errno;
        ::_exit(127);
    }
    if (::syscall(SYS_close_range, 3u, UINT_MAX, 0u) != 0) {
        // A system without close_range: every descriptor up to the limit.
        const rlim_t files = (*setUp.limits)[RLIMIT_NOFILE].rlim_max;
        const int last = files == RLIM_INFINITY || files > rlim_t(1 << 20) ? 1 << 20 : int(files);
        for (int fd = 3; fd < last; ++fd)
            ::close(fd);
    }
    ::sigprocmask(SIG_SETMASK, setUp.blocked, nullptr);
    ::execve(setUp.program, setUp.argv, setUp.envp);
    *setUp.error = errno;
    ::_exit(127);
}

// Makes the new process without copying this one (vfork: this thread waits
// while the new process runs on its memory, until its program has started),
// so that a large process under a memory limit can still start it, and the
// system says whether the program could be run: 0, or its error.
int spawn(const ChildSetUp& setUp, pid_t& pid)
{
    // No handler of this program may run in the new process while it runs
    // on this one's memory: every signal stays blocked until it has set
    // them to their default.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t made = ::vfork();
    if (made == 0)
        runInChild(setUp);
    const int forkError = made < 0 ? errno : 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (forkError != 0)
        return forkError;
    if (const int error = *setUp.error; error != 0) {
        // It ended with the error: its status is not wanted.
        while (::waitpid(made, nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    pid = made;
    return 0;
}

} // namespace

void keepStartEnvironment()
{
    if (!kept())
        kept() = stateNow();
}

QString startProgram(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> argumentTexts {QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argumentTexts.push_back(argument.toLocal8Bit());
    StartState state = kept() ? *kept() : stateNow();
    const std::vector<char*> argv = nullTerminated(argumentTexts);
    const std::vector<char*> envp = nullTerminated(state.environment);
    const Limits limits = limitsToHandOn(state.limits);
    volatile int error = 0;
    ChildSetUp setUp;
    setUp.program = argv[0];
    setUp.argv = argv.data();
    setUp.envp = envp.data();
    // The signals as the program was started with them: the web engine
    // ignores SIGPIPE inside the process, for one, which a program started
    // with it ignored would keep.
    setUp.notIgnored = &state.notIgnored;
    setUp.blocked = &state.blocked;
    setUp.limits = &limits;
    setUp.error = &error;
    pid_t pid = 0;
    if (const int failed = spawn(setUp, pid); failed != 0)
        return QString::fromLocal8Bit(std::strerror(failed));
    collectWhenItEnds(pid);
    return {};
}

} // namespace platform
