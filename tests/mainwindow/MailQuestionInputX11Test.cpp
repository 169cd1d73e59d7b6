// Only the user answers the question before a page's mail link: on a real X
// server with a window manager (the tests run under tests/support/x11-session),
// the real question, raised by a click on a page that is one link from edge
// to edge, takes no key and no click that reaches it in its first second
// (keys typed on for the page, one held since, the second click of a
// double-click landing where Open is), and the same input a second later
// answers it. Escape closes it at once. It is the child of the page window
// that asked, over it.
#include "HeadlessAppFixture.h"
#include "TestHttpServer.h"
#include "WindowInput.h"

#include "platform/windows/AnswerDelay.h"
#include "mail/MailQuestionDialog.h"
#include "platform/web/WebView.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace testsupport;

namespace {

// A key as the keyboard of the X server gives it, to the window that has
// the keyboard focus (nowhere when none has).
void key(QEvent::Type type, Qt::Key code, bool autoRepeat = false)
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return;
    const QString text = code == Qt::Key_Space ? QStringLiteral(" ") : code == Qt::Key_Return ? QStringLiteral("\r")
                                                                                             : QString();
    qt_handleKeyEvent(focus, type, code, Qt::NoModifier, text, autoRepeat);
}

// What the user does, at times from a moment (ms).
struct Input {
    int atMs;
    std::function<void(mail::MailQuestionDialog&)> act;
};

// A key pressed and released with a person's pause.
std::vector<Input> tap(Qt::Key code, int atMs)
{
    return {{atMs, [code](mail::MailQuestionDialog&) { key(QEvent::KeyPress, code); }},
            {atMs + 60, [code](mail::MailQuestionDialog&) { key(QEvent::KeyRelease, code); }}};
}

std::vector<Input> operator+(std::vector<Input> a, const std::vector<Input>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A key pressed and held: the X server repeats it as a release and a press
// at the same moment, every 40 ms from 500 ms after the press on. Qt marks
// the two as a repeat when it sees them together; when the press has not
// come yet as it reads the release, they reach the program unmarked.
enum class Repeats { Marked, Unmarked };
std::vector<Input> held(Qt::Key code, int atMs, int releasedAtMs, Repeats repeats = Repeats::Marked)
{
    std::vector<Input> inputs {{atMs, [code](mail::MailQuestionDialog&) { key(QEvent::KeyPress, code); }}};
    const bool marked = repeats == Repeats::Marked;
    for (int at = atMs + 500; at < releasedAtMs; at += 40)
        inputs.push_back({at, [code, marked](mail::MailQuestionDialog&) {
                              key(QEvent::KeyRelease, code, marked);
                              key(QEvent::KeyPress, code, marked);
                          }});
    inputs.push_back({releasedAtMs, [code](mail::MailQuestionDialog&) { key(QEvent::KeyRelease, code); }});
    return inputs;
}

// A click of the primary button on the middle of the question's Open
// button, as the windowing system delivers it to the question's window,
// stamped with the time since the stamp of the click before.
std::vector<Input> clickOnOpen(int atMs)
{
    const auto send = [](QEvent::Type type) {
        return [type](mail::MailQuestionDialog& box) {
            QAbstractButton* open = box.actionButton();
            const QPoint at = open->mapTo(&box, open->rect().center());
            QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, type == QEvent::MouseButtonPress);
            static QElapsedTimer since;
            QTest::lastMouseTimestamp += since.isValid() ? std::max<int>(1, int(since.restart())) : 1;
            since.start();
            qt_handleMouseEvent(box.windowHandle(), at, box.windowHandle()->mapToGlobal(at),
                                QTestPrivate::qtestMouseButtons, Qt::LeftButton, type, Qt::NoModifier,
                                QTest::lastMouseTimestamp);
        };
    };
    return {{atMs, send(QEvent::MouseButtonPress)}, {atMs + kHumanClickMs, send(QEvent::MouseButtonRelease)}};
}

// How the question went.
struct Asked {
    // The question was seen, child of the page window and modal to it
    // alone, over it.
    bool shown = false;
    bool childOfThePageWindow = false;
    bool overThePageWindow = false;
    // The answer ("Open", "Cancel", "closed": without a button) and when,
    // in ms from its showing; empty while there is none.
    QString answer;
    qint64 answeredAtMs = -1;
    // The answer when it came within the first two seconds.
    QString answerInTheFirstTwoSeconds;
    // Where its Open button was, on the screen.
    QPoint open;
};

