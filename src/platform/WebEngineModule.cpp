// The web engine module: the web view over Qt WebEngine, loaded by the
// program the first time it shows a web page.
#include "platform/WebViewBackend.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The Qt view, which hands a page's request for a window to its owner.
class WebEngineView : public QWebEngineView {
public:
    WebEngineView(QWidget* parent, std::function<QWidget*()> newWindow)
        : QWebEngineView(parent)
        , m_newWindow(std::move(newWindow))
    {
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
    QWidget* createView(QWidget* parent, std::function<QWidget*()> newWindow) override
    {
        return new WebEngineView(parent, std::move(newWindow));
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
