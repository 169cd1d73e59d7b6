// Server messages and switches in the results data.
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
