// Only the user answers the question before a page's mail link: on a real X
// server with a window manager (the tests run under tests/support/x11-session),
// the real question, raised by a click on a page that is one link from edge
// to edge, takes no key and no click that reaches it in its first second
// (keys typed on for the page, one held since, the second click of a
// double-click landing where Open is), and the same input a second later
// answers it. Escape closes it at once. It is the child of the page window
// that asked, over it. Its second is a second by the clock from the moment
// it has the keyboard, and starts again whenever it gets the keyboard back:
// after a dialog of the page's shown over it closes, and after the desktop
// gave the keyboard to the page's window under it, without a click.
#include "HeadlessAppFixture.h"
#include "TestHttpServer.h"
#include "WindowInput.h"
#include "X11WindowManagerRequests.h"

#include "platform/windows/AnswerDelay.h"
#include "mail/MailQuestionDialog.h"
#include "platform/web/WebView.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace testsupport;

namespace {

// What the program's clock says now, in ms (also the time the X server
// stamps a key with, on a clock that only goes forward).
qint64 clockMs()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// A key as the keyboard of the X server gives it, to the window that has
// the keyboard focus (nowhere when none has), stamped with the time given
// (the X server stamps the two events of a held key's repeat alike).
void key(QEvent::Type type, Qt::Key code, bool autoRepeat = false, ulong at = ulong(clockMs()))
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return;
    const QString text = code == Qt::Key_Space ? QStringLiteral(" ") : code == Qt::Key_Return ? QStringLiteral("\r")
                                                                                             : QString();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        focus, at, type, code, Qt::NoModifier, text, autoRepeat);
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

// Whether the question stands over the window it belongs to, as a desktop
// places a dialog: in the middle of it, frames included, as the X server
// has them (the window manager places the question some time after it
// shows, later on a busy machine).
bool overItsWindow(const QWidget& box)
{
    const QWidget* window = box.parentWidget();
    if (!window)
        return false;
    const QRect question = x11::frameOnTheServer(box);
    const QRect itsWindow = x11::frameOnTheServer(*window);
    return question.isValid() && itsWindow.isValid() &&
           (question.center() - itsWindow.center()).manhattanLength() < 60;
}

// A key pressed and released with a person's pause, a while after the
// question has the keyboard and stands over its window (which the window
// manager gives it some time after it shows, later on a busy machine).
std::vector<Input> tapOnceItHasTheKeyboard(Qt::Key code, int afterMs)
{
    return {{0, [code, afterMs](mail::MailQuestionDialog& box) {
                 auto* poll = new QTimer(&box);
                 QObject::connect(poll, &QTimer::timeout, &box, [poll, code, afterMs, &box] {
                     if (!box.isActiveWindow() || !overItsWindow(box))
                         return;
                     poll->stop();
                     poll->deleteLater();
                     QTimer::singleShot(afterMs, &box, [code] { key(QEvent::KeyPress, code); });
                     QTimer::singleShot(afterMs + 60, &box, [code] { key(QEvent::KeyRelease, code); });
                 });
                 poll->start(5);
             }}};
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
                              const auto stamp = ulong(clockMs());
                              key(QEvent::KeyRelease, code, marked, stamp);
                              key(QEvent::KeyPress, code, marked, stamp);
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

// A dialog of the page's (an alert) on the screen, none when there is none.
QDialog* pagesDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && !qobject_cast<mail::MailQuestionDialog*>(dialog) &&
            dialog->findChild<QDialogButtonBox*>())
            return dialog;
    }
    return nullptr;
}

// How the question went.
struct Asked {
    // The question was seen, child of the page window and modal to it
    // alone, over it.
    bool shown = false;
    bool childOfThePageWindow = false;
    bool overThePageWindow = false;
    // Where the question and its window stood with their frames, as the X
    // server had them, when it showed and as it went.
    QString places;
    // The answer ("Open", "Cancel", "closed": without a button) and when,
    // in ms from its showing; empty while there is none.
    QString answer;
    qint64 answeredAtMs = -1;
    // The answer when it came within the first two seconds.
    QString answerInTheFirstTwoSeconds;
    // When it first had the keyboard, in ms from its showing.
    qint64 keyboardAtMs = -1;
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

