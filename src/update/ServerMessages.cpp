// Server messages and switches in the results data, and the addresses on the
// results server.
//
// A message is the dict at Globals / ResultsDataMessage / message id /
// DESKTOP / edition key; a switch is the boolean under the edition key of
// Globals / AppFeaturesEnabled / feature id / DESKTOP. Anything missing, or a
// plain value where a dict belongs, reads as empty text or false.
#include "app/App.h"

#include "app/TAK_Debug.h"
#include "plist/plistDict.h"
#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"

#include <QRegularExpression>
#include <QUrl>

#include <climits>
#include <initializer_list>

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

// Steps down from `node` through the keys; null when a step cannot be
// taken. The results data are only read: nothing is added on the way.
App::Node descend(App::Node node, std::initializer_list<QString> keys)
{
    for (const QString& key : keys) {
        if (!node)
            return nullptr;
        node = node->findChild(key.toStdString());
    }
    return node;
}

void replaceFirst(QString& text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

// The decimal number a version text starts with; 0 when it starts with none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

// Opens an address from the server only when it is an absolute http or
// https address; anything else is noted in the log and left alone.
void openServerAddress(const QString& address)
{
    if (address.isEmpty())
        return;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        platform::openUrl(address);
        return;
    }
    TAK_Debug::log(QStringLiteral("MessageMoreURL ignored: not an absolute http or https address"));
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

} // namespace

QString App::appType() const
{
    return AppType_FREE;
}

QString App::stringInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key)
{
    const Node message = descend(globals, {ResultData_Message_Key, messageId, AppPlatform_DESKTOP, appType});
    const std::string name = key.toStdString();
    QString value;
    if (message && message->Exists(name))
        value = QString::fromStdString(message->GetString(name));
    if (TAK_Debug::isLogging())
        TAK_Debug::log(QStringLiteral("MessageId:") + messageId + QStringLiteral(" AppType:") + appType +
                       QStringLiteral(" -> String for key ") + key + QStringLiteral(": ") + value);
    return value;
}

bool App::boolInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key)
{
    const Node message = descend(globals, {ResultData_Message_Key, messageId, AppPlatform_DESKTOP, appType});
    const std::string name = key.toStdString();
    const bool value = message && message->Exists(name) && message->GetBoolean(name);
    if (TAK_Debug::isLogging())
        TAK_Debug::log(QStringLiteral("MessageId:") + messageId + QStringLiteral(" AppType:") + appType +
                       QStringLiteral(" -> Bool for key ") + key +
                       (value ? QStringLiteral(": true") : QStringLiteral(": false")));
    return value;
}

bool App::featureEnabledInResultsData(const QString& featureId, const QString& appType)
{
    const Node platform = descend(globals, {ResultData_FeaturesEnabled_Key, featureId, AppPlatform_DESKTOP});
    const std::string name = appType.toStdString();
    const bool value = platform && platform->Exists(name) && platform->GetBoolean(name);
    if (TAK_Debug::isLogging())
        TAK_Debug::log(QStringLiteral("FeatureId:") + featureId + QStringLiteral(" AppType:") + appType +
                       QStringLiteral(" -> Bool for key ") + ResultData_FeaturesEnabled_Key +
                       (value ? QStringLiteral(": true") : QStringLiteral(": false")));
    return value;
}

bool App::featureForceBackupResultsUpdateUrlEnabled()
{
    return featureEnabledInResultsData(ResultData_Feature_Id_ForceBackupResultUpdateURL, appType());
}

bool App::featureEventsDetailURLEnabled()
{
    return featureEnabledInResultsData(ResultData_Feature_Id_EventsDetailURL, appType());
}

bool App::messageInResultsDataShouldBeDisplayed()
{
    return boolInResultsDataMessageWithId(ResultData_Message_Id_DefaultMessage, appType(),
                                          QStringLiteral("AlwaysForceMessageDisplay"));
}

