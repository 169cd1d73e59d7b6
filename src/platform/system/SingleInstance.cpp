#include "platform/system/SingleInstance.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/FileContents.h"
#include "platform/system/FileLimits.h"
#include "platform/system/SaveRecord.h"
#include "platform/system/UnhandledExceptions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

const char kLockName[] = "verevu2014.lock";
const QByteArray kActivate = QByteArrayLiteral("activate\n");
// Sent with the request, on a line of its own after it, when the launcher
// gave this start a token to bring a window forward with (xdg-activation):
// copies that do not know it read the request alone.
const QByteArray kTokenLine = QByteArrayLiteral("activation-token ");
// The longest token handed over; the desktops' own are far shorter.
constexpr qsizetype kMaxTokenBytes = 1024;
const QByteArray kShown = QByteArrayLiteral("shown\n");
const QByteArray kNotShown = QByteArrayLiteral("not-shown\n");
// The window is up, but the desktop did not bring it forward, or gives the
// program no way to ask it (a Wayland desktop without xdg-activation, or a
// start without a token): the program runs as it did.
const QByteArray kNotRaised = QByteArrayLiteral("not-raised\n");
// The answers of a program that starts or quits (sent from a thread
// without Qt).
constexpr char kStarting[] = "starting\n";
constexpr char kQuitting[] = "quitting\n";
// How long a program that starts or quits waits for a later start's request
// before it answers anyway.
constexpr int kBusyRequestWaitMs = 500;
// How often a holder looks whether its window is shown yet.
constexpr int kShowPollMs = 20;
constexpr int kRetryMs = 50;
// The longest path a socket address holds.
constexpr std::size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// A path as the user reads it in a message (the bytes stay as they are
// wherever the path is used).
QString shown(const fs::path& path)
{
    return QString::fromUtf8(path.c_str());
}

// A path from the environment, byte for byte; empty when unset or empty.
fs::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

// The socket's name, from the data folder alone.
std::string socketName(const fs::path& folder)
{
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec)
        canonical = folder;
    const std::string& bytes = canonical.native();
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return "verevu2014-" + hash.toStdString();
}

// Whether the folder is this user's alone: a folder owned by the user that
// nobody else may enter. `follow` follows a symlink at the path.
bool isPrivateFolder(const fs::path& folder, bool follow)
{
    struct stat st {};
    const int result = follow ? ::stat(folder.c_str(), &st) : ::lstat(folder.c_str(), &st);
    return result == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The folder temporary files go in: $TMPDIR when it is an absolute path, else /tmp.
fs::path temporaryFolder()
{
    const fs::path tmp = environmentPath("TMPDIR");
    return tmp.is_absolute() ? tmp : fs::path("/tmp");
}

// Who a file belongs to, in words.
QString ownerOf(const struct stat& st)
{
    return st.st_uid == ::getuid() ? QStringLiteral("this user") : QStringLiteral("user %1").arg(st.st_uid);
}

// What a path that is no socket holds (as lstat sees it), in words.
QString kindOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("symbolic link");
    return QStringLiteral("file");
}

// What stands at a path that is not this user's socket, in words; empty when
// it is one.
QString notOurSocket(const fs::path& path, const struct stat& st)
{
    if (!S_ISSOCK(st.st_mode))
        return QStringLiteral("%1 is not a socket but a %2 of %3").arg(shown(path), kindOf(st), ownerOf(st));
    if (st.st_uid != ::getuid())
        return QStringLiteral("the socket %1 belongs to %2").arg(shown(path), ownerOf(st));
    return QString();
}

bool fillAddress(sockaddr_un& address, const fs::path& path)
{
    const std::string& bytes = path.native();
    if (bytes.empty() || bytes.size() > kMaxSocketPath)
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.data(), bytes.size());
    return true;
}

uid_t peerUser(int fd, bool* known)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    *known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0;
    return credentials.uid;
}

// Closes a file descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d)
        : fd(d)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

