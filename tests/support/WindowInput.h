#pragma once

// Real input for the tests of windows: activation, clicks with a person's
// pause between press and release, double clicks, wheel turns, and choices
// from the real pop-up menus, delivered to the controls' widgets as the
// windowing system delivers the user's.
#include "TestSupport.h"

#include "platform/windows/AnswerDelay.h"
#include "platform/windows/Control.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace testsupport {

// A click with a person's pause between press and release.
constexpr int kHumanClickMs = 100;

// Runs `act` on the next modal dialog of the kind once it is on the screen
// and active, and its buttons take answers (a dialog that comes unasked
// takes them after a delay, AnswerDelay), as a person meets it. A dialog
// runs its own event loop inside the step that asked its question, so `act`
// runs from a timer.
template <typename Dialog>
void whenADialogShows(std::function<void(Dialog&)> act)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* box = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed() ||
            !box->isActiveWindow() || platform::AnswerDelay::waiting(*box))
            return;
        poll->stop();
        poll->deleteLater();
        act(*box);
    });
    poll->start(20);
}

inline void whenAMessageBoxShows(std::function<void(QMessageBox&)> act)
{
    whenADialogShows<QMessageBox>(std::move(act));
}

// The window that delivers a control's input, as the windowing system does.
inline QWindow* handleOf(const platform::Control& control)
{
    return control.peer()->window()->windowHandle();
}

// A point of a control (its centre by default) in its window's coordinates.
inline QPoint windowPoint(const platform::Control& control, QPoint local = QPoint(-1, -1))
{
    if (local == QPoint(-1, -1))
        local = QPoint(control.width() / 2, control.height() / 2);
    return control.peer()->mapTo(control.peer()->window(), local);
}

// Makes the window the active one, as a click on its title bar does.
inline void activateWindow(platform::Window& window)
{
    window.activate();
    ASSERT_TRUE(waitUntil([&] { return window.isActive() && window.peer()->isActiveWindow(); }));
}

// Runs the steps at their times (in ms from now) from the event loop, also
// from the own loop of a pop-up menu that an earlier step opened; answers
// once every step has run.
struct TimedStep {
    int atMs;
    std::function<void()> step;
};

inline bool playInTime(const std::vector<TimedStep>& steps, int timeoutMs = 20000)
{
    auto finished = std::make_shared<size_t>(0);
    for (const TimedStep& timed : steps) {
        QTimer::singleShot(timed.atMs, qApp, [finished, step = timed.step] {
            step();
            ++*finished;
        });
    }
    return waitUntil([&] { return *finished == steps.size(); }, timeoutMs);
}

// A press of the button (the primary one by default) at a point of the
// control (its centre by default) and, after a person's pause, its release,
// delivered through its window. A pop-up menu opened by the press (a menu
// button's, or a text field's context menu) gets the release as it gets the
// user's.
inline void clickOn(platform::Control& control, QPoint local = QPoint(-1, -1),
                    Qt::MouseButton button = Qt::LeftButton)
{
    ASSERT_NE(control.peer(), nullptr) << control.name().toStdString();
    const QPointer<QWindow> handle = handleOf(control);
    const QPoint at = windowPoint(control, local);
    ASSERT_TRUE(playInTime({{0, [handle, at, button] { if (handle) QTest::mousePress(handle, button, {}, at); }},
                            {kHumanClickMs, [handle, at, button] {
                                 if (handle)
                                     QTest::mouseRelease(handle, button, {}, at);
                             }}}))
        << control.name().toStdString();
    waitUntilIdle();
}

// A double click at a point of the control (its own coordinates): two clicks,
// each with a person's pause, the second soon after the first.
inline void doubleClickAt(platform::Control& control, const QPoint& point)
{
    ASSERT_NE(control.peer(), nullptr) << control.name().toStdString();
    const QPointer<QWindow> handle = handleOf(control);
    const QPoint at = windowPoint(control, point);
    // The events carry the times of the steps, so the windowing system sees
    // the second press within the double-click interval of the first.
    const ulong start = ulong(QTest::lastMouseTimestamp) + 1;
    const auto send = [handle, at, start](QEvent::Type type, int atMs) {
        return TimedStep {atMs, [=] {
                              if (!handle)
                                  return;
                              QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton,
                                                                      type == QEvent::MouseButtonPress);
                              qt_handleMouseEvent(handle, at, handle->mapToGlobal(at),
                                                  QTestPrivate::qtestMouseButtons, Qt::LeftButton, type,
                                                  Qt::NoModifier, int(start + ulong(atMs)));
                              QCoreApplication::processEvents();
                          }};
    };
    const int secondPress = kHumanClickMs + 60;
    ASSERT_TRUE(playInTime({send(QEvent::MouseButtonPress, 0), send(QEvent::MouseButtonRelease, kHumanClickMs),
                            send(QEvent::MouseButtonPress, secondPress),
                            send(QEvent::MouseButtonRelease, secondPress + kHumanClickMs)}))
        << control.name().toStdString();
    // A later click is a click of its own.
    QTest::lastMouseTimestamp = int(start) + secondPress + kHumanClickMs +
                                QGuiApplication::styleHints()->mouseDoubleClickInterval();
    waitUntilIdle();
}

