#pragma once

#include <QString>

class QHostAddress;

namespace platform {

// Where the host of an address lies, as far as its text tells.
enum class HostReach {
    // This computer or a network of its own: a loopback, link-local, private
    // or unique-local address (IPv4 or IPv6, an IPv4 address mapped into
    // IPv6 included), the unspecified address, or a "localhost" name.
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