enum class Answer {
    Shown,
    NotShown,
    NotRaised,   // the window is up, but the desktop does not let the holder bring it forward
    Starting,    // the holder is starting: it hands over once its window is shown
    Quitting,    // the holder is quitting: it lets go of the lock once its files are saved
    Silent,      // connected, but no answer came in time
    None,        // nobody listens, or the holder closed without answering (it began to quit)
    Unreachable, // what stands at the address is not this user's socket
    GivenUp,     // the wait for the answer was given up
};

// Runs the event loop of this thread (the application's) for up to ms, or
// until the descriptor, when given, has something to read: the program's
// dialogs and signals are served meanwhile.
void serveEventsFor(int ms, int fd = -1)
{
    QElapsedTimer clock;
    clock.start();
    {
        QEventLoop pause;
        QTimer::singleShot(ms, &pause, &QEventLoop::quit);
        std::unique_ptr<QSocketNotifier> readable;
        if (fd >= 0) {
            readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(readable.get(), &QSocketNotifier::activated, &pause, &QEventLoop::quit);
        }
        pause.exec();
    }
    // A loop told to end already (the program quits) returns at once.
    if (const qint64 left = ms - clock.elapsed(); left > 0) {
        if (fd < 0) {
            QThread::msleep(static_cast<unsigned long>(left));
        } else {
            pollfd waiting {fd, POLLIN, 0};
            (void)::poll(&waiting, 1, static_cast<int>(left));
        }
    }
}

