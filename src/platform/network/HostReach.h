#pragma once

#include <QString>

class QHostAddress;

namespace platform {

// Where the host of an address lies, as far as its text tells.
enum class HostReach {
    // Not on the public internet: this computer or a network of its own (a
    // loopback, link-local, private or unique-local address, the
    // unspecified address, a "localhost" name), or an address of a range set
    // aside for a special use that no public server has (documentation,
    // benchmarking, shared carrier space, multicast, broadcast, reserved). An
    // IPv6 address that carries an IPv4 one (mapped, compatible, NAT64,
    // 6to4) lies where that IPv4 address lies.
    Local,
    // An address of the public internet.
    Public,
    // A host name: where it lies is known once it is looked up.
    Name,
};

HostReach reachOfHost(const QString& host);

// Whether the address is one of those counted as Local above.
bool isLocalAddress(const QHostAddress& address);

} // namespace platform
