#pragma once

// Real input for the main window's tests: activation, clicks and double
// clicks delivered to the controls' widgets as the user's would be.
#include "TestSupport.h"

#include "platform/Control.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace mainwindowtest {

// Makes the window the active one, as a click on its title bar does.
inline void activateWindow(platform::Window& window)
{
    window.activate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isActive(); }));
}

// A press and release in the middle of the control.
inline void clickOn(platform::Control& control)
{
    QWidget* peer = control.peer();
    ASSERT_NE(peer, nullptr) << control.name().toStdString();
    QTest::mouseClick(peer, Qt::LeftButton, {}, peer->rect().center());
    testsupport::runEventsFor(20);
}

// A double click at a point of the control (its own coordinates).
inline void doubleClickAt(platform::Control& control, const QPoint& point)
{
    QWidget* peer = control.peer();
    ASSERT_NE(peer, nullptr) << control.name().toStdString();
    QTest::mouseDClick(peer, Qt::LeftButton, {}, point);
    testsupport::runEventsFor(20);
}

} // namespace mainwindowtest
