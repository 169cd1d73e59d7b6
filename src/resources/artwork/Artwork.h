#pragma once

// The accessors of the interface artwork: one function per picture file of
// the resources folder, named after the file ("score_box_on@2x.png" gives
// score_box_on2x()). Each loads its file on first use and keeps the picture.
#include "platform/graphics/Picture.h"
#include "resources/ArtworkInventory.h"

#include <array>

#define VEREVU_DECLARE_ARTWORK_ACCESSOR(accessor, file, index) platform::PicturePtr accessor();
VEREVU_ARTWORK_FILES(VEREVU_DECLARE_ARTWORK_ACCESSOR)
#undef VEREVU_DECLARE_ARTWORK_ACCESSOR

namespace artwork {
// The accessor of each file of the inventory, in inventory order.
using Accessor = platform::PicturePtr (*)();
extern const std::array<Accessor, kArtworkFileCount> kAccessors;

// Starts decoding a file (an ArtworkIndex) on a worker thread; its accessor
// then waits for it instead of reading the file itself. For the few large
// pictures the first paint needs.
void preload(int index);
// Starts decoding every file of the inventory on a worker thread: the
// buttons, bars and icons of the main window, which it builds at start.
void preloadAll();
} // namespace artwork
