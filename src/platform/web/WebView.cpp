#include "platform/web/WebView.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/Folders.h"
#include "platform/system/UnhandledExceptions.h"
#include "platform/text/UntrustedText.h"
#include "platform/web/WebEngineLimits.h"
#include "platform/web/WebViewBackend.h"
#include "platform/windows/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

#include <utility>

// Qt's context that every OpenGL context shares with (exported by Qt GUI,
// declared in its private headers). Qt makes it while the application starts
// when Qt::AA_ShareOpenGLContexts is set; this program makes it only when the
// first web page opens.
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {

namespace {

// The proxy for the engine's start, and the one it started with.
WebView::Proxy& proxyForStart()
{
    static WebView::Proxy proxy;
    return proxy;
}

std::optional<WebView::Proxy>& proxyOfEngine()
{
    static std::optional<WebView::Proxy> proxy;
    return proxy;
}

// The engine's start-up switches, which it reads from this variable of the
// environment when its first page is made. The programs the program starts
// (a mail program may be a web engine program too) get none of this
// program's switches: they get the environment the program was started with
// (StartedProgram.h).
constexpr const char* kEngineSwitchesVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
// The engine's switch for running without its sandbox, read as its first
// page is made.
constexpr const char* kSandboxSwitchVariable = "QTWEBENGINE_DISABLE_SANDBOX";

// What the engine was started with.
struct EngineStart {
    // The proxy's host as the engine names it: the ASCII form of a name, an
    // IPv6 address without its brackets.
    QString proxyHost;
    // Why the engine was started without the proxy of the options (which
    // then keeps it from loading pages); empty when it has it, or none is
    // asked for.
    QString proxyProblem;
};

EngineStart& engineStart()
{
    static EngineStart start;
    return start;
}

// The proxy as the engine's switch writes it ("host:port", "[::1]:port"), or
// empty with the reason when the host is no name or address the switch can
// hold: its text then never reaches the engine's command line.
QByteArray proxyServerSwitchValue(const WebView::Proxy& proxy, QString* problem)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(proxy.host, QUrl::StrictMode);
    const QString host = url.isValid() ? url.host(QUrl::FullyEncoded) : QString();
    static const QRegularExpression hostCharacters(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    if (host.isEmpty() || !hostCharacters.match(host).hasMatch()) {
        *problem = QStringLiteral("the proxy's address names no host name or IP address: \"") +
                   printableText(proxy.host) + QLatin1Char('"');
        return {};
    }
    if (proxy.port < 1 || proxy.port > 65535) {
        *problem = QStringLiteral("the proxy's address names no port from 1 to 65535");
        return {};
    }
    engineStart().proxyHost = host;
    const QString hostPart = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return (hostPart + QLatin1Char(':') + QString::number(proxy.port)).toLatin1();
}

// The switches the engine starts with, around the user's own (the variable
// as it is, for a developer who wants to see the engine's log, for one):
// - the engine's own log (its errors and notes, from every one of its
//   processes) is kept off standard error, which carries the program's
//   lines: only a fatal error, which ends the engine, still shows there;
// - the proxy of the options for every request of every page, a host name
//   without a dot (a printer, "wpad") and a link-local address included:
//   only this computer (localhost and its names, the loopback addresses) is
//   reached directly. The engine would take its proxy from the
//   application's proxy too, but then reaches hosts without a dot directly.
void giveEngineSwitches(const WebView::Proxy& proxy)
{
    EngineStart& start = engineStart();
    const QByteArray usersOwn = qgetenv(kEngineSwitchesVariable).trimmed();
    QByteArray switches = "--log-level=3";
    if (!usersOwn.isEmpty())
        switches += ' ' + usersOwn;
    if (!proxy.host.isEmpty() && proxy.problem.isEmpty()) {
        const QByteArray server = proxyServerSwitchValue(proxy, &start.proxyProblem);
        if (!server.isEmpty())
            switches += " --proxy-server=" + server +
                        " --proxy-bypass-list=<-loopback>;localhost;*.localhost;127.0.0.0/8;[::1]";
    }
    qputenv(kEngineSwitchesVariable, switches);
}

// Whether the engine may load a page: not with a proxy it cannot use,
// which is said.
bool mayLoad()
{
    const std::optional<WebView::Proxy>& proxy = proxyOfEngine();
    const QString problem = !proxy                    ? QString()
                            : !proxy->problem.isEmpty() ? proxy->problem
                                                        : engineStart().proxyProblem;
    if (problem.isEmpty())
        return true;
    report(QStringLiteral("web page not shown: ") + problem);
    return false;
}

// The host a proxy's request for credentials names: an IPv6 address comes
// in brackets.
QString unbracketed(const QString& host)
{
    return host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')) ? host.mid(1, host.size() - 2)
                                                                               : host;
}

// What the web engine needs before it loads, made only when a web page is
// about to be shown, so that a run that shows none starts no OpenGL (no
// driver, no rendering threads). False where it cannot show pages: where
// Qt has no OpenGL (its OpenGL switched off, QT_XCB_GL_INTEGRATION=none, or
// a driver that fails; an X server without GLX still gives it through EGL)
// Qt composes a web view into its window with OpenGL all the same and
// crashes at the window's first paint.
bool prepareWebEngine()
{
    // The engine composes pages with OpenGL textures it shares with the
    // windows' contexts: one context for all of them to share with. The
    // engine asks for that context's format whenever the platform offers
    // OpenGL: without a display (offscreen) the context stays invalid and
    // the engine draws without OpenGL, as it does then.
    if (!qt_gl_global_share_context()) {
        auto* shared = new QOpenGLContext(qApp);
        if (!shared->create() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            delete shared;
            return false;
        }
        qt_gl_set_global_share_context(shared);
    }
    // The engine's sandbox refuses to run as root and ends the whole program
    // with it: as root, web pages are shown without the sandbox, and the
    // user is told so.
    const QByteArray flags = qgetenv(kEngineSwitchesVariable);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty(kSandboxSwitchVariable) && !flags.contains("--no-sandbox")) {
        qputenv(kSandboxSwitchVariable, "1");
        report(QStringLiteral("running as root: web pages are shown with the web engine's sandbox switched off"));
    }
    giveEngineSwitches(proxyForStart());
    return true;
}

// Why the web engine shows no pages in this run, in words; empty while it
// may.
QString& whyNoPages()
{
    static QString why;
    return why;
}

// The web engine module once it is loaded; null before, or where it cannot
// be.
WebViewBackend*& loadedBackend()
{
    static WebViewBackend* loaded = nullptr;
    return loaded;
}

WebViewBackend* backend()
{
    return loadedBackend();
}

// Says why web pages cannot be shown on standard error, unless the line said
// last named the same limits (a line names each as "<limit>: <need>"; the
// amounts the engine needs under them may have moved since).
void sayWhyNoPages(const QString& why)
{
    static QStringList limitsSaid;
    QStringList limits = why.split(QStringLiteral(", nor under "));
    for (QString& limit : limits)
        limit = limit.section(QLatin1Char(':'), 0, 0);
    if (limits != limitsSaid)
        report(why);
    limitsSaid = limits;
}

// Loads the web engine module for a view about to be placed, from beside
// the program's libraries (<executable folder>/../lib/verevu2014). Where the
// engine cannot run (too small a limit on the process's resources, no
// OpenGL, a missing module), web views show why instead of a page, and
// standard error says it once. The limits are looked at again for each view
// until the engine has loaded: a limit changed on the running program
// (prlimit) counts for the next page.
WebViewBackend* backendForNewView()
{
    WebViewBackend*& loaded = loadedBackend();
    static bool tried = false;
    const auto cannotShow = [](const QString& why) {
        whyNoPages() = why;
        sayWhyNoPages(why);
        return nullptr;
    };
    if (tried && !loaded)
        return nullptr;
    // Once the engine runs, each page opens files of its own in the
    // program (the engine ends the whole program where one is refused), and
    // has the program grow files of shared memory for it (its page process
    // ends where one cannot grow): a limit lowered on the running program
    // since keeps this page from showing, and says so.
    if (tried) {
        const QString tooLittleRoom = makeRoomForAnotherPage();
        if (tooLittleRoom.isEmpty())
            return loaded;
        return cannotShow(tooLittleRoom);
    }
    // Before anything of the engine or its OpenGL driver is loaded: either
    // would end the whole program where a limit leaves it too little room.
    const QString tooLittleRoom = makeRoomForWebEngine();
    if (!tooLittleRoom.isEmpty())
        return cannotShow(tooLittleRoom);
    tried = true;
    if (!prepareWebEngine())
        return cannotShow(
            QStringLiteral("web pages cannot be shown: this display offers no OpenGL, which the web engine needs"));
    QLibrary library(programModulePath(QStringLiteral("libverevu_webengine.so")));
    using Entry = WebViewBackend* (*)();
    auto entry = reinterpret_cast<Entry>(library.resolve("verevu_web_view_backend"));
    if (entry)
        loaded = entry();
    if (!loaded)
        return cannotShow(QStringLiteral("web pages cannot be shown: ") + library.errorString());
    proxyOfEngine() = proxyForStart();
    return loaded;
}

// What a web view shows in place of a page where the engine shows none:
// why, in words ("web pages cannot be shown: ..."), as a sentence in the
// middle of the view.
QLabel* pageNotice(const QString& why, QWidget* parent)
{
    auto* notice = new QLabel(parent);
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setMargin(16);
    notice->setText(why.left(1).toUpper() + why.mid(1) + QLatin1Char('.'));
    return notice;
}

// A notice over the whole of a web view whose page is gone, which follows
// the view's size.
class CoveringNotice : public QObject {
public:
    CoveringNotice(QLabel* notice, QWidget* view)
        : QObject(notice)
        , m_notice(notice)
    {
        notice->setAutoFillBackground(true);
        notice->setGeometry(view->rect());
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_notice->resize(static_cast<QResizeEvent*>(event)->size());
        return false;
    }

private:
    QLabel* m_notice;
};

// The engine's page processes whose end standard error has said.
QSet<qint64>& endedProcessesSaid()
{
    static QSet<qint64> said;
    return said;
}

} // namespace

