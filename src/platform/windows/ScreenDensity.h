#pragma once

#include "platform/graphics/Picture.h"

#include <functional>

namespace platform {

class Window;

// The density of the main window's screen, and double-resolution pictures.
// Pictures are chosen by it from the artwork accessors up to the views.

// Where the density comes from: the main window, given by the application.
// Without one, the application's device pixel ratio is used.
void setMainWindowProvider(std::function<Window*()> provider);
// The main window's backing scale factor (2 on a high-density display).
float scalingFactor();
bool isRetinaDisplay();
bool isRetinaPicture(const Picture* picture);
// Marks the picture as double-resolution (144 dpi) and returns it.
const PicturePtr& setRetinaPicture(const PicturePtr& picture);

} // namespace platform