    // A page that is one mail link from edge to edge (with the script
    // given), in an active page window wider and taller than the question.
    // The page's requests other than its own go to the handler given.
    void showThePage(const QByteArray& script = {}, const updatetest::TestHttpServer::Handler& requests = {})
    {
        const QByteArray html = "<!DOCTYPE html><html><body style=\"margin: 0\"><a id=\"mail\" "
                                "href=\"mailto:team@example.org?subject=goal\" style=\"position: fixed; left: 0; "
                                "top: 0; right: 0; bottom: 0; background: #ddd\">mail</a><script>" +
                                script + "</script></body></html>";
        m_page = std::make_unique<updatetest::TestHttpServer>([html, requests](const updatetest::HttpRequest& request) {
            if (request.target != "/page" && requests)
                return requests(request);
            updatetest::HttpResponse response;
            response.headers = {{"Content-Type", "text/html"}};
            response.body = html;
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
            const auto places = [box] {
                const QWidget* window = box->parentWidget();
                const auto text = [](const QRect& r) {
                    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                };
                return QStringLiteral("question %1, its window %2")
                    .arg(text(x11::frameOnTheServer(*box)),
                         window ? text(x11::frameOnTheServer(*window)) : QStringLiteral("none"));
            };
            asked->places = QStringLiteral("shown: ") + places();
            QObject::connect(box, &QDialog::finished, box, [=] {
                asked->places += QStringLiteral("; gone: ") + places();
                QAbstractButton* clicked = box->clickedButton();
                asked->answer = clicked ? clicked->text() : QStringLiteral("closed");
                asked->answeredAtMs = clock->elapsed();
                if (asked->answeredAtMs < 2000)
                    asked->answerInTheFirstTwoSeconds = asked->answer;
                QAbstractButton* open = box->actionButton();
                asked->open = open->mapToGlobal(open->rect().center());
            });
            auto* keyboard = new QTimer(box);
            QObject::connect(keyboard, &QTimer::timeout, box, [=] {
                if (!box->isActiveWindow())
                    return;
                keyboard->stop();
                asked->keyboardAtMs = clock->elapsed();
            });
            keyboard->start(5);
            // Placed over the page window as a desktop places a dialog,
            // once the window manager has placed it.
            auto* placed = new QTimer(box);
            QObject::connect(placed, &QTimer::timeout, box, [=] {
                if (!page || !overItsWindow(*box))
                    return;
                placed->stop();
                asked->overThePageWindow = true;
            });
            placed->start(5);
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

    // What the user does and sees, step by step: each step acts once the
    // state it waits for is there. The steps run from a timer, as the user
    // meets the question (and a dialog of the page's over it), whose own
    // event loops run inside the click that raised it.
    struct Step {
        const char* what;
        std::function<bool(mail::MailQuestionDialog&)> ready;
        std::function<void(mail::MailQuestionDialog&)> act;
    };

    // A click on the page until the question shows, then the steps; the
    // question still there once they are done (or 60 s after it showed,
    // with a dialog of the page's over it) is closed. Answers the step the
    // question closed before, or that did not come within the time (empty
    // once all came).
    QString play(const std::vector<Step>& steps)
    {
        auto next = std::make_shared<std::size_t>(0);
        auto shown = std::make_shared<bool>(false);
        auto done = std::make_shared<bool>(false);
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [=] {
            mail::MailQuestionDialog* box = question();
            if (!box)
                return;
            if (!*shown) {
                *shown = true;
                QObject::connect(box, &QDialog::finished, poll, [=] {
                    *done = true;
                    poll->stop();
                    poll->deleteLater();
                });
                // A dialog of the page's over it first: the question's own
                // event loop runs under that one's.
                QTimer::singleShot(60000, box, [box] {
                    if (QDialog* over = pagesDialog())
                        over->reject();
                    box->reject();
                });
            }
            while (*next < steps.size() && steps[*next].ready(*box)) {
                const Step& step = steps[(*next)++];
                if (step.act)
                    step.act(*box);
            }
            if (*next == steps.size())
                box->reject();
        });
        poll->start(5);
        platform::WebView& view = m_window->HTMLViewer1();
        EXPECT_TRUE(waitUntil([&] {
            clickInWindow(handleOf(view), windowPoint(view));
            return waitUntil([&] { return *shown; }, 1000);
        }, 60000));
        EXPECT_TRUE(waitUntil([&] { return *done; }, 90000));
        EXPECT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }, 30000));
        return *next < steps.size() ? QString::fromLatin1(steps[*next].what) : QString();
    }

    // The question on the screen, none when there is none.
    static mail::MailQuestionDialog* question()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<mail::MailQuestionDialog*>(window); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Whether the question is in view with the keyboard and takes answers.
    static bool takesAnswers(const mail::MailQuestionDialog& box)
    {
        return box.isActiveWindow() && box.windowHandle()->isExposed() && !platform::AnswerDelay::waiting(box);
    }

    WindowWebURL& pageWindow() { return *m_window; }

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

    // Escape closes it at once (which opens nothing), within the second in
    // which other keys answer nothing: the question is the page window's,
    // over it.
    const Asked escaped = ask(tapOnceItHasTheKeyboard(Qt::Key_Escape, 300));
    ASSERT_TRUE(escaped.shown);
    EXPECT_TRUE(escaped.childOfThePageWindow);
    EXPECT_TRUE(escaped.overThePageWindow) << escaped.places.toStdString();
    EXPECT_EQ(escaped.answer, QStringLiteral("closed"));
    ASSERT_GE(escaped.keyboardAtMs, 0);
    EXPECT_LT(escaped.answeredAtMs - escaped.keyboardAtMs, 1000);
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

