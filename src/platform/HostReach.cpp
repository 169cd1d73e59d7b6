/*
 * Sorts a host's text into local, public or a name still to be looked up, without any network
 * access. reachOfHost normalises the text and tries it as an address, which isLocalAddress judges;
 * only text that is no address is treated as a name.
 */
#include "platform/HostReach.h"

#include <QHostAddress>

namespace platform {

namespace {

bool isLocalIPv4(quint32 a)
{
    const auto in = [a](quint32 network, int bits) { return (a >> (32 - bits)) == (network >> (32 - bits)); };
    return in(0x00000000, 8)      // 0.0.0.0/8, "this network"
           || in(0x0A000000, 8)   // 10.0.0.0/8
           || in(0x64400000, 10)  // 100.64.0.0/10, shared address space
           || in(0x7F000000, 8)   // 127.0.0.0/8, loopback
           || in(0xA9FE0000, 16)  // 169.254.0.0/16, link-local
           || in(0xAC100000, 12)  // 172.16.0.0/12
           || in(0xC0A80000, 16); // 192.168.0.0/16
}

} // namespace

bool isLocalAddress(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    // Also true for plain IPv4, so below here only IPv6 or a null address remains.
    if (mapped)
        return isLocalIPv4(v4);
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    if (address.isLoopback() || address == QHostAddress(QHostAddress::AnyIPv6))
        return true;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    const quint8 first = bytes[0];
    const quint8 second = bytes[1];
    return (first & 0xFE) == 0xFC                      // fc00::/7, unique local
           || (first == 0xFE && (second & 0xC0) == 0x80)  // fe80::/10, link-local
           || (first == 0xFE && (second & 0xC0) == 0xC0); // fec0::/10, the former site-local
}

HostReach reachOfHost(const QString& host)
{
    QString name = host.toLower();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    // Must precede parsing, so that "127.0.0.1." is still recognised as an address.
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    const QHostAddress address(name);
    if (!address.isNull())
        return isLocalAddress(address) ? HostReach::Local : HostReach::Public;
    if (name.isEmpty() || name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")))
        return HostReach::Local;
    return HostReach::Name;
}

} // namespace platform
