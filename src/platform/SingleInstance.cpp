#include "platform/SingleInstance.h"

#include "platform/Application.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

const char kLockName[] = "verevu2014.lock";
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
const QByteArray kNotShown = QByteArrayLiteral("not-shown\n");
// How often a holder looks whether its window is shown yet.
constexpr int kShowPollMs = 20;
// How long a lock whose holder cannot be known, and for which nothing
// answers, is waited for before it is taken for stale.
constexpr int kUnknownHolderStaleMs = 1500;
constexpr int kRetryMs = 50;

// The socket of a data folder: in the user's runtime folder (or the
// temporary folder), named after the user and the folder.
QString socketName(const fs::path& folder)
{
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec)
        canonical = folder;
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString name = QStringLiteral("verevu2014-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A socket path must stay within the length a socket address holds.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && runtime.size() + name.size() < 100)
        return runtime + QLatin1Char('/') + name;
    return name;
}

// Whether the other end of the socket runs as this user: a socket of that
// name made by someone else is not asked for anything.
bool peerIsThisUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

enum class Answer {
    Shown,
    NotShown,
    Silent, // connected, but no answer came in time
    None,   // nobody listens, or the holder closed without answering (it is quitting)
};

Answer handOver(const QString& name, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(std::clamp(waitMs, 1, 1000)) || !peerIsThisUser(socket))
        return Answer::None;
    socket.write(kActivate);
    QElapsedTimer clock;
    clock.start();
    while (!socket.canReadLine()) {
        const int left = waitMs - static_cast<int>(clock.elapsed());
        if (left <= 0)
            return Answer::Silent;
        if (!socket.waitForReadyRead(left) && socket.state() != QLocalSocket::ConnectedState && !socket.canReadLine())
            return Answer::None;
    }
    const QByteArray answer = socket.readLine(64);
    if (answer == kShown)
        return Answer::Shown;
    if (answer == kNotShown)
        return Answer::NotShown;
    return Answer::None;
}

// Whether the lock file says which process of this host holds it (Qt then
// knows whether that process still runs).
bool holderIsKnown(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    return host.isEmpty() || host == QSysInfo::machineHostName();
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance()
{
    // The socket goes first, so that a start that finds it gone also finds
    // the lock free soon after.
    m_server.reset();
    m_lock.reset();
}

fs::path SingleInstance::lockFile(const fs::path& folder)
{
    return folder / kLockName;
}

int64_t SingleInstance::holder(const fs::path& folder)
{
    QLockFile lock(QString::fromStdString(lockFile(folder).string()));
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

SingleInstance::Claim SingleInstance::claim(const fs::path& folder, int waitMs)
{
    if (m_lock && m_lock->isLocked())
        return Claim::Owner;
    m_lock = std::make_unique<QLockFile>(QString::fromStdString(lockFile(folder).string()));
    // Only a holder that no longer runs makes the lock stale, however old it is.
    m_lock->setStaleLockTime(0);
    const QString name = socketName(folder);
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer unknownHolder;
    for (;;) {
        if (m_lock->tryLock(0)) {
            listen(folder);
            return Claim::Owner;
        }
        if (m_lock->error() != QLockFile::LockFailedError)
            return Claim::Unguarded;
        // A holder that is starting answers once its window is shown; one
        // that is quitting has closed its socket and lets go of the lock soon.
        switch (handOver(name, std::max(0, waitMs - static_cast<int>(clock.elapsed())))) {
        case Answer::Shown:
            return Claim::HandedOver;
        case Answer::NotShown:
            return Claim::NotShown;
        case Answer::Silent:
            return Claim::Busy;
        case Answer::None:
            break;
        }
        if (holderIsKnown(*m_lock)) {
            unknownHolder.invalidate();
        } else if (!unknownHolder.isValid()) {
            unknownHolder.start();
        } else if (unknownHolder.elapsed() >= kUnknownHolderStaleMs) {
            // Empty, unreadable, or written on another host, and nobody here
            // answers for it. A live holder on this host still keeps it:
            // Qt removes only a lock file that no process holds open locked.
            m_lock->removeStaleLockFile();
            unknownHolder.invalidate();
            continue;
        }
        if (clock.elapsed() >= waitMs)
            return Claim::Busy;
        QThread::msleep(kRetryMs);
    }
}

void SingleInstance::listen(const fs::path& folder)
{
    const QString name = socketName(folder);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        // A socket file left by a holder that was killed: ours now, since we
        // hold the lock.
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            m_server.reset();
            return;
        }
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { acceptConnections(); });
}

void SingleInstance::stopListening()
{
    // Connections not answered yet are closed with the server: their starts
    // wait for the lock instead.
    m_server.reset();
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequest = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(64);
            if (request != kActivate) {
                socket->disconnectFromServer();
                return;
            }
            if (activationRequested)
                guarded([this] { activationRequested(); });
            // The answer waits for the window, and gives a quit that is
            // already on its way the time to close the socket instead.
            QTimer::singleShot(kShowPollMs, socket, [this, socket] { answerWhenShown(socket, kShowPollMs); });
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, readRequest);
        readRequest();
    }
}

void SingleInstance::answerWhenShown(QLocalSocket* socket, int waitedMs)
{
    bool shown = false;
    guarded([&] { shown = windowShown && windowShown(); });
    if (!shown && waitedMs < showWaitMs) {
        QTimer::singleShot(kShowPollMs, socket, [this, socket, waitedMs] { answerWhenShown(socket, waitedMs + kShowPollMs); });
        return;
    }
    socket->write(shown ? kShown : kNotShown);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace platform
