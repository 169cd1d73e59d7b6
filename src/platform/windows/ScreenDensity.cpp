/*
 * Answers how dense the display is by asking a stored provider for the window on each query, so
 * the result follows whichever window it returns at that moment.
 */
#include "platform/windows/ScreenDensity.h"

#include "platform/windows/Window.h"

#include <QGuiApplication>

namespace platform {

namespace {
std::function<Window*()>& mainWindowProvider()
{
    static std::function<Window*()> provider;
    return provider;
}
} // namespace

void setMainWindowProvider(std::function<Window*()> provider)
{
    mainWindowProvider() = std::move(provider);
}

float scalingFactor()
{
    // An empty provider and one that returns null both lead to the application's ratio, or to 1.0
    // without an application.
    if (mainWindowProvider()) {
        if (Window* window = mainWindowProvider()())
            return static_cast<float>(window->backingScaleFactor());
    }
    return qGuiApp ? static_cast<float>(qGuiApp->devicePixelRatio()) : 1.0f;
}

bool isRetinaDisplay()
{
    return static_cast<double>(scalingFactor()) > 1.0;
}

// Both resolutions must be exactly 144, and a null picture answers false.
bool isRetinaPicture(const Picture* picture)
{
    return picture && picture->horizontalResolution == 144 && picture->verticalResolution == 144;
}

const PicturePtr& setRetinaPicture(const PicturePtr& picture)
{
    if (picture) {
        picture->horizontalResolution = 144;
        picture->verticalResolution = 144;
    }
    return picture;
}

} // namespace platform
