#include "platform/network/UrlOpener.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Environment.h"
#include "platform/system/StartedProgram.h"
#include "platform/text/HostDisplay.h"

#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {
std::function<void(const QString&)>& observer()
{
    static std::function<void(const QString&)> instance;
    return instance;
}

// The program that opens an address as the desktop does: its opener
// (xdg-open, which hands mail addresses to the mail program and web
// addresses to the browser the user chose), else, for a web address, the
// browser that the environment names, as Qt's own choice goes. Started by
// the program itself, not through Qt, so that it gets the environment the
// program was started with and none of its open files.
QString desktopOpener(bool web)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty() || !web)
        return opener;
    QString browser = qEnvironmentVariable("DEFAULT_BROWSER");
    if (browser.isEmpty())
        browser = qEnvironmentVariable("BROWSER");
    return browser.isEmpty() ? QString() : QStandardPaths::findExecutable(browser);
}
} // namespace

void setUrlOpenerObserver(std::function<void(const QString&)> newObserver)
{
    observer() = std::move(newObserver);
}

QString openedAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() ? QString::fromLatin1(url.toEncoded()) : QString();
}

bool isWebAddress(const QString& address)
{
    return isWebAddress(QUrl(address, QUrl::StrictMode));
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const bool mail = url.isValid() && url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    if (!mail && !isWebAddress(address))
        return false;
    if (observer())
        observer()(address);
    if (isNonInteractive()) {
        printDiagnostic(QStringLiteral("open-url: ") + address);
        return true;
    }
    const QString program = desktopOpener(!mail);
    const QString failure = program.isEmpty() ? QStringLiteral("no program to open it was found")
                                              : startProgram(program, {openedAddress(address)});
    if (failure.isEmpty())
        return true;
    log(QStringLiteral("could not start ") + (program.isEmpty() ? QStringLiteral("xdg-open") : program) +
        QStringLiteral(": ") + failure);
    report((mail ? QStringLiteral("mail address not opened: the mail program could not be started: ")
                 : QStringLiteral("address not opened: the web browser could not be started: ")) +
           quotedAddress(address));
    return false;
}

} // namespace platform
