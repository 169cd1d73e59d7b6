#include "mainwindow/WindowWebURL.h"

#include "mainwindow/FormClasses.h"
#include "mainwindow/FormControlRow.h"
#include "mail/MailLink.h"
#include "mainwindow/MainWindowContext.h"
#include "mainwindow/ProxyPreference.h"
#include "mainwindow/Window7.h"
#include "platform/network/UrlOpener.h"
#include "platform/system/Diagnostics.h"
#include "platform/text/HostDisplay.h"
#include "platform/web/WebView.h"
#include "platform/windows/Application.h"
#include "platform/windows/Dialogs.h"
#include "tournament/Tournament.h"
#include "update/ResultsUpdate.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace {

// The windows alive, in the order they were opened, so that the end of the
// program can close them.
std::vector<WindowWebURL*>& liveWindows()
{
    static std::vector<WindowWebURL*> windows;
    return windows;
}

// The "Share" windows alive, which pages asked for.
std::set<WindowWebURL*>& pageWindows()
{
    static std::set<WindowWebURL*> windows;
    return windows;
}

QByteArray windowBlob()
{
    return form::declaredBlob(*form::classNamed(QStringLiteral("Window")),
                              {
                                  {QStringLiteral("Width"), int32_t(360)},
                                  {QStringLiteral("Height"), int32_t(360)},
                                  {QStringLiteral("Composite"), true},
                                  {QStringLiteral("Title"), QStringLiteral("Media")},
                              });
}

// The proxy the options set now, as web pages take it.
platform::WebView::Proxy proxyOfOptions()
{
    const UserPreferences& preferences = MainWindowContext::current().preferences;
    const ProxyPreference proxy = proxyFromPreferences(preferences.pref_ProxyEnabled, preferences.pref_ProxyAddress);
    return {proxy.host, proxy.port, proxy.problem};
}

bool sameProxy(const platform::WebView::Proxy& a, const platform::WebView::Proxy& b)
{
    if (a.problem != b.problem)
        return false;
    if (!a.problem.isEmpty())
        return true; // no page loads with either
    if (a.host.isEmpty() || b.host.isEmpty())
        return a.host.isEmpty() && b.host.isEmpty();
    return a.host.compare(b.host, Qt::CaseInsensitive) == 0 && a.port == b.port;
}

// The options' user name and password for the web engine's proxy, while
// the options still name that proxy: they are not meant for one the options
// no longer name.
bool proxyCredentials(QString& name, QString& password)
{
    const std::optional<platform::WebView::Proxy> engine = platform::WebView::engineProxy();
    const platform::WebView::Proxy options = proxyOfOptions();
    if (!engine || options.host.isEmpty() || !options.problem.isEmpty() || !sameProxy(*engine, options))
        return false;
    MainWindowContext& context = MainWindowContext::current();
    name = context.preferences.pref_ProxyUsername;
    password = context.proxyPassword();
    return true;
}

// The results server's page that shows an event's media.
QString mediaPageUrl(const QString& url, const QString& title, const QString& text)
{
    const MainWindowContext& context = MainWindowContext::current();
    return context.results.getEventDetailMediaUrl(context.tournament.globals, url, title, text);
}

// The one control: the web view over the whole window.
const form::ControlRow kViewer = {"WebView", "HTMLViewer1", "", 0, 0, 0, 360, 360, "LTRB", 2, 0, ""};

} // namespace

WindowWebURL::WindowWebURL()
{
    liveWindows().push_back(this);
    setDeleteOnClose(true);
    Layout();
    CreateControls();
}

WindowWebURL::~WindowWebURL()
{
    std::erase(liveWindows(), this);
    pageWindows().erase(this);
    m_viewer.reset();
}

void WindowWebURL::Layout()
{
    // This platform keeps a menu bar per window: the web page window shows
    // the application's, so that its Edit items reach the web view.
    setMenuBar(MainWindowContext::current().menuBar);
    form::applyToWindow(*this, windowBlob());
}