void App::handleResultDataMessage()
{
    const QString edition = appType();

    // The update message: shown when the server knows a newer version.
    {
        const QString& id = ResultData_Message_Id_AppUpdateMessage;
        const QString more = stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageMoreString"));
        const QString address = stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageMoreURL"));
        const QString close = stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageCloseString"));
        const QString message = stringInResultsDataMessageWithId(id, edition, QStringLiteral("Message"));
        const QString lastVersion = stringInResultsDataMessageWithId(id, edition, QStringLiteral("LastAppVersion"));
        if (leadingNumber(appVersion) < leadingNumber(lastVersion)) {
            platform::MessageDialog dialog;
            dialog.icon = platform::DialogIcon::Note;
            dialog.message = QStringLiteral("Update available");
            dialog.explanation = message;
            dialog.actionCaption = more;
            dialog.alternateCaption = close;
            dialog.alternateVisible = true;
            dialog.cancelVisible = false;
            if (platform::showMessageDialog(dialog) == platform::DialogButton::Action)
                openServerAddress(address);
        }
    }

    // The informational message: shown after every download while the
    // server forces it.
    const QString& id = ResultData_Message_Id_DefaultMessage;
    const QString more = stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageMoreString"));
    const QString address = stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageMoreURL"));
    const QString close = stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageCloseString"));
    const QString message = stringInResultsDataMessageWithId(id, edition, QStringLiteral("Message"));
    if (!message.isEmpty() && messageInResultsDataShouldBeDisplayed()) {
        const QString action = more.isEmpty() ? close : more;
        const QString closing = more.isEmpty() ? QString() : close;
        platform::MessageDialog dialog;
        dialog.icon = platform::DialogIcon::Note;
        dialog.message = QStringLiteral("Info");
        dialog.explanation = message;
        dialog.actionCaption = action;
        dialog.alternateCaption = closing;
        dialog.alternateVisible = !closing.isEmpty();
        dialog.cancelVisible = false;
        pref_UpdatesCountForUserMessageDisplay = 0;
        if (platform::showMessageDialog(dialog) == platform::DialogButton::Action)
            openServerAddress(address);
    } else if (pref_UpdatesCountForUserMessageDisplay < INT32_MAX) {
        ++pref_UpdatesCountForUserMessageDisplay;
    }
}

QString App::getUpdateUrl()
{
    const bool backup = featureForceBackupResultsUpdateUrlEnabled();
    QString address =
        withoutTrailingSlash(backup ? backupResultsServerBaseUrl : resultsServerBaseUrl) + kUpdateRequestPath;
    replaceFirst(address, QStringLiteral("<APP_DEVICE>"), kDevice);
    replaceFirst(address, QStringLiteral("<APP_TYPE>"), kRequestType);
    replaceFirst(address, QStringLiteral("<APP_VERSION>"), appVersion);
    replaceFirst(address, QStringLiteral("<APP_SERVER>"), backup ? QStringLiteral("backup") : QStringLiteral("main"));
    TAK_Debug::log(address);
    return address;
}

QString App::getEventDetailMediaUrl(const QString& mediaUrl, const QString& title, const QString& text)
{
    const bool backup = featureForceBackupResultsUpdateUrlEnabled();
    QString address =
        withoutTrailingSlash(backup ? backupResultsServerBaseUrl : resultsServerBaseUrl) + kEventDetailPath;
    replaceFirst(address, QStringLiteral("<MEDIA_URL>"), queryBase64(mediaUrl));
    replaceFirst(address, QStringLiteral("<MEDIA_TITLE>"), queryBase64(title));
    replaceFirst(address, QStringLiteral("<MEDIA_TEXT>"), queryBase64(text));
    replaceFirst(address, QStringLiteral("<APP_DEVICE>"), kDevice);
    replaceFirst(address, QStringLiteral("<APP_TYPE>"), kRequestType);
    replaceFirst(address, QStringLiteral("<APP_VERSION>"), appVersion);
    TAK_Debug::log(address);
    return address;
}
