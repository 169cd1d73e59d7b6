#pragma once

#include "platform/windows/Control.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// An embedded web view. It loads an address, answers the editing commands
// of its window's Edit menu, and asks its owner for a view to receive a
// page that wants a window of its own. The web engine behind it is a module
// loaded when the first web view is placed; where the engine cannot run, the
// view says why instead of showing a page. So it does when its page is gone:
// the engine's process that ran it ended (it crashed, or was killed), or the
// engine put its own blank page in its place (it blocked the address the
// page went to). The view says so in the page's place until it is given an
// address again, and standard error says it once (for an ended process,
// once for all the pages it ran). Given one again, it shows the page anew,
// or, where a limit lowered on the running program leaves another page too
// little room, says why in its place as a new view would.
class WebView : public Control {
public:
    using Control::Control;
    ~WebView() override;

    // A page asks for a new window: answer the view in which the new page
    // is to load (it must be placed on a window), or null to refuse.
    std::function<WebView*()> newWindow;
    // The page asked for an address that is no web address (mailto:, ssh:,
    // a program's own scheme, ...): the view has not opened it. clicked: the
    // user's click on a link asked for it, and the owner may ask the user;
    // otherwise the page's script, a form or a redirect did. viewEmpty: the
    // view has shown no page (it was made for a window the page asked for,
    // for which this was to be the first page), and shows none after it;
    // the address is empty when there is none to hand on (the engine
    // blocked what the window was asked for, a "javascript:" link's
    // script). Called after the engine's handling has ended.
    std::function<void(const QString& address, bool clicked, bool viewEmpty)> otherAddress;
    // The web engine's proxy asks for a user name and password for a
    // request of the view's page: fill them and answer whether to send them
    // (when not, the request is given up). Asked only for the proxy that
    // setProxy gave the engine, and at most once for an address within a
    // load of the page: a proxy that asks again refused them, which is
    // reported, and the request is given up. Once a request is given up, the
    // load's later requests that the proxy asks them for are given up too,
    // neither asked for nor reported again.
    std::function<bool(QString& name, QString& password)> proxyAuthenticationRequired;

    // The HTTP proxy of every web page and each of its requests: a host (an
    // empty host: none) and a port. The web engine takes the proxy given
    // last before it starts, as the first web view is placed, and keeps it
    // until the program ends: the engine (Qt WebEngine 6.4) would take a
    // later change only after the next request, which would go the old way.
    // Pages on this computer (localhost, 127.0.0.1, ::1) go to it straight.
    // A proxy with a problem (switched on, but with no address it can use)
    // is no reason to go without one: the views then load no page, and say
    // why.
    struct Proxy {
        QString host;
        int32_t port = 0;
        QString problem;
    };
    static void setProxy(const Proxy& proxy);
    // The proxy the running web engine took when it started; none before.
    static std::optional<Proxy> engineProxy();

    // Loads the address; the last address asked for is kept.
    void loadURL(const QString& address);
    const QString& requestedURL() const { return m_requested; }
    // Whether the view says its page is gone, or why it could not show it
    // anew (until it is given an address again).
    bool pageIsGone() const { return !m_goneNotice.isNull(); }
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
    void pageGone(const QString& why, qint64 endedProcess);
    // Says why in the page's place, over the whole view, until it is given
    // an address again.
    void cover(const QString& why);

    QString m_requested;
    // What the view says in the page's place once its page is gone, or why
    // it could not show it anew.
    QPointer<QWidget> m_goneNotice;
};

} // namespace platform
