#include "resources/artwork/Artwork.h"

#include "resources/PictureSlot.h"

#define VEREVU_DEFINE_ARTWORK_ACCESSOR(accessor, file, index)                                                         \
    platform::PicturePtr accessor()                                                                                    \
    {                                                                                                                  \
        static PictureSlot slot(file);                                                                                 \
        return slot.get();                                                                                             \
    }
VEREVU_ARTWORK_FILES(VEREVU_DEFINE_ARTWORK_ACCESSOR)
#undef VEREVU_DEFINE_ARTWORK_ACCESSOR

namespace artwork {
#define VEREVU_LIST_ARTWORK_ACCESSOR(accessor, file, index) &::accessor,
const std::array<Accessor, kArtworkFileCount> kAccessors = {VEREVU_ARTWORK_FILES(VEREVU_LIST_ARTWORK_ACCESSOR)};
#undef VEREVU_LIST_ARTWORK_ACCESSOR
} // namespace artwork
