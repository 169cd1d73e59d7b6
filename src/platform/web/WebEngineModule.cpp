// The web engine module: the web view over Qt WebEngine, loaded by the
// program the first time it shows a web page.
#include "platform/network/LinkAddress.h"
#include "platform/text/HostDisplay.h"
#include "platform/text/UntrustedText.h"
#include "platform/web/WebViewBackend.h"
#include "platform/windows/DialogText.h"

#include <QApplication>
#include <QAuthenticator>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// What a page's dialog shows of its text, as the program's own dialogs do.
constexpr qsizetype kPageDialogTextMaxChars = 4096;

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
    WebPage(QObject* parent, platform::WebViewBackend::OtherAddress otherAddress,
            platform::WebViewBackend::ProxyCredentials proxyCredentials,
            platform::WebViewBackend::PageGone pageGone)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent)
        , m_otherAddress(std::move(otherAddress))
        , m_proxyCredentials(std::move(proxyCredentials))
        , m_pageGone(std::move(pageGone))
    {
        // Windows only for a user's click: a page's script cannot open one
        // by itself. Addresses of other programs only from a user's
        // gesture, too (the engine asks acceptNavigationRequest first).
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // The page takes the keyboard focus as it loads, so that the Edit
        // menu and its keys act on it in a window that has just opened: the
        // widget that draws the page comes only with the page, and the
        // engine learns of no focus given to the view before.
        settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
        connect(this, &QWebEnginePage::proxyAuthenticationRequired, this, &WebPage::answerProxy);
        connect(this, &QWebEnginePage::loadFinished, this, &WebPage::noteBlankPage);
        connect(this, &QWebEnginePage::loadStarted, this, [this] {
            m_proxyAnswered.clear();
            m_proxyGivenUp = false;
        });
        // The process's id is gone by the time its end is told.
        connect(this, &QWebEnginePage::renderProcessPidChanged, this, [this](qint64 process) {
            if (process)
                m_process = process;
        });
        connect(this, &QWebEnginePage::renderProcessTerminated, this,
                [this](RenderProcessTerminationStatus status, int exitCode) {
                    tellGone(QStringLiteral("the web engine's process that showed the page ") +
                                 howItEnded(status, exitCode),
                             m_process);
                });
    }