namespace {

// When the question got the keyboard last, and how long after that each
// time its Open button was enabled, by the clock: the moment it gets the
// keyboard is seen before the question's own wait sees it (the filter of
// the whole program installed last acts first). An Open enabled before the
// filter saw the question get the keyboard is not counted.
class KeyboardAndOpen : public QObject {
public:
    explicit KeyboardAndOpen(mail::MailQuestionDialog& box)
        : m_box(&box)
        , m_open(box.actionButton())
    {
        qApp->installEventFilter(this);
    }

    QList<qint64> enabledAfterMs;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && watched == m_box)
            m_keyboard.start();
        if (event->type() == QEvent::EnabledChange && watched == m_open &&
            static_cast<QWidget*>(watched)->isEnabled() && m_keyboard.isValid())
            enabledAfterMs.append(m_keyboard.elapsed());
        return false;
    }

private:
    // Who they are, compared with what the events come to (the question
    // goes before this).
    const QObject* m_box;
    const QObject* m_open;
    QElapsedTimer m_keyboard;
};

} // namespace

TEST_F(MailQuestionInput, ItsSecondIsASecondByTheClockFromWhenItHasTheKeyboard)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    start();
    showThePage();

    // The question shows, then loses the keyboard to the main window and
    // gets it back, at moments spread over the clock's half second (a
    // timer of Qt's default kind, started in the first half of it, fires up
    // to 50 ms early): each time, Open is enabled a second after the
    // question had the keyboard, never sooner.
    std::shared_ptr<KeyboardAndOpen> seen;
    std::vector<Step> steps {{"the question, taking answers", [&](mail::MailQuestionDialog& box) {
                                  if (!seen)
                                      seen = std::make_shared<KeyboardAndOpen>(box);
                                  return takesAnswers(box);
                              }, nullptr}};
    QWidget* main = Window7::instance().peer();
    for (const int phase : {70, 130, 190, 330}) {
        steps.push_back({"the main window, active", [](mail::MailQuestionDialog&) { return true; },
                         [main](mail::MailQuestionDialog&) { main->activateWindow(); }});
        steps.push_back({"the question, waiting with the main window active",
                         [main](mail::MailQuestionDialog& box) {
                             return main->isActiveWindow() && platform::AnswerDelay::waiting(box);
                         },
                         nullptr});
        steps.push_back({"the moment to give the question the keyboard",
                         [phase](mail::MailQuestionDialog&) {
                             const qint64 at = clockMs() % 500;
                             return at >= phase && at < phase + 30;
                         },
                         [](mail::MailQuestionDialog& box) { box.activateWindow(); }});
        steps.push_back({"the question, taking answers again", takesAnswers, nullptr});
    }
    EXPECT_EQ(play(steps), QString());
    ASSERT_TRUE(seen);
    EXPECT_GE(seen->enabledAfterMs.size(), 4);
    for (const qint64 after : std::as_const(seen->enabledAfterMs))
        EXPECT_GE(after, platform::AnswerDelay::kDelayMs);
    EXPECT_TRUE(openedUrls.isEmpty());
}

