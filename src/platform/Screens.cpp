/*
 * Reads the primary screen's rectangles from Qt, with a fixed 1024 by 768 area at the origin when
 * there is no GUI application or screen.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QRect mainScreenGeometry()
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect mainScreenAvailableGeometry()
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace platform
