#include "resources/artwork/Artwork.h"

#include "resources/PictureSlot.h"

namespace {
#define VEREVU_DEFINE_ARTWORK_SLOT(accessor, file, index) PictureSlot slot_##accessor(file);
VEREVU_ARTWORK_FILES(VEREVU_DEFINE_ARTWORK_SLOT)
#undef VEREVU_DEFINE_ARTWORK_SLOT

#define VEREVU_LIST_ARTWORK_SLOT(accessor, file, index) &slot_##accessor,
const std::array<PictureSlot*, artwork::kArtworkFileCount> kSlots = {VEREVU_ARTWORK_FILES(VEREVU_LIST_ARTWORK_SLOT)};
#undef VEREVU_LIST_ARTWORK_SLOT
} // namespace

#define VEREVU_DEFINE_ARTWORK_ACCESSOR(accessor, file, index)                                                         \
    platform::PicturePtr accessor() { return slot_##accessor.get(); }
VEREVU_ARTWORK_FILES(VEREVU_DEFINE_ARTWORK_ACCESSOR)
#undef VEREVU_DEFINE_ARTWORK_ACCESSOR

namespace artwork {
#define VEREVU_LIST_ARTWORK_ACCESSOR(accessor, file, index) &::accessor,
const std::array<Accessor, kArtworkFileCount> kAccessors = {VEREVU_ARTWORK_FILES(VEREVU_LIST_ARTWORK_ACCESSOR)};
#undef VEREVU_LIST_ARTWORK_ACCESSOR

void preload(int index)
{
    if (index >= 0 && std::size_t(index) < kSlots.size())
        kSlots[std::size_t(index)]->preload();
}
} // namespace artwork
