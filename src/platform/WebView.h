#pragma once

#include "platform/Control.h"

#include <QString>

#include <functional>

namespace platform {

// An embedded web view. It loads an address, answers the editing commands
// of its window's Edit menu, and asks its owner for a view to receive a
// page that wants a window of its own. The web engine behind it is a module
// loaded when the first web view is placed; without it the view stays empty.
class WebView : public Control {
public:
    using Control::Control;
    ~WebView() override;

    // A page asks for a new window: answer the view in which the new page
    // is to load (it must be placed on a window), or null to refuse.
    std::function<WebView*()> newWindow;
    // The user clicked a link to an address that is no web address (mailto:,
    // ssh:, a program's own scheme, ...): the view has not opened it; the
    // owner may ask the user. Called after the click's handling has ended.
    std::function<void(const QString& address)> otherAddressClicked;

    // Loads the address; the last address asked for is kept.
    void loadURL(const QString& address);
    const QString& requestedURL() const { return m_requested; }
    // The address the view shows now (empty before anything loaded).
    QString currentURL() const;

    void cut();
    void copy();
    void paste();
    void clear();
    void selectAll();

    // Makes the Edit menu's Clear, Copy, Cut, Paste and Select all of its
    // window act on this view (Undo is left to the window).
    void registerEditHandlers();

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    void trigger(int action);

    QString m_requested;
};

} // namespace platform
