#include "platform/UrlOpener.h"

#include "platform/Environment.h"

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

bool openUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return false;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())
        return false;
    if (observer())
        observer()(address);
    if (isNonInteractive()) {
        printDiagnostic(QStringLiteral("open-url: ") + address);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace platform