// Whether the event loop of this thread is the application's.
bool onApplicationThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Asks the program listening at the address to bring its window to the
// front (with the request), and waits up to waitMs for its answer. With
// keepWaiting, the event loop runs while the answer is awaited, and
// keepWaiting is asked every few milliseconds whether to go on: a holder
// that stops answering (stopped, or hung) keeps no Cancel and no signal
// waiting.
Answer handOver(const fs::path& address, const QByteArray& request, int waitMs,
                const std::function<bool()>& keepWaiting, QString* problem)
{
    struct stat st {};
    if (::lstat(address.c_str(), &st) != 0)
        return Answer::None;
    if (QString what = notOurSocket(address, st); !what.isEmpty()) {
        *problem = what;
        return Answer::Unreachable;
    }
    sockaddr_un sockAddress {};
    if (!fillAddress(sockAddress, address))
        return Answer::None;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd < 0)
        return Answer::None;
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&sockAddress), sizeof sockAddress) != 0)
        return Answer::None; // refused (nobody listens), or a full queue: asked again
    bool known = false;
    const uid_t peer = peerUser(socket.fd, &known);
    if (!known)
        return Answer::None;
    if (peer != ::getuid()) {
        *problem = QStringLiteral("the socket %1 is answered by a program of user %2").arg(shown(address)).arg(peer);
        return Answer::Unreachable;
    }
    if (::send(socket.fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
        return Answer::None;
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    for (;;) {
        const int newline = answer.indexOf('\n');
        if (newline >= 0) {
            answer.truncate(newline + 1);
            break;
        }
        const int left = waitMs - static_cast<int>(clock.elapsed());
        if (left <= 0)
            return Answer::Silent;
        pollfd waiting {socket.fd, POLLIN, 0};
        int ready = 0;
        if (keepWaiting) {
            serveEventsFor(std::min(left, kRetryMs), socket.fd);
            ready = ::poll(&waiting, 1, 0);
            if (ready == 0 && !keepWaiting())
                return Answer::GivenUp;
        } else {
            ready = ::poll(&waiting, 1, left);
        }
        if (ready < 0 && errno != EINTR)
            return Answer::None;
        if (ready <= 0)
            continue;
        char buffer[64];
        const ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return Answer::None;
        answer.append(buffer, got);
        if (answer.size() > 64)
            return Answer::None;
    }
    if (answer == kShown)
        return Answer::Shown;
    if (answer == kNotShown)
        return Answer::NotShown;
    if (answer == kNotRaised)
        return Answer::NotRaised;
    if (answer == kStarting)
        return Answer::Starting;
    if (answer == kQuitting)
        return Answer::Quitting;
    return Answer::None;
}

// Answers every start that asks with what `answer` holds, until `stop` is
// readable: the program is starting or quitting. Runs on a thread of its
// own, without Qt, so it goes on answering while the program waits for the
// disk.
void answerBusy(int listenFd, int stop, const std::atomic<const char*>* answer)
{
    for (;;) {
        pollfd waiting[] = {{listenFd, POLLIN, 0}, {stop, POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waiting[1].revents != 0)
            return;
        for (;;) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            Descriptor connection(fd);
            bool known = false;
            if (peerUser(fd, &known) != ::getuid() || !known)
                continue;
            // The request is read before the answer goes: a connection
            // closed with a request unread is reset rather than ended.
            pollfd request {fd, POLLIN, 0};
            if (::poll(&request, 1, kBusyRequestWaitMs) > 0) {
                char buffer[kMaxTokenBytes + 64];
                (void)::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            }
            const char* said = answer->load();
            (void)::send(fd, said, std::strlen(said), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
}

// Waits before the next try; with `serveEvents`, the event loop of this
// thread runs meanwhile (when it is the application's).
void pauseBeforeRetry(bool serveEvents)
{
    if (serveEvents && onApplicationThread())
        serveEventsFor(kRetryMs);
    else
        QThread::msleep(kRetryMs);
}

// The token the launcher gave this start to bring a window forward with
// (xdg-activation), as the request's line; empty when it gave none, or one
// that cannot go on a line.
QByteArray activationTokenLine()
{
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        return QByteArray();
    const bool printable = std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
    if (!printable || token.size() > kMaxTokenBytes) {
        log(QStringLiteral("the activation token this start was given is not handed over: it is not %1")
                .arg(printable ? QStringLiteral("within %1 bytes").arg(kMaxTokenBytes)
                               : QStringLiteral("printable ASCII")));
        return QByteArray();
    }
    return kTokenLine + token + '\n';
}

enum class LockAttempt { Acquired, Held, Unusable };

// Why no lock can be taken through the lock file's path, in words.
QString unusableReason(int error)
{
    if (error == ELOOP)
        return QStringLiteral("it is a symbolic link");
    if (error == EISDIR)
        return QStringLiteral("it is a folder");
    return QString::fromLocal8Bit(readErrorInWords(error));
}

// Takes the lock file's advisory lock: the file is made when missing, and
// a file that was removed or replaced while it was being locked is tried
// again. A folder that takes no file keeps a lock that is there usable.
// Unusable says why in reason.
LockAttempt takeLock(const fs::path& path, int* lockFd, bool* writable, QString* reason, int* error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        *writable = true;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
        if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
            *writable = false;
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
        }
        if (fd < 0) {
            *error = errno;
            *reason = unusableReason(*error);
            return LockAttempt::Unusable;
        }
        Descriptor guard(fd);
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            *error = errno;
            *reason = unusableReason(*error);
            return LockAttempt::Unusable;
        }
        if (!S_ISREG(opened.st_mode)) {
            *reason = S_ISDIR(opened.st_mode) ? QStringLiteral("it is a folder") : QStringLiteral("it is not a file");
            return LockAttempt::Unusable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK || errno == EINTR)
                return LockAttempt::Held;
            *error = errno;
            *reason = unusableReason(*error);
            return LockAttempt::Unusable;
        }
        // The one that let go of it may have removed it meanwhile: the lock
        // of a file no longer at the path holds nothing.
        struct stat there {};
        if (::lstat(path.c_str(), &there) != 0 || there.st_dev != opened.st_dev || there.st_ino != opened.st_ino)
            continue;
        *lockFd = fd;
        guard.fd = -1;
        return LockAttempt::Acquired;
    }
    return LockAttempt::Held;
}

