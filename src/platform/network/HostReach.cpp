#include "platform/network/HostReach.h"

#include <QHostAddress>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The first `length` bits of an address (of IPv6, its first 32 bits).
struct Prefix {
    quint32 bits;
    int length;
};

bool within(quint32 address, Prefix prefix)
{
    return (address >> (32 - prefix.length)) == (prefix.bits >> (32 - prefix.length));
}

// The IPv4 ranges where no server of the public internet is.
constexpr Prefix kNotPublicIPv4[] = {
    {0x00000000, 8},  // 0.0.0.0/8, "this network"
    {0x0A000000, 8},  // 10.0.0.0/8, private
    {0x64400000, 10}, // 100.64.0.0/10, shared address space of carriers
    {0x7F000000, 8},  // 127.0.0.0/8, loopback
    {0xA9FE0000, 16}, // 169.254.0.0/16, link-local
    {0xAC100000, 12}, // 172.16.0.0/12, private
    {0xC0000000, 24}, // 192.0.0.0/24, protocol assignments
    {0xC0000200, 24}, // 192.0.2.0/24, documentation
    {0xC0586300, 24}, // 192.88.99.0/24, the former 6to4 relays
    {0xC0A80000, 16}, // 192.168.0.0/16, private
    {0xC6120000, 15}, // 198.18.0.0/15, benchmarking
    {0xC6336400, 24}, // 198.51.100.0/24, documentation
    {0xCB007100, 24}, // 203.0.113.0/24, documentation
    {0xE0000000, 4},  // 224.0.0.0/4, multicast
    {0xF0000000, 4},  // 240.0.0.0/4, reserved, the broadcast address 255.255.255.255 among them
};

// The public internet is given IPv6 addresses from 2000::/3 alone: outside
// it lie unique-local (fc00::/7), link-local (fe80::/10), the former
// site-local (fec0::/10), multicast (ff00::/8), the discard prefix
// (100::/64), local NAT64 prefixes (64:ff9b:1::/48) and what is unassigned.
constexpr Prefix kGlobalIPv6 = {0x20000000, 3};

// The ranges within it where no server of the public internet is.
constexpr Prefix kNotPublicIPv6[] = {
    {0x20010000, 23}, // 2001::/23, protocol assignments (Teredo among them)
    {0x20010DB8, 32}, // 2001:db8::/32, documentation
    {0x3FFF0000, 20}, // 3fff::/20, documentation
};

bool isPublicIPv4(quint32 address)
{
    return std::none_of(std::begin(kNotPublicIPv4), std::end(kNotPublicIPv4),
                        [address](Prefix prefix) { return within(address, prefix); });
}

quint32 ipv4At(const Q_IPV6ADDR& address, int at)
{
    return (quint32(address[at]) << 24) | (quint32(address[at + 1]) << 16) | (quint32(address[at + 2]) << 8) |
           quint32(address[at + 3]);
}

// The IPv4 address that an IPv6 address carries, which a connection to it
// reaches: an IPv4-compatible (::a.b.c.d, the loopback and unspecified
// addresses among them) or IPv4-mapped (::ffff:a.b.c.d) one, one behind the
// NAT64 prefix 64:ff9b::/96, or the site of a 6to4 address (2002:aabb:ccdd::/48).
std::optional<quint32> carriedIPv4(const Q_IPV6ADDR& address)
{
    const quint32 first = ipv4At(address, 0);
    const quint32 second = ipv4At(address, 4);
    const quint32 third = ipv4At(address, 8);
    const bool compatible = first == 0 && second == 0 && third == 0;
    const bool mapped = first == 0 && second == 0 && third == 0x0000FFFF;
    const bool nat64 = first == 0x0064FF9B && second == 0 && third == 0;
    if (compatible || mapped || nat64)
        return ipv4At(address, 12);
    if (within(first, {0x20020000, 16}))
        return (first << 16) | (second >> 16);
    return std::nullopt;
}

bool isPublicIPv6(const Q_IPV6ADDR& address)
{
    if (const std::optional<quint32> ipv4 = carriedIPv4(address))
        return isPublicIPv4(*ipv4);
    const quint32 first = ipv4At(address, 0);
    return within(first, kGlobalIPv6) && std::none_of(std::begin(kNotPublicIPv6), std::end(kNotPublicIPv6),
                                                       [first](Prefix prefix) { return within(first, prefix); });
}

} // namespace

bool isLocalAddress(const QHostAddress& address)
{
    switch (address.protocol()) {
    case QAbstractSocket::IPv4Protocol: return !isPublicIPv4(address.toIPv4Address());
    case QAbstractSocket::IPv6Protocol: return !isPublicIPv6(address.toIPv6Address());
    default: return false;
    }
}

HostReach reachOfHost(const QString& host)
{
    QString name = host.toLower();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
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