protected:
    void javaScriptAlert(const QUrl& origin, const QString& message) override
    {
        runDialog(DialogKind::Alert, origin, message, QString(), nullptr);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override
    {
        return runDialog(DialogKind::Confirm, origin, message, QString(), nullptr);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override
    {
        return runDialog(DialogKind::Prompt, origin, message, defaultValue, result);
    }

    // A page's console speaks to its developer, not to the user: nothing of
    // it reaches the program's standard error, where its line breaks would
    // pass for lines of the program's own.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isScheme(url, "http") || isScheme(url, "https"))
            return true;
        const bool ownFrame = isScheme(url, "about") || isScheme(url, "data") || isScheme(url, "blob");
        if (ownFrame && (!isMainFrame || url.toString() == QLatin1String("about:blank")))
            return true;
        const bool empty = isMainFrame && hasShownNoWebPage();
        if ((type == NavigationTypeLinkClicked || empty) && m_otherAddress) {
            const QString address = platform::addressAsWritten(url);
            const bool clicked = type == NavigationTypeLinkClicked;
            QTimer::singleShot(0, this, [this, address, clicked, empty] { m_otherAddress(address, clicked, empty); });
        }
        return false;
    }

private:
    enum class DialogKind { Alert, Confirm, Prompt };

    static QString howItEnded(RenderProcessTerminationStatus status, int exitCode)
    {
        switch (status) {
        case NormalTerminationStatus: return QStringLiteral("ended");
        case AbnormalTerminationStatus:
            return QStringLiteral("ended with exit status ") + QString::number(exitCode);
        case CrashedTerminationStatus: return QStringLiteral("crashed");
        case KilledTerminationStatus: return QStringLiteral("was killed");
        }
        return QStringLiteral("ended");
    }

    // Whether the page has shown no web page so far, only the engine's own
    // (none, the blank page a script's window starts with): it was made for
    // a window the page asked for, in which the first page was to come.
    bool hasShownNoWebPage() const
    {
        const QList<QWebEngineHistoryItem> shown = history()->items();
        return std::none_of(shown.begin(), shown.end(), [](const QWebEngineHistoryItem& item) {
            return isScheme(item.url(), "http") || isScheme(item.url(), "https");
        });
    }

    // A load ended in a page that shows no web page. When it has shown
    // none, it was made for a window the page asked for, and that window
    // is still blank ("about:blank", asked for by name or by window.open
    // without an address), or the engine blocked what it was asked for (a
    // "javascript:" link with a window of its own, shown as
    // "about:blank#blocked"), or a script sent it to an address the engine
    // hands to no one. The window would stay empty, or show only what the
    // opener's script writes into it (which the engine of Qt 6.4 does not
    // survive: the whole program ends): the owner is told, with no address.
    // A page that has shown a web page and is sent where the engine will
    // not go (an address longer than the 2 MB it takes) is replaced by the
    // engine's blank page: the page is gone.
    void noteBlankPage()
    {
        const QUrl shown = QWebEnginePage::url();
        if (!shown.isEmpty() && !isScheme(shown, "about"))
            return;
        if (hasShownNoWebPage()) {
            if (m_otherAddress)
                QTimer::singleShot(0, this, [this] { m_otherAddress(QString(), false, true); });
        } else if (shown.toString() == QLatin1String("about:blank#blocked")) {
            tellGone(QStringLiteral("the web engine blocked the address the page went to, as it does one longer "
                                    "than 2 MB"),
                     0);
        }
    }

    void tellGone(const QString& why, qint64 endedProcess)
    {
        if (m_pageGone)
            QTimer::singleShot(0, this, [this, why, endedProcess] { m_pageGone(why, endedProcess); });
    }

    // The proxy asks for credentials for a request of the page. The engine
    // asks again for the same address while the proxy refuses them: the
    // owner is told, and the request given up (an authenticator left as it
    // comes would send an empty name and password, again and again). Once
    // one request is given up, so is every later one of the load that the
    // proxy asks them for, without asking the owner: a page of many
    // addresses would otherwise send them again and be told again for each.
    // A new load of the page may send them once more.
    void answerProxy(const QUrl& address, QAuthenticator* authenticator, const QString& proxyHost)
    {
        if (!m_proxyGivenUp) {
            const bool refused = m_proxyAnswered.contains(address);
            m_proxyAnswered.insert(address);
            QString name;
            QString password;
            if (m_proxyCredentials && m_proxyCredentials(proxyHost, refused, name, password)) {
                authenticator->setUser(name);
                authenticator->setPassword(password);
                return;
            }
            m_proxyGivenUp = true;
        }
        *authenticator = QAuthenticator();
    }

    // Closing the page's window while its dialog is shown: the close waits
    // until the engine has the dialog's answer.
    class CloseWatch : public QObject {
    public:
        explicit CloseWatch(std::function<void()> closeAsked)
            : m_closeAsked(std::move(closeAsked))
        {
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            event->ignore();
            m_closeAsked();
            return true;
        }

    private:
        std::function<void()> m_closeAsked;
    };

    // What a dialog of the page's goes over: the page's window, or the
    // modal dialog shown over that window (the question before a mail link
    // the page asked for), which would otherwise hold the keyboard from the
    // page's dialog and, once it closed, be left without it.
    static QWidget* dialogParent(QWidget* window)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == window)
            return window;
        if (modal->windowModality() == Qt::ApplicationModal)
            return modal;
        for (const QWidget* over = modal->parentWidget(); over; over = over->parentWidget()) {
            if (over->window() == window)
                return modal;
        }
        return window;
    }

    // A page's alert, confirm or prompt: a dialog over the page's window
    // (over the dialog modal to it, where one is shown), titled with the
    // host of the page or frame that asks, that leaves the program's other
    // windows to the user. The page waits for the answer meanwhile, its
    // view taking no input. Closing the window answers Cancel to the dialog
    // and to every later one of the page, and the window closes once the
    // page has the answer: a page that asks again and again cannot keep its
    // window open.
    bool runDialog(DialogKind kind, const QUrl& origin, const QString& message, const QString& defaultValue,
                   QString* result)
    {
        const QPointer<QWidget> view = qobject_cast<QWidget*>(parent());
        const QPointer<QWidget> window = view ? view->window() : nullptr;
        if (!window || m_closing)
            return false;

        // Who asks, named as the address bar of a browser names it: a host
        // that could pass for another in its own letters shows in ASCII.
        const QString host = platform::displayedHost(origin.host());
        const QPointer<QDialog> dialog = new QDialog(dialogParent(window));
        dialog->setWindowTitle(host);
        auto* layout = new QVBoxLayout(dialog);
        // Who asks, in full: the title above may be cut short, and the
        // page's own text could name anyone.
        layout->addWidget(new platform::DialogText(
            host.isEmpty() ? QStringLiteral("This page says:")
                           : platform::withoutBidiControls(host) + QStringLiteral(" says:"),
            dialog));
        auto* text = new QLabel(dialog);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setText(platform::boundedText(platform::withoutBidiControls(message), kPageDialogTextMaxChars));
        // A long text, or a word longer than a screen, scrolls within a
        // dialog that keeps its buttons in reach.
        auto* scroll = new QScrollArea(dialog);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(text);
        layout->addWidget(scroll);
        QLineEdit* field = nullptr;
        if (kind == DialogKind::Prompt) {
            field = new QLineEdit(defaultValue, dialog);
            field->selectAll();
            layout->addWidget(field);
        }
        auto* buttons = new QDialogButtonBox(kind == DialogKind::Alert
                                                 ? QDialogButtonBox::Ok
                                                 : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                             dialog);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

        QEventLoop answered;
        connect(dialog, &QDialog::finished, &answered, &QEventLoop::quit);
        // Taken down with its window, it is answered too.
        connect(dialog, &QObject::destroyed, &answered, &QEventLoop::quit);
        const QPointer<WebPage> page = this;
        CloseWatch watch([page, dialog] {
            if (page)
                page->m_closing = true;
            if (dialog)
                dialog->reject();
        });
        window->installEventFilter(&watch);
        view->setEnabled(false);
        // Not modal: Qt's modal dialogs block every window of the program,
        // or the closing of their own.
        dialog->show();
        answered.exec();

        const bool accepted = dialog && dialog->result() == QDialog::Accepted && page && !page->m_closing;
        if (accepted && field && result)
            *result = field->text();
        delete dialog.data();
        if (view)
            view->setEnabled(true);
        if (window) {
            window->removeEventFilter(&watch);
            if (page && page->m_closing)
                QTimer::singleShot(0, window, [window] {
                    if (window)
                        window->close();
                });
        }
        return accepted;
    }

    platform::WebViewBackend::OtherAddress m_otherAddress;
    platform::WebViewBackend::ProxyCredentials m_proxyCredentials;
    platform::WebViewBackend::PageGone m_pageGone;
    // The engine's process that runs the page, last known.
    qint64 m_process = 0;
    // The addresses whose proxy credentials were asked for since the page's
    // load began, and whether a request of that load was given up for want
    // of them.
    QSet<QUrl> m_proxyAnswered;
    bool m_proxyGivenUp = false;
    // The user closed the window: the page's dialogs are answered at once.
    bool m_closing = false;
};

