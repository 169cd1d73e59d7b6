// The results server's messages in the real dialog on a real X server with a
// window manager (the tests run under tests/support/x11-session): what the
// dialog shows of a hostile text, and that closing it (Escape, the window's
// close button) is never the click that opens the server's address.
#include "TestHttpServer.h"
#include "UpdateTestSupport.h"

#include "HeadlessAppFixture.h"
#include "WindowInput.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <memory>

using namespace updatetest;
using testsupport::waitUntil;

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Asks the window manager to close the window, as its close button does.
void closeThroughTheWindowManager(QWidget* window)
{
    xcb_connection_t* c = connection();
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = atom->atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // asked by the user, through a pager or a button
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// What the dialog showed.
struct SeenDialog {
    bool seen = false;
    QString main;
    QString explanation;
    bool richText = true;
    bool linksOpen = true;
    QStringList buttons;
    // Each button's caption as it shows, and whether it fits the button
    // and the button the dialog.
    QStringList fitting;
};

// What the next message box shows (the download's end asks its question),
// then `act` answers it.
void whenADialogShows(SeenDialog& seen, std::function<void(QMessageBox&)> act)
{
    testsupport::whenAMessageBoxShows([&seen, act = std::move(act)](QMessageBox& box) {
        seen.seen = true;
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            seen.main = label->text();
        if (auto* area = box.findChild<QPlainTextEdit*>(QStringLiteral("verevu_dialog_explanation"))) {
            seen.explanation = area->toPlainText();
            // A plain text view, which never reads its text as rich text.
            seen.richText = false;
            seen.linksOpen = area->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse);
        }
        for (QAbstractButton* button : box.buttons()) {
            seen.buttons << button->text();
            QStyleOptionButton option;
            option.initFrom(button);
            const int room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            const bool inBox = box.rect().contains(QRect(button->mapTo(&box, QPoint(0, 0)), button->size()));
            const bool textFits = button->fontMetrics().horizontalAdvance(button->text()) <= room;
            if (inBox && textFits)
                seen.fitting << button->text();
        }
        act(box);
    });
}

class ServerMessageDialogs : public testsupport::HeadlessAppFixture {
protected:
    ServerMessageDialogs()
        : HeadlessAppFixture(testsupport::AppFixtureOptions {})
    {
    }

    void TearDown() override
    {
        m_server.reset();
        ::unsetenv("VEREVU_RESULTS_SERVER");
        HeadlessAppFixture::TearDown();
    }

    // Starts the program with a results server of the test's own, whose
    // results carry this default message.
    void startServingMessage(const std::string& entry)
    {
        const QByteArray body = QByteArray::fromStdString(gzipped(resultsWithGlobals(
            "<key>ResultsDataMessage</key>\n<dict>\n" + messageEntry("Default", entry) + "</dict>\n")));
        m_server = std::make_unique<TestHttpServer>([body](const HttpRequest&) {
            HttpResponse response;
            response.body = body;
            return response;
        });
        ::setenv("VEREVU_RESULTS_SERVER", m_server->base().toUtf8().constData(), 1);
        start();
    }

    // Downloads from the server while `act` answers the dialog; true once
    // the download has ended.
    bool downloadAnswering(SeenDialog& seen, std::function<void(QMessageBox&)> act)
    {
        Window7& window = Window7::instance();
        whenADialogShows(seen, std::move(act));
        window.resultsUpdateStart();
        return waitUntil([&] { return seen.seen && !window.HTTPSocketUpdate().IsConnected() &&
                                      !QApplication::activeModalWidget(); },
                         30000);
    }

private:
    std::unique_ptr<TestHttpServer> m_server;
};

} // namespace

TEST_F(ServerMessageDialogs, AOneButtonMessageShowsPlainTextAndOpensItsAddressOnlyOnAClick)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    const std::string rlo = "\xe2\x80\xae";
    startServingMessage("<key>AlwaysForceMessageDisplay</key>\n<true/>\n"
                        "<key>Message</key>\n<string>&lt;a href=&quot;file:///etc/passwd&quot;&gt;"
                        "news&lt;/a&gt;&lt;img src=&quot;/dev/zero&quot;&gt; abc" + rlo + "gnp.exe</string>\n"
                        "<key>MessageCloseString</key>\n<string>Ok</string>\n"
                        "<key>MessageMoreURL</key>\n<string>https://news.example/today</string>\n");

    // Escape: the dialog closes, nothing is opened.
    SeenDialog escaped;
    ASSERT_TRUE(downloadAnswering(escaped, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }));
    EXPECT_EQ(escaped.main, QStringLiteral("Info"));
    EXPECT_EQ(escaped.explanation,
              QStringLiteral("<a href=\"file:///etc/passwd\">news</a><img src=\"/dev/zero\"> abcgnp.exe"));
    EXPECT_FALSE(escaped.richText);
    EXPECT_FALSE(escaped.linksOpen);
    EXPECT_EQ(escaped.buttons, QStringList {QStringLiteral("Ok")});
    EXPECT_TRUE(openedUrls.isEmpty()) << openedUrls.join(QLatin1Char(' ')).toStdString();

    // The window's close button, through the window manager: the same.
    SeenDialog closed;
    ASSERT_TRUE(downloadAnswering(closed, [](QMessageBox& box) { closeThroughTheWindowManager(&box); }));
    EXPECT_TRUE(openedUrls.isEmpty()) << openedUrls.join(QLatin1Char(' ')).toStdString();

    // A click on the button is the user's choice: the address opens.
    SeenDialog clicked;
    ASSERT_TRUE(downloadAnswering(clicked, [](QMessageBox& box) {
        QAbstractButton* button = box.buttons().value(0);
        const QPoint centre = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        QTimer::singleShot(testsupport::kHumanClickMs, button, [button, centre] {
            QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        });
    }));
    EXPECT_EQ(openedUrls, QStringList {QStringLiteral("https://news.example/today")});
}

// A caption longer than the dialog has room for (the server's up to 100
// characters of wide letters) is cut at its end with "…", so that its start
// shows, and never runs past the button or the button past the dialog.
TEST_F(ServerMessageDialogs, ACaptionTooWideForTheDialogIsCutAtItsEnd)
{
    if (!connection())
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    const std::string wide = "START " + std::string(110, 'W') + " END";
    startServingMessage("<key>AlwaysForceMessageDisplay</key>\n<true/>\n"
                        "<key>Message</key>\n<string>Hello</string>\n"
                        "<key>MessageCloseString</key>\n<string>" + wide + "</string>\n"
                        "<key>MessageMoreString</key>\n<string>More</string>\n"
                        "<key>MessageMoreURL</key>\n<string>https://news.example/today</string>\n");

    SeenDialog seen;
    ASSERT_TRUE(downloadAnswering(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }));
    ASSERT_EQ(seen.buttons.size(), 2);
    EXPECT_EQ(seen.fitting, seen.buttons);
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("More")));
    const QString cut = seen.buttons.value(seen.buttons.indexOf(QStringLiteral("More")) == 0 ? 1 : 0);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("START WWW"))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("W…"))) << cut.toStdString();
    EXPECT_TRUE(openedUrls.isEmpty()) << openedUrls.join(QLatin1Char(' ')).toStdString();
}
