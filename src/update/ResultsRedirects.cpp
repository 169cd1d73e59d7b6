/*
 * Judges a redirect by its two schemes, then by whether it leaves a public server for a local one;
 * the first rule broken gives the text returned.
 */
#include "update/ResultsRedirects.h"

#include "platform/network/HostReach.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"

#include <QUrl>

namespace resultsdownload {

bool isPublicServer(const QUrl& address, const QHostAddress& connectedTo)
{
    if (!connectedTo.isNull())
        return !platform::isLocalAddress(connectedTo);
    return platform::reachOfHost(address.host()) != platform::HostReach::Local;
}

QString redirectRefusal(const QUrl& from, const QUrl& to, bool fromPublic)
{
    const QString named =
        QStringLiteral(": ") + platform::printableText(platform::displayedAddress(to.toString(QUrl::FullyEncoded)));
    const bool secure = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // Only an https start is held to this: http to http and http to https both pass.
    if (secure && to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("a redirect from https to plain http refused") + named;
    // No connection to the target exists yet, so its host as written decides.
    if (fromPublic && !isPublicServer(to))
        return QStringLiteral("a redirect from a public server to this computer or a private network refused") + named;
    return QString();
}

} // namespace resultsdownload
