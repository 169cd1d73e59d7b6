#pragma once

class QPaintDevice;

namespace platform {

// While the user drags a window's size, each step is a size not seen before.
// A large picture drawn scaled (a backdrop) is then drawn from a kept copy
// at least as large, cut to the size (the smallest kept size that covers it,
// or a copy scaled without smoothing with room for a growth to go on),
// instead of being scaled smoothly anew at every step; when the drag ends
// the widgets drawn so are repainted once with the picture scaled for their
// final size.
//
// The window begins a live resize at a size change it did not ask for itself
// and ends it with its "resized" event.
bool liveResizeInProgress();
void beginLiveResize();
void endLiveResize();
// A paint drew something from a copy of another size: the device, when it
// is a widget, is repainted when the live resize ends.
void noteDrawnFromNearestSize(QPaintDevice* device);

} // namespace platform
