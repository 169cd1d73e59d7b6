#include "resources/symbols/Symbols.h"

#include "resources/PictureSlot.h"

#define VEREVU_DEFINE_SYMBOL_ACCESSOR(accessor, file, index)                                                           \
    platform::PicturePtr accessor()                                                                                    \
    {                                                                                                                  \
        static PictureSlot slot(file);                                                                                 \
        return slot.get();                                                                                             \
    }
VEREVU_SYMBOL_FILES(VEREVU_DEFINE_SYMBOL_ACCESSOR)
#undef VEREVU_DEFINE_SYMBOL_ACCESSOR

namespace symbols {
#define VEREVU_LIST_SYMBOL_ACCESSOR(accessor, file, index) &::accessor,
const std::array<Accessor, kSymbolFileCount> kAccessors = {VEREVU_SYMBOL_FILES(VEREVU_LIST_SYMBOL_ACCESSOR)};
#undef VEREVU_LIST_SYMBOL_ACCESSOR
} // namespace symbols
