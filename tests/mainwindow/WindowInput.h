#pragma once

// Real input for the main window's tests: activation, clicks and double
// clicks delivered to the controls' widgets as the user's would be.
#include "TestSupport.h"

#include "platform/Control.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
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

} // namespace mainwindowtest