using ProxyCredentials = platform::WebViewBackend::ProxyCredentials;

// The Qt view, which hands a page's request for a window to its owner.
class WebEngineView : public QWebEngineView {
public:
    WebEngineView(QWidget* parent, std::function<QWidget*()> newWindow,
                  platform::WebViewBackend::OtherAddress otherAddress, ProxyCredentials proxyCredentials,
                  platform::WebViewBackend::PageGone pageGone)
        : QWebEngineView(parent)
        , m_newWindow(std::move(newWindow))
    {
        setPage(new WebPage(this, std::move(otherAddress), std::move(proxyCredentials), std::move(pageGone)));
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
    QWidget* createView(QWidget* parent, std::function<QWidget*()> newWindow, OtherAddress otherAddress,
                        ProxyCredentials proxyCredentials, PageGone pageGone) override
    {
        return new WebEngineView(parent, std::move(newWindow), std::move(otherAddress), std::move(proxyCredentials),
                                 std::move(pageGone));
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
        // Clear deletes the selection, in a text field (whose selection the
        // document's does not show) or in the page; with the caret alone,
        // nothing ("delete" would take the character before it).
        case Action::Clear:
            web->page()->runJavaScript(QStringLiteral(
                "(function () {"
                "  var e = document.activeElement;"
                "  var selected = e && typeof e.selectionStart === 'number'"
                "      ? e.selectionStart !== e.selectionEnd : !document.getSelection().isCollapsed;"
                "  if (selected)"
                "    document.execCommand('delete');"
                "})()"));
            break;
        }
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::WebViewBackend* verevu_web_view_backend()
{
    static WebEngineBackend backend;
    return &backend;
}
