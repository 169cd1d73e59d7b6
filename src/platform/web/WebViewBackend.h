#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// What the web engine module offers the web view. The module (and with it the
// web engine and its many libraries) is loaded only when the first web view is
// shown, so the program starts without it.
class WebViewBackend {
public:
    enum class Action { Cut, Copy, Paste, Clear, SelectAll };
    // The web engine's proxy (proxyHost) asks for a user name and password
    // for a request of the page; refused: it asked before for the same
    // address since the page's load began, so it refused what it got. Fills
    // name and password and answers whether to send them; when not, the
    // request is given up, and with it every later request of that load that
    // the proxy asks them for, without asking again.
    using ProxyCredentials =
        std::function<bool(const QString& proxyHost, bool refused, QString& name, QString& password)>;

    // An address that is no web address (mailto:, ssh:, file:, ...) which
    // the page asked for: whether the user's click on a link asked for it,
    // and whether the view has shown no page (it was made for a window the
    // page asked for, which stays empty). An empty address: the view made
    // for such a window shows none and is asked for no address it could
    // hand on (the engine blocked a "javascript:" link's window). The view
    // itself never opens such an address.
    using OtherAddress = std::function<void(const QString& address, bool clicked, bool viewEmpty)>;

    // The view's page is gone, and the view shows nothing from then on
    // until it is given an address again: why, in words ("the web engine's
    // process that showed the page crashed"), and the id of the engine's
    // process whose end took it (several pages may share one process, each
    // told of its end), or 0 where the page went otherwise (the engine
    // blocked the address it went to).
    using PageGone = std::function<void(const QString& why, qint64 endedProcess)>;

    virtual ~WebViewBackend() = default;
    // A web view widget. newWindow answers the widget of a web view that is
    // to receive a page asking for a window of its own, or null to refuse.
    // otherAddress receives the addresses of other programs that links ask
    // for.
    virtual QWidget* createView(QWidget* parent, std::function<QWidget*()> newWindow, OtherAddress otherAddress,
                                ProxyCredentials proxyCredentials, PageGone pageGone) = 0;
    virtual void setUrl(QWidget* view, const QString& address) = 0;
    virtual QString url(QWidget* view) const = 0;
    virtual void trigger(QWidget* view, Action action) = 0;
};

} // namespace platform

// The entry point the web engine module exports.
extern "C" platform::WebViewBackend* verevu_web_view_backend();
