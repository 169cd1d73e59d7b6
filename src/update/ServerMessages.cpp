// Server messages and switches in the results data.
//
// A message is the dict at Globals / ResultsDataMessage / message id /
// DESKTOP / edition key; a switch is the boolean under the edition key of
// Globals / AppFeaturesEnabled / feature id / DESKTOP. Anything missing, or a
// plain value where a dict belongs, reads as empty text or false.
#include "app/App.h"

#include "platform/Diagnostics.h"
#include "plist/plistDict.h"
#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"

#include <QRegularExpression>

#include <algorithm>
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

// The dict of one message under the platform and edition keys.
App::Node messageNode(const App& app, const QString& messageId, const QString& appType)
{
    return descend(app.globals, {app.ResultData_Message_Key, messageId, app.AppPlatform_DESKTOP, appType});
}

// Whether the node holds a real true under the key (a missing key, or a
// value of another type, reads as false).
bool trueUnder(const App::Node& node, const QString& key)
{
    const std::string name = key.toStdString();
    return node && node->Exists(name) && node->GetBoolean(name);
}

// A text of a message as the server wrote it. The download's references were
// decoded once when it was taken, so the stored text is read as it stands
// (the typed getter would decode a second time). A text over several lines
// is stored with each line followed by a CR; it comes back with its lines
// (blank ones and leading tabs too) ended by LF, the last one by nothing.
QString serverText(std::string stored)
{
    if (stored.find('\r') != std::string::npos) {
        if (stored.back() == '\r')
            stored.pop_back();
        std::replace(stored.begin(), stored.end(), '\r', '\n');
    }
    return QString::fromStdString(stored);
}

// The decimal number a version text starts with; 0 when it starts with none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

// The text fields of one message, read in this order.
struct ServerMessage {
    QString more;    // caption of the button that opens the address
    QString address;
    QString close;   // caption of the button that closes the dialog
    QString message;
};

ServerMessage readServerMessage(App& app, const QString& id, const QString& edition)
{
    ServerMessage fields;
    fields.more = app.stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageMoreString"));
    fields.address = app.stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageMoreURL"));
    fields.close = app.stringInResultsDataMessageWithId(id, edition, QStringLiteral("MessageCloseString"));
    fields.message = app.stringInResultsDataMessageWithId(id, edition, QStringLiteral("Message"));
    return fields;
}

// Shows a message in a note dialog without a cancel button. Its action
// button opens the message's address, only when that is an absolute http or
// https address; anything else is noted in the log and left alone.
void showServerMessage(const QString& title, const QString& text, const QString& action, const QString& alternate,
                       bool alternateVisible, const QString& address)
{
    platform::MessageDialog dialog;
    dialog.icon = platform::DialogIcon::Note;
    dialog.message = title;
    dialog.explanation = text;
    dialog.actionCaption = action;
    dialog.alternateCaption = alternate;
    dialog.alternateVisible = alternateVisible;
    dialog.cancelVisible = false;
    if (platform::showMessageDialog(dialog) != platform::DialogButton::Action || address.isEmpty())
        return;
    if (platform::isWebAddress(address))
        platform::openUrl(address);
    else
        platform::log(QStringLiteral("MessageMoreURL ignored: not an absolute http or https address"));
}

} // namespace

QString App::appType() const
{
    return AppType_FREE;
}

QString App::stringInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key)
{
    const Node message = messageNode(*this, messageId, appType);
    const std::string name = key.toStdString();
    QString value;
    if (message && message->Exists(name))
        value = serverText(message->GetValue(name));
    if (platform::isLogging())
        platform::log(QStringLiteral("MessageId:") + messageId + QStringLiteral(" AppType:") + appType +
                       QStringLiteral(" -> String for key ") + key + QStringLiteral(": ") + value);
    return value;
}

bool App::boolInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key)
{
    const bool value = trueUnder(messageNode(*this, messageId, appType), key);
    if (platform::isLogging())
        platform::log(QStringLiteral("MessageId:") + messageId + QStringLiteral(" AppType:") + appType +
                       QStringLiteral(" -> Bool for key ") + key +
                       (value ? QStringLiteral(": true") : QStringLiteral(": false")));
    return value;
}

bool App::featureEnabledInResultsData(const QString& featureId, const QString& appType)
{
    const Node platform = descend(globals, {ResultData_FeaturesEnabled_Key, featureId, AppPlatform_DESKTOP});
    const bool value = trueUnder(platform, appType);
    if (platform::isLogging())
        platform::log(QStringLiteral("FeatureId:") + featureId + QStringLiteral(" AppType:") + appType +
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
    const QString& updateId = ResultData_Message_Id_AppUpdateMessage;
    const ServerMessage update = readServerMessage(*this, updateId, edition);
    const QString lastVersion = stringInResultsDataMessageWithId(updateId, edition, QStringLiteral("LastAppVersion"));
    if (leadingNumber(appVersion) < leadingNumber(lastVersion))
        showServerMessage(QStringLiteral("Update available"), update.message, update.more, update.close, true,
                          update.address);

    // The informational message: shown after every download while the
    // server forces it.
    const ServerMessage info = readServerMessage(*this, ResultData_Message_Id_DefaultMessage, edition);
    if (!info.message.isEmpty() && messageInResultsDataShouldBeDisplayed()) {
        // Without a "more" caption the closing caption goes on the one
        // button, which still opens the address.
        const QString action = info.more.isEmpty() ? info.close : info.more;
        const QString closing = info.more.isEmpty() ? QString() : info.close;
        pref_UpdatesCountForUserMessageDisplay = 0;
        showServerMessage(QStringLiteral("Info"), info.message, action, closing, !closing.isEmpty(), info.address);
    } else if (pref_UpdatesCountForUserMessageDisplay < INT32_MAX) {
        ++pref_UpdatesCountForUserMessageDisplay;
    }
}