// The lock file's lines: process number, program name, host name, the
// machine's and the boot's unique ids (as QLockFile writes them, so other
// tools read it), then the socket's address.
SingleInstance::Holder parseLock(const QByteArray& content, bool* complete)
{
    SingleInstance::Holder holder;
    const QList<QByteArray> lines = content.split('\n');
    *complete = content.endsWith('\n') && lines.size() >= 7;
    if (lines.size() >= 3 && content.contains('\n')) {
        bool ok = false;
        const qint64 pid = lines.at(0).toLongLong(&ok);
        holder.pid = ok && pid > 0 ? pid : 0;
        holder.host = lines.at(2).toStdString();
        holder.thisHost = holder.host.empty() || QString::fromUtf8(lines.at(2)) == QSysInfo::machineHostName();
    }
    if (*complete)
        holder.socket = fs::path(lines.at(5).toStdString());
    return holder;
}

QByteArray readLock(const fs::path& path)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    if (fd.fd < 0)
        return QByteArray();
    QByteArray content;
    char buffer[1024];
    while (content.size() < 8192) {
        const ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, got);
    }
    return content;
}

// The lock file and the socket this process holds, for letGoAtOnce: as
// they were when made (a file put in their place since is not this
// process's to remove).
struct HeldFiles {
    std::mutex lock;
    std::string lockPath;
    dev_t lockDevice = 0;
    ino_t lockInode = 0;
    std::string socketPath;
    ino_t socketInode = 0;
};

HeldFiles& heldFiles()
{
    static auto* held = new HeldFiles;
    return *held;
}

// Removes the file when it is still the one of that inode (and device,
// when given).
void unlinkIfStill(const std::string& path, ino_t inode, std::optional<dev_t> device = std::nullopt)
{
    struct stat there {};
    if (!path.empty() && ::lstat(path.c_str(), &there) == 0 && there.st_ino == inode &&
        (!device || there.st_dev == *device))
        ::unlink(path.c_str());
}

} // namespace

SingleInstance::SingleInstance() = default;

void SingleInstance::letGoAtOnce()
{
    HeldFiles& held = heldFiles();
    std::lock_guard<std::mutex> hold(held.lock);
    // The socket first, as at a quit.
    unlinkIfStill(held.socketPath, held.socketInode);
    unlinkIfStill(held.lockPath, held.lockInode, held.lockDevice);
    held.socketPath.clear();
    held.lockPath.clear();
}

SingleInstance::~SingleInstance()
{
    // The socket goes first, so that a start that finds it gone also finds
    // the lock free soon after.
    stopListening();
    releaseLock();
}

fs::path SingleInstance::lockFile(const fs::path& folder)
{
    return folder / kLockName;
}

SingleInstance::Holder SingleInstance::holder(const fs::path& folder)
{
    bool complete = false;
    return parseLock(readLock(lockFile(folder)), &complete);
}