WebView::~WebView() = default;

void WebView::setProxy(const Proxy& proxy)
{
    proxyForStart() = proxy;
}

std::optional<WebView::Proxy> WebView::engineProxy()
{
    return proxyOfEngine();
}

void WebView::loadURL(const QString& address)
{
    m_requested = address;
    const bool wasGone = pageIsGone();
    delete m_goneNotice.data();
    if (!peer() || !backend())
        return;
    // A page shown anew where one went has the room of another page: a
    // limit lowered on the running program since, which may be why it went,
    // is said in its place instead of its going again.
    if (wasGone) {
        if (const QString tooLittleRoom = makeRoomForAnotherPage(); !tooLittleRoom.isEmpty()) {
            sayWhyNoPages(tooLittleRoom);
            cover(tooLittleRoom);
            return;
        }
    }
    if (mayLoad())
        backend()->setUrl(peer(), address);
}

QString WebView::currentURL() const
{
    return peer() && backend() ? backend()->url(peer()) : QString();
}

void WebView::trigger(int action)
{
    if (peer() && backend())
        backend()->trigger(peer(), static_cast<WebViewBackend::Action>(action));
}

void WebView::cut() { trigger(int(WebViewBackend::Action::Cut)); }
void WebView::copy() { trigger(int(WebViewBackend::Action::Copy)); }
void WebView::paste() { trigger(int(WebViewBackend::Action::Paste)); }
void WebView::clear() { trigger(int(WebViewBackend::Action::Clear)); }
void WebView::selectAll() { trigger(int(WebViewBackend::Action::SelectAll)); }

