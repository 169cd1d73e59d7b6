/*
 * Gives a clipped child the requested size and this context's state, ignoring the offset.
 */
#include "platform/graphics/MeasuringGraphics.h"

namespace platform {

std::unique_ptr<Graphics> MeasuringGraphics::clip(int, int, int width, int height)
{
    auto child = std::make_unique<MeasuringGraphics>(width, height);
    copyStateTo(*child);
    return child;
}

} // namespace platform