SingleInstance::Claim SingleInstance::claim(const fs::path& folder, int waitMs)
{
    if (m_lockFd >= 0)
        return Claim::Owner;
    m_problem.clear();
    m_problemError = 0;
    const fs::path lock = lockFile(folder);
    QElapsedTimer clock, waited;
    clock.start();
    waited.start();
    // What the holder said last of its start or its quit: from then on the
    // program's dialogs and signals are served while it is waited for.
    std::optional<HolderState> said;
    const QByteArray request = kActivate + activationTokenLine();
    for (;;) {
        switch (takeLock(lock, &m_lockFd, &m_lockWritable, &m_problem, &m_problemError)) {
        case LockAttempt::Acquired:
            m_lockPath = lock;
            if (struct stat opened {}; m_lockWritable && ::fstat(m_lockFd, &opened) == 0) {
                HeldFiles& held = heldFiles();
                std::lock_guard<std::mutex> hold(held.lock);
                held.lockPath = lock.string();
                held.lockDevice = opened.st_dev;
                held.lockInode = opened.st_ino;
            }
            listen(folder);
            // Later starts hear that this program starts, from the moment
            // the lock names its socket until it runs.
            m_busyAnswer = kStarting;
            startBusyAnswers();
            writeLockContent();
            return Claim::Owner;
        case LockAttempt::Unusable:
            return Claim::Unguarded;
        case LockAttempt::Held:
            break;
        }
        // A holder writes its address once it listens. One that is starting
        // says so until its window is up, and one that is quitting until it
        // lets go of the lock once its files are saved; on a slow disk either
        // may take longer than the wait for an answer: it is waited for as
        // long as it answers.
        bool complete = false;
        const Holder held = parseLock(readLock(lock), &complete);
        const auto keepWaiting = [&] {
            bool goOn = true;
            guarded([&] { goOn = whileWaiting(held, said, static_cast<int>(waited.elapsed())); });
            return goOn;
        };
        const bool serveEvents = whileWaiting && onApplicationThread();
        if (complete && held.thisHost && !held.socket.empty()) {
            switch (handOver(held.socket, request, std::max(0, waitMs - static_cast<int>(clock.elapsed())),
                             serveEvents ? std::function<bool()>(keepWaiting) : std::function<bool()>(),
                             &m_problem)) {
            case Answer::Shown:
                return Claim::HandedOver;
            case Answer::NotShown:
                return Claim::NotShown;
            case Answer::NotRaised:
                return Claim::NotRaised;
            case Answer::Starting:
                said = HolderState::Starting;
                clock.restart();
                break;
            case Answer::Quitting:
                said = HolderState::Quitting;
                clock.restart();
                break;
            case Answer::Silent:
                return Claim::Busy;
            case Answer::Unreachable:
                return Claim::Unreachable;
            case Answer::GivenUp:
                return Claim::GivenUp;
            case Answer::None:
                break;
            }
        }
        if (clock.elapsed() >= waitMs)
            return Claim::Busy;
        if (whileWaiting && !keepWaiting())
            return Claim::GivenUp;
        pauseBeforeRetry(bool(whileWaiting));
    }
}

void SingleInstance::listen(const fs::path& folder)
{
    const std::string name = socketName(folder);
    const fs::path temporary = temporaryFolder();
    const auto fits = [&](const fs::path& socketFolder) {
        const std::string bytes = (socketFolder / name).native();
        return bytes.size() <= kMaxSocketPath && bytes.find('\n') == std::string::npos;
    };

    // Listens at the address: a socket of this user left there by a holder
    // that was killed is ours now, since we hold the lock; anything else
    // there is not touched, and said.
    // A socket that could not be made for lack of file descriptors.
    int lackOfDescriptors = 0;
    const auto listenAt = [&](const fs::path& path) {
        sockaddr_un address {};
        if (!fillAddress(address, path))
            return false;
        Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (fd.fd < 0) {
            if (isLackOfDescriptors(errno))
                lackOfDescriptors = errno;
            return false;
        }
        const auto bound = [&] {
            return ::bind(fd.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        };
        if (!bound()) {
            struct stat st {};
            if (errno != EADDRINUSE || ::lstat(path.c_str(), &st) != 0)
                return false;
            if (QString what = notOurSocket(path, st); !what.isEmpty()) {
                report(what + QStringLiteral(": the program listens elsewhere for its later starts"));
                return false;
            }
            if (::unlink(path.c_str()) != 0 || !bound())
                return false;
        }
        struct stat st {};
        if (::listen(fd.fd, 16) != 0 || ::lstat(path.c_str(), &st) != 0)
            return false;
        m_listenFd = fd.fd;
        fd.fd = -1;
        m_socket = path;
        m_socketInode = st.st_ino;
        HeldFiles& held = heldFiles();
        std::lock_guard<std::mutex> hold(held.lock);
        held.socketPath = path.string();
        held.socketInode = st.st_ino;
        return true;
    };

    bool listening = false;
    // The user's runtime folder, when it is one (the user's alone).
    const fs::path runtime = environmentPath("XDG_RUNTIME_DIR");
    if (runtime.is_absolute() && isPrivateFolder(runtime, true) && fits(runtime))
        listening = listenAt(runtime / name);
    // Else a private folder of the user among the temporary files, made when
    // missing; one that someone else made is not used.
    if (!listening) {
        const fs::path shared = temporary / ("verevu2014-" + std::to_string(::getuid()));
        if (::mkdir(shared.c_str(), 0700) != 0 && errno == EEXIST) {
            struct stat st {};
            if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                (st.st_mode & 077) != 0)
                ::chmod(shared.c_str(), 0700);
        }
        if (isPrivateFolder(shared, false)) {
            if (fits(shared))
                listening = listenAt(shared / name);
        } else {
            struct stat st {};
            if (::lstat(shared.c_str(), &st) == 0)
                report(QStringLiteral("%1 is not a private folder of this user (it is a %2 of %3): the program "
                                      "listens elsewhere for its later starts")
                           .arg(shown(shared), kindOf(st), ownerOf(st)));
        }
    }
    // Else a folder of its own that nobody can have made before.
    if (!listening) {
        for (const fs::path& base : {temporary, fs::path("/tmp")}) {
            std::string pattern = (base / ("verevu2014-" + std::to_string(::getuid()) + "-XXXXXX")).native();
            if (pattern.size() + 1 + name.size() > kMaxSocketPath || !::mkdtemp(pattern.data()))
                continue;
            m_madeFolder = pattern;
            listening = listenAt(m_madeFolder / name);
            if (listening)
                break;
            ::rmdir(m_madeFolder.c_str());
            m_madeFolder.clear();
        }
    }
    if (!listening && lackOfDescriptors != 0)
        reportFileProblem(QStringLiteral("no local socket can be made: ") + writeErrorInWords(lackOfDescriptors) +
                              QStringLiteral("; a later start cannot bring this window to the front"),
                          lackOfDescriptors);
    else if (!listening)
        report(QStringLiteral("no local socket can be made: a later start cannot bring this window to the front"));
}