void WebView::registerEditHandlers()
{
    Window* owner = window();
    if (!owner)
        return;
    // The commands are there while the view holds the focus (asked also
    // while the window is being taken down: the view is held weakly).
    const auto focused = [view = QPointer<QWidget>(peer())] {
        QWidget* focus = editingFocusWidget();
        return view && focus && (focus == view || view->isAncestorOf(focus));
    };
    owner->addMenuHandler(QStringLiteral("EditClear"), [this] { clear(); return true; }, focused);
    owner->addMenuHandler(QStringLiteral("EditCopy"), [this] { copy(); return true; }, focused);
    owner->addMenuHandler(QStringLiteral("EditCut"), [this] { cut(); return true; }, focused);
    owner->addMenuHandler(QStringLiteral("EditPaste"), [this] { paste(); return true; }, focused);
    owner->addMenuHandler(QStringLiteral("EditSelectAll"), [this] { selectAll(); return true; }, focused);
}

QWidget* WebView::createPeer(QWidget* parentPeer)
{
    WebViewBackend* web = backendForNewView();
    if (!web)
        return pageNotice(whyNoPages(), parentPeer);
    QWidget* view = web->createView(
        parentPeer,
        [this]() -> QWidget* {
            QWidget* target = nullptr;
            guarded([&] {
                if (!newWindow)
                    return;
                if (WebView* view = newWindow())
                    target = view->peer();
            });
            return target;
        },
        [this](const QString& address, bool clicked, bool viewEmpty) {
            guarded([&] {
                if (otherAddress)
                    otherAddress(address, clicked, viewEmpty);
            });
        },
        [this](const QString& proxyHost, bool refused, QString& name, QString& password) {
            bool send = false;
            guarded([&] {
                const std::optional<Proxy> proxy = engineProxy();
                if (refused || !proxy ||
                    engineStart().proxyHost.compare(unbracketed(proxyHost), Qt::CaseInsensitive) != 0 ||
                    !proxyAuthenticationRequired)
                    return;
                send = proxyAuthenticationRequired(name, password);
            });
            if (!send)
                report(QStringLiteral("web page request given up: the proxy requires authentication: the user name "
                                      "and password were refused or not given"));
            return send;
        },
        [this](const QString& why, qint64 endedProcess) { guarded([&] { pageGone(why, endedProcess); }); });
    return view;
}

void WebView::pageGone(const QString& why, qint64 endedProcess)
{
    // Said once for a process, whose end every page it ran is told of.
    if (endedProcess == 0 || !endedProcessesSaid().contains(endedProcess)) {
        if (endedProcess)
            endedProcessesSaid().insert(endedProcess);
        report(QStringLiteral("web page gone: ") + why);
    }
    if (!m_goneNotice)
        cover(QStringLiteral("this page is gone: ") + why + QStringLiteral(". Open it again to show it anew"));
}

void WebView::cover(const QString& why)
{
    QWidget* view = peer();
    if (!view)
        return;
    QLabel* notice = pageNotice(why, view);
    notice->setObjectName(QStringLiteral("verevu_page_gone"));
    new CoveringNotice(notice, view);
    notice->show();
    m_goneNotice = notice;
}

void WebView::syncPeer()
{
    if (!m_requested.isEmpty() && backend() && mayLoad())
        backend()->setUrl(peer(), m_requested);
}

} // namespace platform
