// The web engine module: the web view over Qt WebEngine, loaded by the
// program the first time it shows a web page.
#include "platform/WebViewBackend.h"

#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

bool isScheme(const QUrl& url, const char* scheme)
{
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

// A page that goes to web addresses only. The engine shows pages of http and
// https itself, and within a page the frames it makes of its own (about:,
// data:, blob:). Any other address is never handed to the desktop by the
// engine: one that the user's click asked for goes to the view's owner,
// which decides, after the engine's callback has returned.
class WebPage : public QWebEnginePage {
public:
    WebPage(QObject* parent, std::function<void(const QString&)> otherAddress)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent)
        , m_otherAddress(std::move(otherAddress))
    {
        // Windows only for a user's click: a page's script cannot open one
        // by itself. Addresses of other programs only from a user's
        // gesture, too (the engine asks acceptNavigationRequest first).
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isScheme(url, "http") || isScheme(url, "https"))
            return true;
        const bool ownFrame = isScheme(url, "about") || isScheme(url, "data") || isScheme(url, "blob");
        if (ownFrame && (!isMainFrame || url.toString() == QLatin1String("about:blank")))
            return true;
        if (type == NavigationTypeLinkClicked && m_otherAddress) {
            const QString address = url.toString(QUrl::FullyEncoded);
            QTimer::singleShot(0, this, [this, address] { m_otherAddress(address); });
        }
        return false;
    }

private:
    std::function<void(const QString&)> m_otherAddress;
};

// The Qt view, which hands a page's request for a window to its owner.
class WebEngineView : public QWebEngineView {
public:
    WebEngineView(QWidget* parent, std::function<QWidget*()> newWindow,
                  std::function<void(const QString&)> otherAddress)
        : QWebEngineView(parent)
        , m_newWindow(std::move(newWindow))
    {
        setPage(new WebPage(this, std::move(otherAddress)));
    }

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override
    {
        return m_newWindow ? qobject_cast<QWebEngineView*>(m_newWindow()) : nullptr;
    }

private:
    std::function<QWidget*()> m_newWindow;
};

class WebEngineBackend : public platform::WebViewBackend {
public:
    QWidget* createView(QWidget* parent, std::function<QWidget*()> newWindow,
                        std::function<void(const QString&)> otherAddress) override
    {
        return new WebEngineView(parent, std::move(newWindow), std::move(otherAddress));
    }

    void setUrl(QWidget* view, const QString& address) override
    {
        if (auto* web = qobject_cast<QWebEngineView*>(view))
            web->setUrl(QUrl(address));
    }

    QString url(QWidget* view) const override
    {
        auto* web = qobject_cast<QWebEngineView*>(view);
        return web ? web->url().toString() : QString();
    }

    void trigger(QWidget* view, Action action) override
    {
        auto* web = qobject_cast<QWebEngineView*>(view);
        if (!web)
            return;
        switch (action) {
        case Action::Cut: web->page()->triggerAction(QWebEnginePage::Cut); break;
        case Action::Copy: web->page()->triggerAction(QWebEnginePage::Copy); break;
        case Action::Paste: web->page()->triggerAction(QWebEnginePage::Paste); break;
        case Action::SelectAll: web->page()->triggerAction(QWebEnginePage::SelectAll); break;
        // Deleting the selection is what Clear does in a page.
        case Action::Clear: web->page()->runJavaScript(QStringLiteral("document.execCommand('delete')")); break;
        }
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::WebViewBackend* verevu_web_view_backend()
{
    static WebEngineBackend backend;
    return &backend;
}
