#pragma once

#include "platform/windows/Window.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform {
class WebView;
}

// A window that shows one web page: an event's media (wrapped in the results
// server's event-detail page) or any page, and the "Share" windows that a
// page asks for. It is declared as data like the main window: its window
// values and its one control, the web view HTMLViewer1. A window lives until
// the user closes it; closing stores its geometry for the next event window.
class WindowWebURL : public platform::Window {
public:
    WindowWebURL();
    ~WindowWebURL() override;

    // Form construction.
    void Layout();
    void CreateControls();
    void _CreateControls0();

    platform::WebView& HTMLViewer1();
    // A page asks for a new window (the engine asks only when the user
    // clicked): a "Share" window placed by the main window, whose view
    // receives the page; none while kMaxPageWindows of them are open. A
    // window that shows no page and is sent to another program's address
    // (a mail link, a form or a script's window.open with a mail address)
    // closes as the address is handed on, as a click on a link to it: it
    // would stay empty. So does one that a "javascript:" link asked for,
    // whose script would write its page, and one a script left blank
    // ("about:blank"). The question a mail address asks is the window's
    // whose page asked for this one.
    platform::WebView* HTMLViewer1_NewWindow(platform::WebView& viewer);
    static constexpr int kMaxPageWindows = 8;

    // The user clicked a link to an address that is no web address: a mail
    // address is opened by the mail program once the user agrees in a
    // dialog that shows every recipient and field it gives, with an address
    // made again from them (MailLink::address); any other is refused, and
    // said so, as is a mail address that MailLink refuses (a file to attach
    // or insert, a part the dialog could not show, a bound passed). The
    // dialog is asking's, the page window whose page asked (none: one of
    // the whole program).
    static void openOtherAddress(const QString& address, const platform::Window* asking);

    // Whether the options name another proxy than the one the web engine
    // took when it started, which its pages use until the program starts
    // again.
    static bool proxyChangeAwaitsRestart();

    void Event_Resized() override;
    bool Event_CancelClose() override;

    // Title (title followed by text) and the address to load. Only absolute
    // http and https addresses are loaded; any other is noted in the log and
    // on standard error, and the view stays empty.
    static bool canShow(const QString& url);
    void showWebMediaUrl(const QString& url, const QString& title, const QString& text);
    void showWebPageUrl(const QString& url, const QString& title, const QString& text);

    // A new window where the last one was closed (the application's stored
    // web window geometry), hidden until its page is asked for and it is shown.
    static WindowWebURL* openEventWindow();
    // An event's media (media: url is the media's address, shown in the
    // results server's page around it) or page, as a double-click on its row
    // opens it: in a new event window, shown; or, where a window open says
    // that very page is gone, in that window, brought to the front and
    // showing the page anew. Null when the address is no absolute http or
    // https one (said, as canShow says it), or when a limit on the open
    // files leaves no room for a window (said on standard error), and no
    // window opens.
    static WindowWebURL* openEventLink(const QString& url, bool media, const QString& title, const QString& text);

    // Closes every web page window still open (at the end of the program).
    static void destroyAll();
    // Stores the geometry of the windows still open as their closing would,
    // for a program that quits with them open.
    static void storeGeometryOfOpenWindows();
    static int openWindowCount();
    static std::vector<WindowWebURL*> openWindows();

private:
    // Its top, left, width and height as the preferences for the next event window.
    void storeGeometry() const;

    std::unique_ptr<platform::WebView> m_viewer;
    // A page's window closed because the link that asked for it opened no
    // page in it.
    bool m_leftEmpty = false;
    // The window whose page asked for this one (a "Share" window's), which
    // may have gone since.
    WindowWebURL* m_opener = nullptr;
};
