#include "platform/system/StartedProgram.h"

#include "platform/system/Diagnostics.h"

#include <QByteArray>
#include <QFile>

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// What the program was started with: its environment, as "NAME=value"
// entries, the signals it did not ignore, and the signals it blocked.
struct StartState {
    std::vector<QByteArray> environment;
    sigset_t notIgnored;
    sigset_t blocked;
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
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, waitForTheEnd, reinterpret_cast<void*>(intptr_t(pid)));
    pthread_attr_destroy(&attributes);
    if (error != 0)
        log(QStringLiteral("a started program's end is not waited for: ") + QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

void keepStartEnvironment()
{
    if (kept())
        return;
    StartState state {environmentToHandOn(), {}, {}};
    sigemptyset(&state.notIgnored);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
            sigaddset(&state.notIgnored, signal);
    }
    pthread_sigmask(SIG_SETMASK, nullptr, &state.blocked);
    kept() = state;
}

QString startProgram(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> argumentTexts {QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argumentTexts.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> environment = kept() ? kept()->environment : environmentToHandOn();
    const std::vector<char*> argv = nullTerminated(argumentTexts);
    const std::vector<char*> envp = nullTerminated(environment);

    // The new process is made without copying this one (as vfork does), so
    // that a large process under a memory limit can still start it, and the
    // system says whether the program could be run.
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    if (const int error = posix_spawn_file_actions_init(&files); error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    int error = posix_spawn_file_actions_addclosefrom_np(&files, 3);
    if (error == 0)
        error = posix_spawnattr_init(&attributes);
    pid_t pid = 0;
    if (error == 0) {
        short flags = POSIX_SPAWN_SETSID;
        // The signals as the program was started with them: the web engine
        // ignores SIGPIPE inside the process, for one, which a program
        // started with it ignored would keep.
        if (kept()) {
            flags |= POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
            posix_spawnattr_setsigdefault(&attributes, &kept()->notIgnored);
            posix_spawnattr_setsigmask(&attributes, &kept()->blocked);
        }
        posix_spawnattr_setflags(&attributes, flags);
        error = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
    }
    posix_spawn_file_actions_destroy(&files);
    if (error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    collectWhenItEnds(pid);
    return {};
}

} // namespace platform
