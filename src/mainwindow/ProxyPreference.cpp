#include "mainwindow/ProxyPreference.h"

#include "plist/plistText.h"

#include <QHostAddress>

namespace {

// The port a text starts with: a whole number after any blanks (every
// Unicode blank, as QString::trimmed takes them) and a sign, limited to the
// 32-bit range; 0 when it starts with none.
int32_t leadingPort(const QString& text)
{
    using namespace plistText;
    return toInt32(leadingNumber(text.toStdString(), {NumberForm::Whole, LeadingBlanks::Unicode}));
}

// The port of the text after a host's ":", up to the next ":" or the end.
int32_t portAfterColon(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return leadingPort(text.left(colon));
}

bool isIPv6Address(const QString& text)
{
    const QHostAddress address(text);
    return !address.isNull() && address.protocol() == QAbstractSocket::IPv6Protocol;
}

// The host and port of an address that starts with "[": an IPv6 address in
// brackets, then nothing or ":" and a port. An empty host when it is none.
ProxyPreference bracketedProxy(const QString& address)
{
    ProxyPreference proxy;
    const qsizetype close = address.indexOf(QLatin1Char(']'));
    const QString inside = address.mid(1, close - 1);
    const QString rest = address.mid(close + 1);
    if (close < 0 || !isIPv6Address(inside) || !(rest.trimmed().isEmpty() || rest.startsWith(QLatin1Char(':'))))
        return proxy;
    proxy.host = inside;
    if (!rest.trimmed().isEmpty())
        proxy.port = portAfterColon(rest.mid(1));
    return proxy;
}

} // namespace

ProxyPreference proxyFromPreferences(bool enabled, const QString& address)
{
    ProxyPreference proxy;
    if (!enabled)
        return proxy;
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1Char('['))) {
        proxy = bracketedProxy(trimmed);
    } else if (const qsizetype colon = address.indexOf(QLatin1Char(':')); colon < 0) {
        proxy.host = trimmed;
    } else {
        proxy.host = address.left(colon).trimmed();
        if (!proxy.host.isEmpty())
            proxy.port = portAfterColon(address.mid(colon + 1));
    }

    if (trimmed.isEmpty())
        proxy.problem = QStringLiteral("the proxy is switched on but has no address");
    else if (isIPv6Address(trimmed))
        proxy.problem = QStringLiteral("the proxy's address is an IPv6 address without brackets: it is written "
                                       "[address] or [address]:port");
    else if (proxy.host.isEmpty())
        proxy.problem = QStringLiteral("the proxy's address names no host");
    else if (proxy.port < 1 || proxy.port > 65535)
        proxy.problem = QStringLiteral("the proxy's address names no port from 1 to 65535");
    return proxy;
}
