#pragma once

#include <QPoint>
#include <QRect>

namespace platform {

// The main screen's full area, and the part left free by panels and docks.
QRect mainScreenGeometry();
QRect mainScreenAvailableGeometry();
// The available area of the screen that holds the point, or of the main
// screen when none does.
QRect availableGeometryAt(const QPoint& point);

// The height kept free between the top of the screen and a window's
// content: 22 for every window.
int windowMarginTop();

} // namespace platform