class MailQuestionInput : public HeadlessAppFixture {
protected:
    MailQuestionInput()
        : HeadlessAppFixture(AppFixtureOptions {.mainWindow = true})
    {
    }

    void SetUp() override
    {
        // The desktop's opener, which the Open answer starts: a stand-in
        // that does nothing.
        std::filesystem::create_directories(home / "bin");
        writeFile(home / "bin" / "xdg-open", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(home / "bin" / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_path = path ? path : "";
        ::setenv("PATH", ((home / "bin").string() + ":" + m_path).c_str(), 1);
        HeadlessAppFixture::SetUp();
    }
    void TearDown() override
    {
        HeadlessAppFixture::TearDown();
        ::setenv("PATH", m_path.c_str(), 1);
    }

    // A page that is one mail link from edge to edge, in an active page
    // window wider and taller than the question.
    void showThePage()
    {
        m_page = std::make_unique<updatetest::TestHttpServer>([](const updatetest::HttpRequest&) {
            updatetest::HttpResponse response;
            response.headers = {{"Content-Type", "text/html"}};
            response.body = "<!DOCTYPE html><html><body style=\"margin: 0\"><a href=\"mailto:team@example.org?"
                            "subject=goal\" style=\"position: fixed; left: 0; top: 0; right: 0; bottom: 0; "
                            "background: #ddd\">mail</a></body></html>";
            return response;
        });
        m_window = WindowWebURL::openEventWindow();
        m_window->setBoundsWithinScreen(60, 60, 1100, 760);
        m_window->showWebPageUrl(m_page->base() + QStringLiteral("/page"), QStringLiteral("Goal"), QString());
        m_window->show();
        activateWindow(*m_window);
    }

    // A click on the page at a point of the screen (where the last question
    // had its Open button; the middle of the page before), until the page,
    // drawn by then, takes it and the question shows; then the inputs, at
    // their times from its showing; then, once the question takes answers,
    // the inputs after the delay at their times from then. A question still
    // there 8 s after it showed is closed.
    Asked ask(const std::vector<Input>& first, const std::vector<Input>& afterTheDelay = {})
    {
        auto asked = std::make_shared<Asked>();
        const QPointer<QWidget> page = m_window->peer();
        // The inputs, from the question's own timers: they go with it.
        const auto play = [](mail::MailQuestionDialog* box, const std::vector<Input>& inputs) {
            for (const Input& input : inputs)
                QTimer::singleShot(input.atMs, box, [box, act = input.act] { act(*box); });
        };
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [=] {
            mail::MailQuestionDialog* box = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* question = qobject_cast<mail::MailQuestionDialog*>(window);
                    question && question->isVisible())
                    box = question;
            }
            if (!box)
                return;
            poll->stop();
            poll->deleteLater();
            auto clock = std::make_shared<QElapsedTimer>();
            clock->start();
            asked->shown = true;
            asked->childOfThePageWindow =
                page && box->parentWidget() == page && box->windowModality() == Qt::WindowModal;
            QObject::connect(box, &QDialog::finished, box, [=] {
                QAbstractButton* clicked = box->clickedButton();
                asked->answer = clicked ? clicked->text() : QStringLiteral("closed");
                asked->answeredAtMs = clock->elapsed();
                if (asked->answeredAtMs < 2000)
                    asked->answerInTheFirstTwoSeconds = asked->answer;
                QAbstractButton* open = box->actionButton();
                asked->open = open->mapToGlobal(open->rect().center());
                // Placed over the page window as a desktop places a dialog:
                // in the middle of it.
                asked->overThePageWindow =
                    page && (box->frameGeometry().center() - page->frameGeometry().center()).manhattanLength() < 60;
            });
            play(box, first);
            QTimer::singleShot(2000, box, [=] {
                auto* whenAnswering = new QTimer(box);
                QObject::connect(whenAnswering, &QTimer::timeout, box, [=] {
                    if (platform::AnswerDelay::waiting(*box))
                        return;
                    whenAnswering->stop();
                    play(box, afterTheDelay);
                });
                whenAnswering->start(10);
            });
            QTimer::singleShot(8000, box, [box] { box->reject(); });
        });
        poll->start(5);
        platform::WebView& view = m_window->HTMLViewer1();
        const QPoint at = m_open.isNull() ? windowPoint(view) : m_window->peer()->mapFromGlobal(m_open);
        EXPECT_TRUE(waitUntil([&] {
            clickInWindow(handleOf(view), at);
            return waitUntil([&] { return asked->shown; }, 1000);
        }, 60000));
        EXPECT_TRUE(waitUntil([&] { return !asked->answer.isEmpty(); }, 30000));
        EXPECT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }, 30000));
        if (!asked->open.isNull())
            m_open = asked->open;
        return *asked;
    }

