// A page's mail link opened in the real mail program's place on a real X
// server with a window manager (the tests run under tests/support/x11-session):
// the question before it, answered with a click on Open, has the desktop's
// opener start the mail program with the address the question showed; a
// mail program that cannot be started is said so.
#include "HeadlessAppFixture.h"
#include "TestHttpServer.h"
#include "WindowInput.h"

#include "mail/MailQuestionDialog.h"
#include "platform/text/UntrustedText.h"
#include "platform/web/WebView.h"
#include "platform/windows/LineBoxText.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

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

    // The opener on the PATH, as a script with this first line, which
    // writes its arguments after what the lines before say and before what
    // the lines after say.
    void writeOpener(const std::string& interpreter, const std::string& before = {}, const std::string& after = {})
    {
        const std::filesystem::path opener = bin() / "xdg-open";
        writeFile(opener, interpreter + "\n" + before + "printf '%s\\n' \"$@\" > '" + arguments().string() + "'\n" +
                              after);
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
        whenADialogShows<mail::MailQuestionDialog>([&](mail::MailQuestionDialog& box) {
            asked = true;
            QStringList lines;
            for (const platform::LineBoxText* text : box.findChildren<platform::LineBoxText*>()) {
                for (const QString& paragraph : text->paragraphs())
                    lines += platform::withoutBidiControls(paragraph);
            }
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
    // A domain with a Cyrillic "а" after a comment, a stray "%" beside
    // escapes; a display name and a comment that hold a ":", which are
    // dropped.
    platform::WebView& view = showMailLink("mailto:%22Tickets%3A%20Help%22%20%3Csupport@(desk:%20x)b%D0%B0nk.example%3E"
                                           "?subject=Save%2050%&amp;body=Dear%20team%EF%BF%BC");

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

namespace {

// The environment of this process as it is now, as "NAME=value" entries.
std::set<std::string> environmentNow()
{
    std::set<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.insert(*entry);
    return entries;
}

// The signals that a process status file names ignored and blocked, but
// the C library's own two (32 and 33: its threads' cancellation and change
// of user), which no program sets, and which the C library's way of starting
// a program leaves ignored until the program's own C library takes them.
std::string signalLines(const std::string& status)
{
    constexpr unsigned long long kCLibrarySignals = (1ull << 31) | (1ull << 32);
    std::string lines;
    std::istringstream in(status);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("SigIgn:", 0) == 0 || line.rfind("SigBlk:", 0) == 0)
            lines += line.substr(0, 7) + std::to_string(std::stoull(line.substr(7), nullptr, 16) & ~kCLibrarySignals) +
                     "\n";
    }
    return lines;
}

// The signals as this process began, before the application object changed
// any (it ignores SIGXFSZ, so that a write past the file-size limit fails
// rather than ends it).
const std::string g_signalsAtStart = signalLines(readFile("/proc/self/status"));

} // namespace

// After a web page has opened, the web engine holds files, shared memory and
// connections to its processes in the program's process, and has set
// variables of its own in its environment and SIGPIPE ignored (as the
// program itself ignores SIGXFSZ). The mail
// program gets none of it: the environment and the signals the program was
// started with, and no open file but standard input, output and error (the
// opener's listing of its open files shows the folder it lists, too).
TEST_F(MailProgram, GetsTheEnvironmentAndSignalsTheProgramStartedWithAndNoFileOfIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    const std::filesystem::path files = home / "opener-files";
    const std::filesystem::path environment = home / "opener-environment";
    const std::filesystem::path status = home / "opener-status";
    // The shell's status is read by what it becomes as it ends: a shell
    // running a command blocks its signals around the command's start and
    // its wait, which a reader started beside it would see.
    writeOpener("#!/bin/sh",
                "ls -l /proc/self/fd > '" + files.string() + "'\n" + "cat /proc/$$/environ > '" +
                    environment.string() + "'\n",
                "exec cat /proc/self/status > '" + status.string() + "'\n");
    const std::set<std::string> startEnvironment = environmentNow();
    const std::string startSignals = g_signalsAtStart;
    start();
    platform::WebView& view = showMailLink("mailto:team@example.org");
    openFromTheQuestion(view);
    ASSERT_TRUE(waitUntil([&] { return readFile(arguments()).find('\n') != std::string::npos; }, 30000));
    EXPECT_EQ(readFile(arguments()), "mailto:team@example.org\n");
    // Its status is whole once it names its last field.
    ASSERT_TRUE(waitUntil([&] { return readFile(status).find("nonvoluntary_ctxt_switches:") != std::string::npos; },
                          30000));

    // What the page changed in this process.
    EXPECT_NE(environmentNow(), startEnvironment);
    EXPECT_NE(signalLines(readFile("/proc/self/status")), startSignals);

    const std::string listing = readFile(files);
    static const QRegularExpression entry(QStringLiteral(" (\\d+) -> (.*)$"));
    static const QRegularExpression listedFolder(QStringLiteral("^/proc/\\d+/fd$"));
    std::set<int> open;
    for (const QString& line : QString::fromStdString(listing).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch() && !listedFolder.match(match.captured(2)).hasMatch())
            open.insert(match.captured(1).toInt());
    }
    EXPECT_EQ(open, (std::set<int> {0, 1, 2})) << listing;

    std::set<std::string> given;
    std::istringstream in(readFile(environment));
    for (std::string item; std::getline(in, item, '\0');)
        given.insert(item);
    EXPECT_EQ(given, startEnvironment);
    EXPECT_EQ(signalLines(readFile(status)), startSignals);
}
