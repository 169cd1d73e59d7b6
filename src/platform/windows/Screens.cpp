/*
 * Answers screen areas from Qt's screens, with a fixed 1024 by 768 area at the origin when there
 * is no application or no primary screen.
 */
#include "platform/windows/Screens.h"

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

QRect availableGeometryAt(const QPoint& point)
{
    if (qGuiApp) {
        for (const QScreen* screen : QGuiApplication::screens()) {
            // Tested against the full geometry, so a point under a panel or dock still finds its
            // screen.
            if (screen->geometry().contains(point))
                return screen->availableGeometry();
        }
    }
    return mainScreenAvailableGeometry();
}

int windowMarginTop()
{
    return 22;
}

} // namespace platform
