#pragma once

#include <QRect>

namespace platform {

// The main screen's full area, and the part left free by panels and docks.
QRect mainScreenGeometry();
QRect mainScreenAvailableGeometry();

} // namespace platform
