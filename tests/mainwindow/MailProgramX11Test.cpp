// A page's mail link opened in the real mail program's place on a real X
// server with a window manager (the tests run under tests/support/x11-session):
// the question before it, answered with a click on Open, has the desktop's
// opener start the mail program with the address the question showed; a
// mail program that cannot be started is said so.
#include "HeadlessAppFixture.h"
#include "TestHttpServer.h"
#include "WindowInput.h"

#include "platform/LineBoxText.h"
#include "platform/MailQuestionDialog.h"
#include "platform/WebView.h"

#include <QAbstractButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace testsupport;

namespace {

class MailProgram : public HeadlessAppFixture {
protected:
    MailProgram()
        : HeadlessAppFixture(AppFixtureOptions {.mainWindow = true})
    {
    }

    void SetUp() override
    {
        // The desktop's opener first on the PATH: a stand-in that writes the
        // arguments it was started with, one a line.
        std::filesystem::create_directories(bin());
        const char* path = std::getenv("PATH");
        m_path = path ? path : "";
        ::setenv("PATH", (bin().string() + ":" + m_path).c_str(), 1);
        HeadlessAppFixture::SetUp();
    }
    void TearDown() override
    {
        HeadlessAppFixture::TearDown();
        ::setenv("PATH", m_path.c_str(), 1);
    }

    std::filesystem::path bin() const { return home / "bin"; }
    std::filesystem::path arguments() const { return home / "opener-arguments"; }

    // The opener on the PATH, as a script with this first line.
    void writeOpener(const std::string& interpreter)
    {
        const std::filesystem::path opener = bin() / "xdg-open";
        writeFile(opener, interpreter + "\nprintf '%s\\n' \"$@\" > '" + arguments().string() + "'\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }

    // Serves a page with one mail link over its top left corner and shows it
    // in an active event window.
    platform::WebView& showMailLink(const QByteArray& href)
    {
        const QByteArray body = "<!DOCTYPE html><html><body style=\"margin: 0\"><a href=\"" + href +
                                "\" style=\"display: block; width: 300px; height: 60px; background: #ddd\">mail</a>"
                                "</body></html>";
        m_page = std::make_unique<updatetest::TestHttpServer>([body](const updatetest::HttpRequest&) {
            updatetest::HttpResponse response;
            response.headers = {{"Content-Type", "text/html"}};
            response.body = body;
            return response;
        });
        WindowWebURL* window = WindowWebURL::openEventWindow();
        window->setBoundsWithinScreen(40, 40, 400, 300);
        window->showWebPageUrl(m_page->base() + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
        window->show();
        activateWindow(*window);
        return window->HTMLViewer1();
    }

    // The link clicked (again, until the page, drawn by then, takes the
    // click) until its question shows; the texts of the question's form are
    // read, a line each, and its Open button clicked.
    QString openFromTheQuestion(platform::WebView& view)
    {
        QString shown;
        bool asked = false;
        whenADialogShows<platform::MailQuestionDialog>([&](platform::MailQuestionDialog& box) {
            asked = true;
            QStringList lines;
            for (const platform::LineBoxText* text : box.findChildren<platform::LineBoxText*>())
                lines += text->paragraphs();
            shown = lines.join(QLatin1Char('\n'));
            QAbstractButton* open = box.actionButton();
            clickInWindow(box.windowHandle(), open->mapTo(&box, open->rect().center()));
        });
        EXPECT_TRUE(waitUntil([&] {
            clickInWindow(handleOf(view), windowPoint(view, QPoint(150, 30)));
            return waitUntil([&] { return asked; }, 1000);
        }, 60000));
        EXPECT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }, 30000));
        return shown;
    }

private:
    std::string m_path;
    std::unique_ptr<updatetest::TestHttpServer> m_page;
};

} // namespace

TEST_F(MailProgram, GetsTheAddressTheQuestionShowedAndOneThatCannotStartIsSaid)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    writeOpener("#!/bin/sh");
    start();
    TAK_Debug::instance().debugEnabled = true;
    TAK_Debug::instance().enableLog();
    // A domain with a Cyrillic "а", a stray "%" beside escapes.
    platform::WebView& view =
        showMailLink("mailto:support@b%D0%B0nk.example?subject=Save%2050%&amp;body=Dear%20team%EF%BF%BC");

    EXPECT_EQ(openFromTheQuestion(view), QStringLiteral("To\nsupport@xn--bnk-6cd.example\nsubject\nSave 50%\nbody:\n"
                                                       "Dear team\\ufffc"));
    ASSERT_TRUE(waitUntil([&] { return readFile(arguments()).find('\n') != std::string::npos; }, 30000));
    // What the desktop's opener hands on to the mail program.
    EXPECT_EQ(readFile(arguments()),
              "mailto:support@xn--bnk-6cd.example?subject=Save%2050%25&body=Dear%20team%EF%BF%BC\n");

    // An opener the system cannot start: Open says so.
    writeOpener("#!/nonexistent/shell");
    std::filesystem::remove(arguments());
    openFromTheQuestion(view);
    EXPECT_TRUE(waitUntil([] {
        return TAK_Debug::instance().Log().text().contains(QStringLiteral(
            "mail address not opened: the mail program could not be started: "
            "\"mailto:support@xn--bnk-6cd.example?subject=Save%2050%25&body=Dear%20team%EF%BF%BC\""));
    }, 30000)) << TAK_Debug::instance().Log().text().toStdString();
    EXPECT_FALSE(std::filesystem::exists(arguments()));
}
