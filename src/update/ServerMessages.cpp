// Server messages and switches in the results data.
//
// A message is the dict at Globals / ResultsDataMessage / message id /
// DESKTOP / edition key; a switch is the boolean under the edition key of
// Globals / AppFeaturesEnabled / feature id / DESKTOP. Anything missing, or a
// plain value where a dict belongs, reads as empty text or false.
#include "update/ResultsUpdate.h"

#include "platform/network/UrlOpener.h"
#include "platform/system/Diagnostics.h"
#include "platform/windows/Dialogs.h"
#include "plist/plistDict.h"
#include "plist/plistText.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace {

// Steps down from `node` through the keys; null when a step cannot be
// taken. The results data are only read: nothing is added on the way.
ResultsUpdate::Node descend(ResultsUpdate::Node node, std::initializer_list<QString> keys)
{
    for (const QString& key : keys) {
        if (!node)
            return nullptr;
        node = node->findChild(key.toStdString());
    }
    return node;
}

// The dict of one message under the platform and edition keys.
ResultsUpdate::Node messageNode(const ResultsUpdate& update, const ResultsUpdate::Node& globals,
                               const QString& messageId, const QString& appType)
{
    return descend(globals, {update.ResultData_Message_Key, messageId, update.AppPlatform_DESKTOP, appType});
}

// Whether the node holds a real true under the key (a missing key, or a
// value of another type, reads as false).
bool trueUnder(const ResultsUpdate::Node& node, const QString& key)
{
    return node && node->readBoolean(key.toStdString());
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

// The decimal number a version text starts with, after ASCII blanks and a
// sign; 0 when it starts with none. "1.5e-3" is version 1.5.
double versionNumber(const QString& text)
{
    using namespace plistText;
    return leadingNumber(text.toStdString(), {NumberForm::Decimal, LeadingBlanks::Ascii});
}

// The text fields of one message, read in this order.
struct ServerMessage {
    QString more;    // caption of the button that opens the address
    QString address;
    QString close;   // caption of the button that closes the dialog
    QString message;
};

ServerMessage readServerMessage(const ResultsUpdate& update, const ResultsUpdate::Node& globals, const QString& id,
                                const QString& edition)
{
    ServerMessage fields;
    fields.more = update.stringInResultsDataMessageWithId(globals, id, edition, QStringLiteral("MessageMoreString"));
    fields.address = update.stringInResultsDataMessageWithId(globals, id, edition, QStringLiteral("MessageMoreURL"));
    fields.close = update.stringInResultsDataMessageWithId(globals, id, edition, QStringLiteral("MessageCloseString"));
    fields.message = update.stringInResultsDataMessageWithId(globals, id, edition, QStringLiteral("Message"));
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
    // It comes when a download ends, while the user may be typing or
    // clicking: none of that answers it.
    dialog.answerAfterDelay = true;
    if (platform::showMessageDialog(dialog) != platform::DialogButton::Action || address.isEmpty())
        return;
    if (platform::isWebAddress(address))
        platform::openUrl(address);
    else
        platform::log(QStringLiteral("MessageMoreURL ignored: not an absolute http or https address"));
}

} // namespace

QString ResultsUpdate::appType() const
{
    return AppType_FREE;
}

QString ResultsUpdate::stringInResultsDataMessageWithId(const Node& globals, const QString& messageId,
                                                        const QString& appType, const QString& key) const
{
    const Node message = messageNode(*this, globals, messageId, appType);
    QString value;
    if (message)
        value = serverText(message->readValue(key.toStdString()));
    if (platform::isLogging())
        platform::log(QStringLiteral("MessageId:") + messageId + QStringLiteral(" AppType:") + appType +
                      QStringLiteral(" -> String for key ") + key + QStringLiteral(": ") + value);
    return value;
}

bool ResultsUpdate::boolInResultsDataMessageWithId(const Node& globals, const QString& messageId,
                                                   const QString& appType, const QString& key) const
{
    const bool value = trueUnder(messageNode(*this, globals, messageId, appType), key);
    if (platform::isLogging())
        platform::log(QStringLiteral("MessageId:") + messageId + QStringLiteral(" AppType:") + appType +
                      QStringLiteral(" -> Bool for key ") + key +
                      (value ? QStringLiteral(": true") : QStringLiteral(": false")));
    return value;
}

bool ResultsUpdate::featureEnabledInResultsData(const Node& globals, const QString& featureId,
                                                const QString& appType) const
{
    const Node platform = descend(globals, {ResultData_FeaturesEnabled_Key, featureId, AppPlatform_DESKTOP});
    const bool value = trueUnder(platform, appType);
    if (platform::isLogging())
        platform::log(QStringLiteral("FeatureId:") + featureId + QStringLiteral(" AppType:") + appType +
                      QStringLiteral(" -> Bool for key ") + ResultData_FeaturesEnabled_Key +
                      (value ? QStringLiteral(": true") : QStringLiteral(": false")));
    return value;
}

bool ResultsUpdate::featureForceBackupResultsUpdateUrlEnabled(const Node& globals) const
{
    return featureEnabledInResultsData(globals, ResultData_Feature_Id_ForceBackupResultUpdateURL, appType());
}

bool ResultsUpdate::featureEventsDetailURLEnabled(const Node& globals) const
{
    return featureEnabledInResultsData(globals, ResultData_Feature_Id_EventsDetailURL, appType());
}

bool ResultsUpdate::messageInResultsDataShouldBeDisplayed(const Node& globals) const
{
    return boolInResultsDataMessageWithId(globals, ResultData_Message_Id_DefaultMessage, appType(),
                                          QStringLiteral("AlwaysForceMessageDisplay"));
}

void ResultsUpdate::handleResultDataMessage(const Node& globals, int32_t& updatesCount) const
{
    const QString edition = appType();

    // The update message: shown when the server knows a newer version.
    const QString& updateId = ResultData_Message_Id_AppUpdateMessage;
    const ServerMessage update = readServerMessage(*this, globals, updateId, edition);
    const QString lastVersion =
        stringInResultsDataMessageWithId(globals, updateId, edition, QStringLiteral("LastAppVersion"));
    if (versionNumber(appVersion) < versionNumber(lastVersion))
        showServerMessage(QStringLiteral("Update available"), update.message, update.more, update.close, true,
                          update.address);

    // The informational message: shown after every download while the
    // server forces it.
    const ServerMessage info = readServerMessage(*this, globals, ResultData_Message_Id_DefaultMessage, edition);
    if (!info.message.isEmpty() && messageInResultsDataShouldBeDisplayed(globals)) {
        // Without a "more" caption the closing caption goes on the one
        // button, which still opens the address.
        const QString action = info.more.isEmpty() ? info.close : info.more;
        const QString closing = info.more.isEmpty() ? QString() : info.close;
        updatesCount = 0;
        showServerMessage(QStringLiteral("Info"), info.message, action, closing, !closing.isEmpty(), info.address);
    } else if (updatesCount < INT32_MAX) {
        ++updatesCount;
    }
}