// A click into a text field, its text selected with the keyboard and
// replaced by the text typed key by key.
inline void typeInto(platform::Control& field, const QString& text)
{
    clickOn(field);
    ASSERT_EQ(QApplication::focusWidget(), field.peer()) << field.name().toStdString();
    QTest::keyClick(handleOf(field), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    waitUntilIdle();
}

// A click with a person's pause on a point of a window (its own coordinates),
// with the primary button by default.
inline void clickInWindow(QWindow* handle, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointer<QWindow> target = handle;
    ASSERT_TRUE(playInTime({{0, [target, at, button] { if (target) QTest::mousePress(target, button, {}, at); }},
                            {kHumanClickMs, [target, at, button] {
                                 if (target)
                                     QTest::mouseRelease(target, button, {}, at);
                             }}}));
    waitUntilIdle();
}

// The item of a menu of the window's menu bar chosen as the user does: a
// click on the menu's title in the bar, then one on the item.
inline void chooseFromMenuBar(platform::Window& window, const QString& menuName, const QString& itemName)
{
    auto* bar = window.peer()->findChild<QMenuBar*>();
    auto* menu = window.peer()->findChild<QMenu*>(menuName);
    ASSERT_TRUE(bar && menu) << menuName.toStdString();
    clickInWindow(bar->window()->windowHandle(),
                  bar->mapTo(bar->window(), bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); })) << menuName.toStdString();
    QAction* item = menu->findChild<QAction*>(itemName);
    if (!item) {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == itemName)
                item = action;
        }
    }
    ASSERT_NE(item, nullptr) << itemName.toStdString();
    ASSERT_TRUE(item->isEnabled()) << itemName.toStdString();
    clickInWindow(menu->windowHandle(), menu->actionGeometry(item).center());
    ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); })) << menuName.toStdString();
}

// A turn of the wheel over the control's centre, in eighths of a degree.
inline void wheelOn(const platform::Control& control, QPoint angleDelta)
{
    QWindow* handle = handleOf(control);
    const QPointF at = windowPoint(control);
    QWheelEvent event(at, handle->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(handle, &event);
}

// The pointer as a person works it: presses, releases and moves at points of
// the screen, each stamped with the real time (so that two clicks in quick
// succession make a double-click, as on the desktop) and delivered to the
// open pop-up menu, which holds the pointer as the X server's grab gives it,
// else to the window under the point.
class HumanPointer {
public:
    void press(const QPoint& global) { send(global, QEvent::MouseButtonPress); }
    void release(const QPoint& global) { send(global, QEvent::MouseButtonRelease); }
    void moveTo(const QPoint& global) { send(global, QEvent::MouseMove); }

private:
    void send(const QPoint& global, QEvent::Type type)
    {
        QWindow* target = nullptr;
        if (QWidget* popup = QApplication::activePopupWidget())
            target = popup->windowHandle();
        if (!target)
            target = QGuiApplication::topLevelAt(global);
        if (!target && QApplication::activeWindow())
            target = QApplication::activeWindow()->windowHandle();
        if (!target)
            return;
        if (type != QEvent::MouseMove)
            QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, type == QEvent::MouseButtonPress);
        QTest::lastMouseTimestamp = std::max(QTest::lastMouseTimestamp + 1, int(clock().elapsed()));
        qt_handleMouseEvent(target, target->mapFromGlobal(global), global, QTestPrivate::qtestMouseButtons,
                            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier,
                            QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    }

    static QElapsedTimer& clock()
    {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer;
    }
};

// The next pop-up menu, as a person chooses from it: when it shows, its items
// are recorded; after the click that opened it has ended, the first item whose
// text starts with the prefix is clicked, once the menu was scrolled to it
// with the arrow key where it lies beyond the menu's edge (none: the menu is
// left with Escape).
class MenuChoice {
public:
    explicit MenuChoice(QString prefix)
        : m_prefix(std::move(prefix))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start();
        m_choose.setSingleShot(true);
        QObject::connect(&m_choose, &QTimer::timeout, [this] { choose(); });
        m_release.setSingleShot(true);
        QObject::connect(&m_release, &QTimer::timeout, [this] {
            if (m_menu && m_menu->isVisible())
                QTest::mouseRelease(m_menu->windowHandle(), Qt::LeftButton, {}, m_at);
        });
    }

    bool shown = false;
    QStringList items;
    // The items that showed a check mark.
    QStringList checked;
    QString chosen;
    // The menu that showed (null once it is gone).
    QMenu* menu() const { return m_menu; }

private:
    void look()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        m_poll.stop();
        shown = true;
        m_menu = menu;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << action->text();
            if (action->isChecked())
                checked << action->text();
        }
        m_choose.start(2 * kHumanClickMs);
    }

    void choose()
    {
        QMenu* menu = m_menu;
        if (!menu || !menu->isVisible())
            return;
        QAction* target = nullptr;
        for (QAction* action : menu->actions()) {
            if (!target && !action->isSeparator() && !m_prefix.isEmpty() && action->text().startsWith(m_prefix))
                target = action;
        }
        const auto visible = [&] { return menu->rect().contains(menu->actionGeometry(target)); };
        for (qsizetype step = 0; target && step <= menu->actions().size() && !visible(); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        if (!target || !visible()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        chosen = target->text();
        m_at = menu->actionGeometry(target).center();
        QTest::mousePress(menu->windowHandle(), Qt::LeftButton, {}, m_at);
        m_release.start(kHumanClickMs);
    }

    QString m_prefix;
    QTimer m_poll;
    QTimer m_choose;
    QTimer m_release;
    QPointer<QMenu> m_menu;
    QPoint m_at;
};

} // namespace testsupport
