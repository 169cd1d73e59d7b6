/*
 * Gives each symbol file a kept slot with an accessor, and lists the accessors in file order.
 */
#include "resources/symbols/Symbols.h"

#include "resources/PictureSlot.h"

namespace {
VEREVU_SYMBOL_FILES(VEREVU_PICTURE_SLOT)
} // namespace

VEREVU_SYMBOL_FILES(VEREVU_PICTURE_ACCESSOR)

namespace symbols {
const std::array<Accessor, kSymbolFileCount> kAccessors = {VEREVU_SYMBOL_FILES(VEREVU_PICTURE_ACCESSOR_ADDRESS)};
} // namespace symbols
