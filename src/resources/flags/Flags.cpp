#include "resources/flags/Flags.h"

#include "resources/PictureSlot.h"

#define VEREVU_DEFINE_FLAG_ACCESSOR(accessor, file, index)                                                             \
    platform::PicturePtr accessor()                                                                                    \
    {                                                                                                                  \
        static PictureSlot slot(file);                                                                                 \
        return slot.get();                                                                                             \
    }
VEREVU_FLAG_FILES(VEREVU_DEFINE_FLAG_ACCESSOR)
#undef VEREVU_DEFINE_FLAG_ACCESSOR

namespace flags {
#define VEREVU_LIST_FLAG_ACCESSOR(accessor, file, index) &::accessor,
const std::array<Accessor, kFlagFileCount> kAccessors = {VEREVU_FLAG_FILES(VEREVU_LIST_FLAG_ACCESSOR)};
#undef VEREVU_LIST_FLAG_ACCESSOR
} // namespace flags
