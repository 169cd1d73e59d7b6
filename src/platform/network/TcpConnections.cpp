#include "platform/network/TcpConnections.h"

#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace platform::tcpconnections {

namespace {

// Calls `visit(fd, inode)` for each TCP socket open in this process.
template <typename Visit>
void forEachTcpSocket(Visit&& visit)
{
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return;
    const int own = dirfd(descriptors);
    while (const dirent* entry = readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        struct stat status {};
        if (fstat(int(fd), &status) != 0 || !S_ISSOCK(status.st_mode))
            continue;
        int type = 0;
        socklen_t typeLength = sizeof type;
        if (getsockopt(int(fd), SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_STREAM)
            continue;
        sockaddr_storage local {};
        socklen_t localLength = sizeof local;
        if (getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            (local.ss_family != AF_INET && local.ss_family != AF_INET6))
            continue;
        visit(int(fd), static_cast<unsigned long>(status.st_ino));
    }
    closedir(descriptors);
}

// Calls `visit(fd, peer)` for each of the connections of one request (see
// the header): a TCP socket opened since `before`, connected to the port and
// to one of the addresses (any, when none is given).
template <typename Visit>
void forEachConnectionSince(const std::vector<unsigned long>& before, quint16 port, const QList<QHostAddress>& addresses,
                            Visit&& visit)
{
    forEachTcpSocket([&](int fd, unsigned long inode) {
        if (std::binary_search(before.begin(), before.end(), inode))
            return;
        sockaddr_storage peer {};
        socklen_t peerLength = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            return;
        QHostAddress address(reinterpret_cast<const sockaddr*>(&peer));
        if (address.isNull())
            return;
        const quint16 peerPort = peer.ss_family == AF_INET
            ? ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port)
            : ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
        if (peerPort != port)
            return;
        // An IPv4 peer of a dual-stack socket shows as an IPv4 address
        // mapped into IPv6.
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped && address.protocol() == QAbstractSocket::IPv6Protocol)
            address = QHostAddress(v4);
        if (!addresses.isEmpty() && std::none_of(addresses.begin(), addresses.end(), [&](const QHostAddress& wanted) {
                return wanted.isEqual(address, QHostAddress::TolerantConversion);
            }))
            return;
        visit(fd, address);
    });
}

} // namespace

std::vector<unsigned long> openSockets()
{
    std::vector<unsigned long> inodes;
    forEachTcpSocket([&](int, unsigned long inode) { inodes.push_back(inode); });
    std::sort(inodes.begin(), inodes.end());
    return inodes;
}

qint64 bytesReceivedSince(const std::vector<unsigned long>& before, quint16 port, const QList<QHostAddress>& addresses)
{
    qint64 received = 0;
    forEachConnectionSince(before, port, addresses, [&](int fd, const QHostAddress&) {
        tcp_info info {};
        socklen_t length = sizeof info;
        // The count came with Linux 4.1; an older system tells nothing.
        if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
            length >= offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
            received += static_cast<qint64>(info.tcpi_bytes_received);
    });
    return received;
}

QList<QHostAddress> peersSince(const std::vector<unsigned long>& before, quint16 port,
                               const QList<QHostAddress>& addresses)
{
    QList<QHostAddress> peers;
    forEachConnectionSince(before, port, addresses, [&](int, const QHostAddress& peer) {
        if (!peers.contains(peer))
            peers.append(peer);
    });
    return peers;
}

int shutDownSince(const std::vector<unsigned long>& before, quint16 port, const QList<QHostAddress>& addresses)
{
    int shut = 0;
    forEachConnectionSince(before, port, addresses, [&](int fd, const QHostAddress&) {
        // Only a connection with bytes waiting to be read can hold its
        // reader: one that waits for the peer leaves Qt free to take the
        // abort, and shut down under it Qt would send the request again.
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0)
            return;
        if (shutdown(fd, SHUT_RDWR) == 0)
            ++shut;
    });
    return shut;
}

} // namespace platform::tcpconnections
