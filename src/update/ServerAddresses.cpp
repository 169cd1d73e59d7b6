// The addresses on the results server: the results request and the
// event-detail page, on the main server or, while the server's backup switch
// is on, on its backup.
#include "update/ResultsUpdate.h"

#include "platform/system/Diagnostics.h"

namespace {

const QString kUpdateRequestPath = QStringLiteral(
    "/zarvo/verevu2014/onlineupdate/results_update.php"
    "?device=<APP_DEVICE>&type=<APP_TYPE>&version=<APP_VERSION>&server=<APP_SERVER>");
const QString kEventDetailPath = QStringLiteral(
    "/zarvo/verevu2014/onlineupdate/event_details.php"
    "?media_url=<MEDIA_URL>&media_title=<MEDIA_TITLE>&media_text=<MEDIA_TEXT>"
    "&device=<APP_DEVICE>&type=<APP_TYPE>&version=<APP_VERSION>");
const QString kDevice = QStringLiteral("mac");
const QString kRequestType = QStringLiteral("free");

void replaceFirst(QString& text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

// Base64 of the text's UTF-8 bytes in one piece, with "+", "/" and "="
// percent-encoded so that the query carries them as they are.
QString queryBase64(const QString& text)
{
    QString encoded = QString::fromLatin1(text.toUtf8().toBase64());
    encoded.replace(QLatin1Char('+'), QLatin1String("%2B"));
    encoded.replace(QLatin1Char('/'), QLatin1String("%2F"));
    encoded.replace(QLatin1Char('='), QLatin1String("%3D"));
    return encoded;
}

QString withoutTrailingSlash(QString base)
{
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// The path on the chosen server, with the fields every address carries:
// the device, the request type and the program's version.
QString serverAddress(const ResultsUpdate& update, bool backup, const QString& path)
{
    QString address =
        withoutTrailingSlash(backup ? update.backupResultsServerBaseUrl : update.resultsServerBaseUrl) + path;
    replaceFirst(address, QStringLiteral("<APP_DEVICE>"), kDevice);
    replaceFirst(address, QStringLiteral("<APP_TYPE>"), kRequestType);
    replaceFirst(address, QStringLiteral("<APP_VERSION>"), update.appVersion);
    return address;
}

} // namespace

QString ResultsUpdate::getUpdateUrl(const Node& globals) const
{
    const bool backup = featureForceBackupResultsUpdateUrlEnabled(globals);
    QString address = serverAddress(*this, backup, kUpdateRequestPath);
    replaceFirst(address, QStringLiteral("<APP_SERVER>"), backup ? QStringLiteral("backup") : QStringLiteral("main"));
    platform::log(address);
    return address;
}

QString ResultsUpdate::getEventDetailMediaUrl(const Node& globals, const QString& mediaUrl, const QString& title,
                                              const QString& text) const
{
    QString address = serverAddress(*this, featureForceBackupResultsUpdateUrlEnabled(globals), kEventDetailPath);
    replaceFirst(address, QStringLiteral("<MEDIA_URL>"), queryBase64(mediaUrl));
    replaceFirst(address, QStringLiteral("<MEDIA_TITLE>"), queryBase64(title));
    replaceFirst(address, QStringLiteral("<MEDIA_TEXT>"), queryBase64(text));
    platform::log(address);
    return address;
}