void WindowWebURL::CreateControls()
{
    _CreateControls0();
    applyTabOrder();
}

void WindowWebURL::_CreateControls0()
{
    m_viewer = std::make_unique<platform::WebView>(QStringLiteral("HTMLViewer1"));
    // The first view placed starts the web engine, with the proxy of the
    // options then.
    platform::WebView::setProxy(proxyOfOptions());
    addControl(m_viewer.get());
    const form::ClassDecl& cls = *form::classNamed(QStringLiteral("WebView"));
    form::Target target;
    target.control = m_viewer.get();
    form::apply(cls, target, form::blobOfRow(cls, kViewer));
    m_viewer->registerEditHandlers();
    m_viewer->newWindow = [this] { return HTMLViewer1_NewWindow(*m_viewer); };
    m_viewer->otherAddress = [this](const QString& address, bool clicked, bool viewEmpty) {
        if (!viewEmpty || !pageWindows().contains(this)) {
            if (clicked && !address.isEmpty())
                openOtherAddress(address, this);
            return;
        }
        // A page's window that showed no page and was sent to another
        // program's address would stay empty: it goes, and the address is
        // taken as a click on a link to it (a page gets a window only for
        // the user's click: a link, a form's button, a script's
        // window.open), once the window has gone (it goes with its view,
        // which is calling now).
        m_leftEmpty = true;
        close();
        if (address.isEmpty()) {
            platform::report(QStringLiteral("web page window closed: what the page asked it for shows no page"));
            return;
        }
        // The question is the page's that asked for the window.
        WindowWebURL* opener = m_opener;
        QMetaObject::invokeMethod(qApp, [address, opener] {
            openOtherAddress(address, std::ranges::count(liveWindows(), opener) ? opener : nullptr);
        }, Qt::QueuedConnection);
    };
    m_viewer->proxyAuthenticationRequired = [](QString& name, QString& password) {
        return proxyCredentials(name, password);
    };
}

bool WindowWebURL::proxyChangeAwaitsRestart()
{
    const std::optional<platform::WebView::Proxy> engine = platform::WebView::engineProxy();
    return engine && !sameProxy(*engine, proxyOfOptions());
}

platform::WebView& WindowWebURL::HTMLViewer1()
{
    return *m_viewer;
}

platform::WebView* WindowWebURL::HTMLViewer1_NewWindow(platform::WebView&)
{
    // The engine asks only for a user's click; a page that opens one window
    // per click still meets a bound.
    if (static_cast<int>(pageWindows().size()) >= kMaxPageWindows) {
        platform::report(QStringLiteral("web page window not opened: ") + QString::number(kMaxPageWindows) +
                         QStringLiteral(" windows asked for by pages are open"));
        return nullptr;
    }
    auto* window = new WindowWebURL();
    window->m_opener = this;
    pageWindows().insert(window);
    window->setTitle(QStringLiteral("Share"));
    if (Window7::exists()) {
        Window7& main = Window7::instance();
        window->setLeft(main.left() + 32);
        window->setTop(main.top() + 32);
    }
    window->setWidth(580);
    window->show();
    return &window->HTMLViewer1();
}

void WindowWebURL::Event_Resized()
{
    // Nudges the view so that the engine lays the page out at the new size
    // (the window's own declared size comes before the view exists).
    if (!m_viewer)
        return;
    HTMLViewer1().setTop(1);
    HTMLViewer1().setTop(0);
}

bool WindowWebURL::Event_CancelClose()
{
    // A window that showed nothing was never the user's: where it was is
    // not where the next one opens.
    if (!m_leftEmpty)
        storeGeometry();
    return false;
}

void WindowWebURL::storeGeometry() const
{
    UserPreferences& preferences = MainWindowContext::current().preferences;
    // Maximised or full screen, the place and size it had before: the next
    // window opens as an ordinary window, at the size the user gave one.
    const QRect bounds = normalBounds();
    // On Wayland the window does not know where it is: the place kept stays.
    if (knowsItsPlace()) {
        preferences.pref_WebWindowTop = bounds.top();
        preferences.pref_WebWindowLeft = bounds.left();
    }
    preferences.pref_WebWindowWidth = bounds.width();
    preferences.pref_WebWindowHeight = bounds.height();
}

