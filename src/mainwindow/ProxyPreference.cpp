#include "mainwindow/ProxyPreference.h"

#include "plist/plistText.h"

namespace {

// The port a text starts with: a whole number after any blanks (every
// Unicode blank, as QString::trimmed takes them) and a sign, limited to the
// 32-bit range; 0 when it starts with none.
int32_t leadingPort(const QString& text)
{
    using namespace plistText;
    return toInt32(leadingNumber(text.toStdString(), {NumberForm::Whole, LeadingBlanks::Unicode}));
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
    proxy.port = leadingPort(address.mid(colon + 1, second < 0 ? -1 : second - colon - 1));
    return proxy;
}
