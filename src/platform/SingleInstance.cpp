#include "platform/SingleInstance.h"

#include "platform/Application.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

const char kLockName[] = "verevu2014.lock";
const QByteArray kActivate = QByteArrayLiteral("activate\n");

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

bool handOver(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000) || !peerIsThisUser(socket))
        return false;
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return sent;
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

SingleInstance::Claim SingleInstance::claim(const fs::path& folder, int waitMs)
{
    if (m_lock && m_lock->isLocked())
        return Claim::Owner;
    m_lock = std::make_unique<QLockFile>(QString::fromStdString((folder / kLockName).string()));
    // Only a holder that no longer runs makes the lock stale, however old it is.
    m_lock->setStaleLockTime(0);
    const QString name = socketName(folder);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_lock->tryLock(0)) {
            listen(folder);
            return Claim::Owner;
        }
        if (m_lock->error() != QLockFile::LockFailedError)
            return Claim::Unguarded;
        if (handOver(name))
            return Claim::HandedOver;
        // The holder has not opened its socket yet, or is closing.
        if (clock.elapsed() >= waitMs)
            return Claim::Busy;
        QThread::msleep(50);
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

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequest = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(64);
            socket->disconnectFromServer();
            if (request == kActivate && activationRequested)
                guarded([this] { activationRequested(); });
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, readRequest);
        readRequest();
    }
}

} // namespace platform
