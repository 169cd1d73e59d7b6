#pragma once

// The accessors of the event, role and statistic symbols: one function per
// picture file of the resources folder, named after the file
// ("kEventGA_S@2x.png" gives kEventGA_S2x()). Each loads its file on first
// use and keeps the picture; the symbol lookups (SymbolLookup.h) choose
// among them.
#include "platform/graphics/Picture.h"
#include "resources/SymbolInventory.h"

#include <array>

#define VEREVU_DECLARE_SYMBOL_ACCESSOR(accessor, file, index) platform::PicturePtr accessor();
VEREVU_SYMBOL_FILES(VEREVU_DECLARE_SYMBOL_ACCESSOR)
#undef VEREVU_DECLARE_SYMBOL_ACCESSOR

namespace symbols {
// The accessor of each file of the inventory, in inventory order.
using Accessor = platform::PicturePtr (*)();
extern const std::array<Accessor, kSymbolFileCount> kAccessors;
} // namespace symbols