void SingleInstance::writeLockContent()
{
    if (m_lockFd < 0 || !m_lockWritable)
        return;
    const QString application =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QStringLiteral("verevu2014");
    QByteArray content = QByteArray::number(::getpid()) + '\n' + application.toUtf8() + '\n' +
                         QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                         QSysInfo::bootUniqueId() + '\n';
    content += QByteArray(m_socket.c_str()) + '\n';
    // A write like any other: a stop waits for it.
    const SaveUnderWay underWay(m_lockPath);
    if (::ftruncate(m_lockFd, 0) != 0)
        return;
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::pwrite(m_lockFd, content.constData() + written, size_t(content.size() - written), written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

void SingleInstance::startBusyAnswers()
{
    if (m_listenFd < 0 || m_busyAnswers.joinable())
        return;
    m_stopAnswering = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopAnswering < 0)
        return;
    try {
        m_busyAnswers = std::thread(answerBusy, m_listenFd, m_stopAnswering, &m_busyAnswer);
    } catch (const std::system_error&) {
        // No thread to be had: the later starts wait for an answer as long
        // as they wait for one.
        ::close(m_stopAnswering);
        m_stopAnswering = -1;
    }
}

void SingleInstance::stopBusyAnswers()
{
    if (m_busyAnswers.joinable()) {
        const uint64_t stop = 1;
        (void)::write(m_stopAnswering, &stop, sizeof stop);
        m_busyAnswers.join();
    }
    if (m_stopAnswering >= 0) {
        ::close(m_stopAnswering);
        m_stopAnswering = -1;
    }
}

void SingleInstance::announceRunning()
{
    if (m_listenFd < 0 || m_notifier || m_busyAnswer.load() == kQuitting)
        return;
    // Connections the thread has not taken wait in the listener's queue
    // for the event loop.
    stopBusyAnswers();
    m_busyAnswer = nullptr;
    m_notifier = std::make_unique<QSocketNotifier>(m_listenFd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { acceptConnections(); });
}

void SingleInstance::announceQuitting()
{
    // Connections not answered yet are closed: their starts ask again and
    // are told that the program quits.
    m_notifier.reset();
    m_busyAnswer = kQuitting;
    startBusyAnswers();
}

void SingleInstance::stopListening()
{
    // Connections not answered yet are closed with the listener: their
    // starts wait for the lock instead.
    m_notifier.reset();
    stopBusyAnswers();
    {
        HeldFiles& held = heldFiles();
        std::lock_guard<std::mutex> hold(held.lock);
        held.socketPath.clear();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        struct stat st {};
        if (::lstat(m_socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == m_socketInode)
            ::unlink(m_socket.c_str());
    }
    if (!m_madeFolder.empty()) {
        ::rmdir(m_madeFolder.c_str());
        m_madeFolder.clear();
    }
    m_socket.clear();
}

void SingleInstance::releaseLock()
{
    if (m_lockFd < 0)
        return;
    {
        HeldFiles& held = heldFiles();
        std::lock_guard<std::mutex> hold(held.lock);
        held.lockPath.clear();
    }
    // Removed while still locked, and only when it is still the file this
    // process locked; a start that opened it meanwhile sees it gone and
    // tries again.
    struct stat opened {}, there {};
    if (m_lockWritable && ::fstat(m_lockFd, &opened) == 0 && ::lstat(m_lockPath.c_str(), &there) == 0 &&
        opened.st_dev == there.st_dev && opened.st_ino == there.st_ino)
        ::unlink(m_lockPath.c_str());
    ::close(m_lockFd);
    m_lockFd = -1;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Only this user's later starts are answered.
        bool known = false;
        if (peerUser(fd, &known) != ::getuid() || !known) {
            ::close(fd);
            continue;
        }
        // Owned by the listener: closed with it.
        auto* socket = new QLocalSocket(m_notifier.get());
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequest = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(64);
            if (request != kActivate) {
                socket->disconnectFromServer();
                return;
            }
            // One request per connection: what follows it is not read as
            // another.
            QObject::disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
            // The token, when the later start has one, came with the
            // request, in the same write.
            QString token;
            if (socket->canReadLine()) {
                const QByteArray line = socket->readLine(kTokenLine.size() + kMaxTokenBytes + 2);
                if (line.startsWith(kTokenLine) && line.endsWith('\n'))
                    token = QString::fromLatin1(line.mid(kTokenLine.size()).chopped(1));
            }
            Raising raising = Raising::Done;
            if (activationRequested)
                guarded([&] { raising = activationRequested(token); });
            if (raising == Raising::NoWay) {
                socket->write(kNotRaised);
                socket->flush();
                socket->disconnectFromServer();
                return;
            }
            // The answer waits for the window, and gives a quit that is
            // already on its way the time to close the socket instead.
            QTimer::singleShot(kShowPollMs, socket,
                               [this, socket, raising] { answerWhenShown(socket, raising, kShowPollMs); });
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, readRequest);
        readRequest();
    }
}

void SingleInstance::answerWhenShown(QLocalSocket* socket, Raising raising, int waitedMs, int decidedAtMs)
{
    bool shown = false;
    guarded([&] { shown = windowShown && windowShown(); });
    bool waitOn = !shown && waitedMs < showWaitMs;
    if (waitOn && raising == Raising::LeftToTheDesktop) {
        if (decidedAtMs < 0) {
            bool decided = true;
            guarded([&] { decided = !desktopHasDecided || desktopHasDecided(); });
            if (decided)
                decidedAtMs = waitedMs;
        }
        waitOn = waitedMs < raiseWaitMs && (decidedAtMs < 0 || waitedMs - decidedAtMs < raiseGraceMs);
    }
    if (waitOn) {
        QTimer::singleShot(kShowPollMs, socket, [this, socket, raising, waitedMs, decidedAtMs] {
            answerWhenShown(socket, raising, waitedMs + kShowPollMs, decidedAtMs);
        });
        return;
    }
    socket->write(shown ? kShown : raising == Raising::LeftToTheDesktop ? kNotRaised : kNotShown);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace platform
