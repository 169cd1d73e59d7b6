/*
 * Plugs the desktop's clipboard and message box into the property-list store, and puts null in
 * their place on disconnecting.
 */
#include "app/PlistServices.h"

#include "platform/windows/Clipboard.h"
#include "platform/windows/Dialogs.h"
#include "plist/plist.h"
#include "plist/plistClipboard.h"

#include <memory>

namespace {

class DesktopClipboard : public plistClipboard {
public:
    void setText(const std::string& text) override { platform::setClipboardText(QString::fromStdString(text)); }
};

} // namespace

void connectPlistToDesktop()
{
    plist::setClipboard(std::make_shared<DesktopClipboard>());
    // The lambda captures nothing, so it stays valid however long the store keeps it.
    plist::setDebugMessageBox([](const std::string& message) { platform::messageBox(QString::fromStdString(message)); });
}

void disconnectPlistFromDesktop()
{
    plist::setClipboard(nullptr);
    plist::setDebugMessageBox(nullptr);
}