private:
    std::string m_path;
    std::unique_ptr<updatetest::TestHttpServer> m_page;
    WindowWebURL* m_window = nullptr;
    QPoint m_open;
};

} // namespace

TEST_F(MailQuestionInput, KeysAndClicksOfItsFirstSecondAnswerNothing)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    start();
    showThePage();

    // Escape closes it at once (which opens nothing): the question is the
    // page window's, over it.
    const Asked escaped = ask(tap(Qt::Key_Escape, 300));
    ASSERT_TRUE(escaped.shown);
    EXPECT_TRUE(escaped.childOfThePageWindow);
    EXPECT_TRUE(escaped.overThePageWindow);
    EXPECT_EQ(escaped.answerInTheFirstTwoSeconds, QStringLiteral("closed"));
    EXPECT_LT(escaped.answeredAtMs, 1000);
    ASSERT_FALSE(escaped.open.isNull());

    // Each input within the question's first second, then the same once it
    // takes answers. The page's link lies under where Open shows: the click
    // that raises the question is the first of a double-click.
    const struct {
        const char* what;
        std::vector<Input> input;
        const char* answer;
    } cases[] = {
        {"Return", tap(Qt::Key_Return, 300), "Cancel"},
        {"Space", tap(Qt::Key_Space, 300), "Cancel"},
        {"Left then Space", tap(Qt::Key_Left, 200) + tap(Qt::Key_Space, 500), "Open"},
        {"Tab then Space", tap(Qt::Key_Tab, 200) + tap(Qt::Key_Space, 500), "Open"},
        {"Return held from 0.1 s to 1.9 s", held(Qt::Key_Return, 100, 1900), "Cancel"},
        {"Space held from 0.1 s to 1.9 s, its repeats unmarked", held(Qt::Key_Space, 100, 1900, Repeats::Unmarked),
         "Cancel"},
        {"the second click of a double-click", clickOnOpen(120), "Open"},
        {"a click at 0.9 s", clickOnOpen(850), "Open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype opened = openedUrls.size();
        const Asked asked = ask(c.input, c.input);
        ASSERT_TRUE(asked.shown);
        EXPECT_TRUE(asked.childOfThePageWindow);
        EXPECT_EQ(asked.answerInTheFirstTwoSeconds, QString());
        EXPECT_EQ(asked.answer, QString::fromLatin1(c.answer));
        EXPECT_EQ(openedUrls.size() - opened, asked.answer == QLatin1String("Open") ? 1 : 0);
    }

    // Once it takes answers, the question loses the keyboard to the main
    // window (which the question leaves within reach) and gets it back: the
    // delay starts again, and Return pressed 0.3 s later answers nothing;
    // Left then Space after the delay opens.
    const auto activate = [](QWidget* window) {
        return [window](mail::MailQuestionDialog& box) {
            (window ? window : &box)->activateWindow();
        };
    };
    QWidget* main = Window7::instance().peer();
    const Asked again = ask({}, std::vector<Input> {{0, activate(main)}, {400, activate(nullptr)}} +
                                    tap(Qt::Key_Return, 700) + tap(Qt::Key_Left, 2600) + tap(Qt::Key_Space, 2900));
    ASSERT_TRUE(again.shown);
    EXPECT_EQ(again.answer, QStringLiteral("Open"));
    EXPECT_EQ(openedUrls, QStringList(5, QStringLiteral("mailto:team@example.org?subject=goal")));
}
