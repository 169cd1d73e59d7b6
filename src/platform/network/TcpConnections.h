#pragma once

#include <QHostAddress>
#include <QList>

#include <vector>

namespace platform {

// The TCP connections of this process, as the system holds them.
//
// Qt's HTTP client (6.4) reads a response's header one byte at a time,
// straight from its socket, and returns to its thread's event loop only
// once no byte is waiting. A server that sends an endless header faster
// than that loop reads it (about a megabyte a second) keeps Qt's network
// thread in the loop for as long as it likes: the abort of the request is
// never taken, the header grows in memory without bound, one core stays
// busy, and destroying the network manager blocks its caller while the
// manager waits for that thread. Shutting the connection down from here
// ends the loop (the next read finds the end of the stream), and Qt then
// takes the abort as usual.
namespace tcpconnections {

// Identities of the TCP sockets open now (their inode numbers).
std::vector<unsigned long> openSockets();

// The connections below are the TCP sockets opened since `before` was taken
// whose peer has the port and, unless `addresses` is empty, one of the
// addresses: those of one request, when it is the only one to that peer.

// The bytes those connections have received so far, all told (what the
// system took in, read by their owner or not).
qint64 bytesReceivedSince(const std::vector<unsigned long>& before, quint16 port, const QList<QHostAddress>& addresses);

// The peer addresses of those connections (an IPv4 peer of a dual-stack
// socket as the IPv4 address).
QList<QHostAddress> peersSince(const std::vector<unsigned long>& before, quint16 port,
                               const QList<QHostAddress>& addresses);

// Shuts down, both ways, those connections that have bytes waiting to be
// read. Returns how many it shut down. The sockets stay open: their owner
// closes them.
int shutDownSince(const std::vector<unsigned long>& before, quint16 port, const QList<QHostAddress>& addresses);

} // namespace tcpconnections

} // namespace platform
