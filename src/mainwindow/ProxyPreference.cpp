#include "mainwindow/ProxyPreference.h"

#include <algorithm>
#include <climits>

namespace {

// The whole number that a text starts with (blanks and a sign allowed),
// limited to the 32-bit range; 0 when it starts with none.
int32_t leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > INT32_MAX)
            value = int64_t(INT32_MAX) + 1;
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

ProxyPreference proxyFromPreferences(bool enabled, const QString& address)
{
    ProxyPreference proxy;
    if (!enabled)
        return proxy;
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        proxy.host = address.trimmed();
        return proxy;
    }
    proxy.host = address.left(colon).trimmed();
    if (proxy.host.isEmpty())
        return ProxyPreference();
    const qsizetype second = address.indexOf(QLatin1Char(':'), colon + 1);
    proxy.port = leadingInteger(address.mid(colon + 1, second < 0 ? -1 : second - colon - 1));
    return proxy;
}
