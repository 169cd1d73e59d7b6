/*
 * Connects the program's web view control to a Qt web engine widget, its peer. Calls on the
 * control find the peer by a cast and pass on to its page; without such a peer, loading only
 * remembers the address and the editing commands do nothing. In the other direction, a page's wish
 * for a new window travels from the peer to the owner's callback.
 */
#include "platform/WebView.h"

#include "platform/Application.h"
#include "platform/Window.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace platform {

namespace {

// The Qt view, which hands a page's request for a window to its owner.
class WebViewPeer : public QWebEngineView {
public:
    WebViewPeer(WebView* owner, QWidget* parent)
        : QWebEngineView(parent)
        , m_owner(owner)
    {
    }

protected:
    // Qt loads the new page into the view returned here. Null, which opens no window, results when
    // no callback is set, when it answers null, or when the view it answers has no web peer yet.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override
    {
        QWebEngineView* target = nullptr;
        guarded([&] {
            if (!m_owner->newWindow)
                return;
            if (WebView* view = m_owner->newWindow())
                target = qobject_cast<QWebEngineView*>(view->peer());
        });
        return target;
    }

private:
    WebView* m_owner;
};

} // namespace

WebView::~WebView() = default;

void WebView::loadURL(const QString& address)
{
    // Remembered before the peer is looked up, so that an address asked for too early is not lost:
    // syncPeer loads it later.
    m_requested = address;
    if (auto* view = qobject_cast<QWebEngineView*>(peer()))
        view->setUrl(QUrl(address));
}

QString WebView::currentURL() const
{
    // Asks the engine rather than m_requested, since links and redirects may have moved the page
    // on.
    auto* view = qobject_cast<QWebEngineView*>(peer());
    return view ? view->url().toString() : QString();
}

void WebView::cut()
{
    if (auto* view = qobject_cast<QWebEngineView*>(peer()))
        view->page()->triggerAction(QWebEnginePage::Cut);
}

void WebView::copy()
{
    if (auto* view = qobject_cast<QWebEngineView*>(peer()))
        view->page()->triggerAction(QWebEnginePage::Copy);
}

void WebView::paste()
{
    if (auto* view = qobject_cast<QWebEngineView*>(peer()))
        view->page()->triggerAction(QWebEnginePage::Paste);
}

void WebView::clear()
{
    // Deleting the selection is what Clear does in a page.
    if (auto* view = qobject_cast<QWebEngineView*>(peer()))
        view->page()->runJavaScript(QStringLiteral("document.execCommand('delete')"));
}

void WebView::selectAll()
{
    if (auto* view = qobject_cast<QWebEngineView*>(peer()))
        view->page()->triggerAction(QWebEnginePage::SelectAll);
}

void WebView::registerEditHandlers()
{
    // Needs the view to be on a window already: without one nothing is registered, and the call
    // must be repeated later.
    Window* owner = window();
    if (!owner)
        return;
    owner->addMenuHandler(QStringLiteral("EditClear"), [this] { clear(); return true; });
    owner->addMenuHandler(QStringLiteral("EditCopy"), [this] { copy(); return true; });
    owner->addMenuHandler(QStringLiteral("EditCut"), [this] { cut(); return true; });
    owner->addMenuHandler(QStringLiteral("EditPaste"), [this] { paste(); return true; });
    owner->addMenuHandler(QStringLiteral("EditSelectAll"), [this] { selectAll(); return true; });
}

QWidget* WebView::createPeer(QWidget* parentPeer)
{
    return new WebViewPeer(this, parentPeer);
}

void WebView::syncPeer()
{
    // An empty address means that none was asked for, and the fresh view is left as it is.
    if (!m_requested.isEmpty())
        qobject_cast<QWebEngineView*>(peer())->setUrl(QUrl(m_requested));
}

} // namespace platform
