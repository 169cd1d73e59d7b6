#pragma once

// Real input for the main window's tests: activation, clicks and double
// clicks delivered to the controls' widgets as the user's would be.
#include "TestSupport.h"

#include "platform/Control.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace mainwindowtest {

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
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isActive() && window.peer()->isActiveWindow(); }));
}

// A press and release of the primary button at a point of the control (its
// centre by default), delivered through its window.
inline void clickOn(platform::Control& control, QPoint local = QPoint(-1, -1))
{
    ASSERT_NE(control.peer(), nullptr) << control.name().toStdString();
    QTest::mouseClick(handleOf(control), Qt::LeftButton, {}, windowPoint(control, local));
    testsupport::runEventsFor(20);
}

// A double click at a point of the control (its own coordinates).
inline void doubleClickAt(platform::Control& control, const QPoint& point)
{
    ASSERT_NE(control.peer(), nullptr) << control.name().toStdString();
    QTest::mouseDClick(handleOf(control), Qt::LeftButton, {}, windowPoint(control, point));
    testsupport::runEventsFor(20);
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

// Input as a person gives it, in time: each step runs at its time (in ms from
// the start) from the event loop, also from the own loop of a pop-up menu that
// an earlier step opened; answers once every step has run to its end.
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
    return testsupport::waitUntil([&] { return *finished == steps.size(); }, timeoutMs);
}

// A click with a person's pause between press and release.
constexpr int kHumanClickMs = 100;

} // namespace mainwindowtest