void WindowWebURL::storeGeometryOfOpenWindows()
{
    // As if they closed one after the other before the preferences are
    // saved, the one opened last last. A closed window waiting to go is no
    // longer shown: its geometry was stored when it closed.
    for (const WindowWebURL* window : liveWindows()) {
        if (window->isVisible())
            window->storeGeometry();
    }
}

void WindowWebURL::openOtherAddress(const QString& address, const platform::Window* asking)
{
    const QString shown = platform::quotedAddress(address);
    if (!address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        platform::report(QStringLiteral("link not opened: only http, https and mailto addresses are opened: ") + shown);
        return;
    }
    const mail::MailLink mail(address);
    const QString refusal = mail.refusal();
    if (!refusal.isEmpty()) {
        platform::report(QStringLiteral("link not opened: ") + refusal + QStringLiteral(": ") + shown);
        return;
    }
    // The mail program gets what the question showed, never the page's text.
    if (mail.ask(asking) == platform::DialogButton::Action)
        platform::openUrl(mail.address());
}

bool WindowWebURL::canShow(const QString& url)
{
    if (platform::isWebAddress(url))
        return true;
    const QString note =
        QStringLiteral("web page not shown: not an absolute http or https address: ") + platform::quotedAddress(url);
    platform::report(note);
    return false;
}

void WindowWebURL::showWebMediaUrl(const QString& url, const QString& title, const QString& text)
{
    setTitle(title + text);
    if (!canShow(url))
        return;
    const QString page = mediaPageUrl(url, title, text);
    if (canShow(page))
        HTMLViewer1().loadURL(page);
}

void WindowWebURL::showWebPageUrl(const QString& url, const QString& title, const QString& text)
{
    setTitle(title + text);
    if (canShow(url))
        HTMLViewer1().loadURL(url);
}

WindowWebURL* WindowWebURL::openEventWindow()
{
    const UserPreferences& preferences = MainWindowContext::current().preferences;
    auto* window = new WindowWebURL();
    window->hide();
    window->setBoundsWithinScreen(preferences.pref_WebWindowLeft, preferences.pref_WebWindowTop,
                                  preferences.pref_WebWindowWidth, preferences.pref_WebWindowHeight);
    return window;
}

WindowWebURL* WindowWebURL::openEventLink(const QString& url, bool media, const QString& title, const QString& text)
{
    if (!canShow(url))
        return nullptr;
    // A limit on the open files met as the program runs (lowered on it
    // below what it holds) keeps this page from opening, and nothing else.
    if (const QString why = platform::roomForANewWindow(); !why.isEmpty()) {
        platform::report(QStringLiteral("the event's page was not opened: ") + why);
        return nullptr;
    }
    // The window that says the page it was asked for is gone gets it again
    // (the last opened, should several say so): the page does not come
    // back in a window of its own with that one left under it.
    const QString address = media ? mediaPageUrl(url, title, text) : url;
    WindowWebURL* gone = nullptr;
    for (WindowWebURL* window : liveWindows()) {
        const platform::WebView& view = window->HTMLViewer1();
        if (window->isVisible() && view.pageIsGone() && !address.isEmpty() && view.requestedURL() == address)
            gone = window;
    }
    WindowWebURL* window = gone ? gone : openEventWindow();
    if (media)
        window->showWebMediaUrl(url, title, text);
    else
        window->showWebPageUrl(url, title, text);
    if (gone)
        window->bringToFront();
    else
        window->show();
    return window;
}

void WindowWebURL::destroyAll()
{
    const std::vector<WindowWebURL*> windows = liveWindows();
    for (WindowWebURL* window : windows)
        delete window;
}

int WindowWebURL::openWindowCount()
{
    return static_cast<int>(liveWindows().size());
}

std::vector<WindowWebURL*> WindowWebURL::openWindows()
{
    return liveWindows();
}