TEST_F(MailQuestionInput, AfterAnAlertOfThePageOverItItsSecondStartsAgainWithoutAClick)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    start();
    // Once the link is clicked, the page asks the server until it says to
    // alert, then alerts, and says so once the alert is answered.
    auto alertNow = std::make_shared<std::atomic<bool>>(false);
    auto alerted = std::make_shared<std::atomic<bool>>(false);
    showThePage(R"(
document.getElementById('mail').addEventListener('click', function () {
    (function ask() {
        fetch('/when').then(r => r.text()).then(function (when) {
            if (when !== 'now')
                return setTimeout(ask, 50);
            alert('Goal!');
            fetch('/alerted');
        });
    })();
});)", [alertNow, alerted](const updatetest::HttpRequest& request) {
        updatetest::HttpResponse response;
        response.headers = {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}};
        if (request.target == "/when")
            response.body = *alertNow ? "now" : "later";
        if (request.target == "/alerted")
            *alerted = true;
        return response;
    });

    // The alert comes over the question once that takes answers: the alert
    // has the keyboard, over the question, which waits. Its OK clicked, the
    // question has the keyboard back, and takes answers a second later.
    QPointer<QDialog> alert;
    QPoint ok;
    const std::vector<Step> steps {
        {"the question, taking answers", takesAnswers, [&](mail::MailQuestionDialog&) { *alertNow = true; }},
        {"the alert, with the keyboard, over the question that waits",
         [&](mail::MailQuestionDialog& box) {
             alert = pagesDialog();
             return alert && alert->isActiveWindow() && alert->windowHandle()->isExposed() &&
                    platform::AnswerDelay::waiting(box);
         },
         [&](mail::MailQuestionDialog&) {
             QAbstractButton* button = alert->findChild<QDialogButtonBox*>()->buttons().constFirst();
             ok = button->mapTo(alert, button->rect().center());
             QTest::mousePress(alert->windowHandle(), Qt::LeftButton, {}, ok);
             QTimer::singleShot(kHumanClickMs, alert, [&] {
                 QTest::mouseRelease(alert->windowHandle(), Qt::LeftButton, {}, ok);
             });
         }},
        {"the alert answered", [&](mail::MailQuestionDialog&) { return !alert && *alerted; }, nullptr},
        {"the question, taking answers again", takesAnswers, nullptr},
    };
    EXPECT_EQ(play(steps), QString());
    EXPECT_TRUE(openedUrls.isEmpty());
}

TEST_F(MailQuestionInput, ThePageWindowGivenTheKeyboardHandsItToTheQuestion)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under tests/support/x11-session)";
    start();
    showThePage();

    // The question loses the keyboard to the main window; then the page's
    // window under it is brought forward from the desktop (as from its
    // taskbar): the question has the keyboard again, and takes answers a
    // second later, without a click.
    QWidget* main = Window7::instance().peer();
    QWidget* page = pageWindow().peer();
    const std::vector<Step> steps {
        {"the question, taking answers", takesAnswers,
         [main](mail::MailQuestionDialog&) { main->activateWindow(); }},
        {"the question, waiting with the main window active",
         [main](mail::MailQuestionDialog& box) {
             return main->isActiveWindow() && platform::AnswerDelay::waiting(box);
         },
         [page](mail::MailQuestionDialog&) { x11::askToActivate(*page); }},
        {"the question, taking answers again", takesAnswers, nullptr},
    };
    EXPECT_EQ(play(steps), QString());
    EXPECT_TRUE(openedUrls.isEmpty());
}
