/*
 * Checks an address by scheme and host, tells the observer, then prints it or hands it to the
 * desktop. A refused address reaches none of these steps. The observer is one process-wide slot,
 * empty until set.
 */
#include "platform/UrlOpener.h"

#include "platform/Diagnostics.h"
#include "platform/Environment.h"
#include "platform/HostDisplay.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
std::function<void(const QString&)>& observer()
{
    static std::function<void(const QString&)> instance;
    return instance;
}
} // namespace

void setUrlOpenerObserver(std::function<void(const QString&)> newObserver)
{
    observer() = std::move(newObserver);
}

bool isWebAddress(const QString& address)
{
    return isWebAddress(QUrl(address, QUrl::StrictMode));
}

bool isWebAddress(const QUrl& url)
{
    // The host test refuses addresses such as http:page, which parse and have the right scheme but
    // name no server.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // Tested apart, because a mailto address has no host and isWebAddress would refuse it.
    const bool mail = url.isValid() && url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    if (!mail && !isWebAddress(address))
        return false;
    // The observer only watches: the address is still printed or opened afterwards.
    if (observer())
        observer()(address);
    if (isNonInteractive()) {
        printDiagnostic(QStringLiteral("open-url: ") + address);
        return true;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    report((mail ? QStringLiteral("mail address not opened: the mail program could not be started: ")
                 : QStringLiteral("address not opened: the web browser could not be started: ")) +
           quotedAddress(address));
    return false;
}

} // namespace platform
