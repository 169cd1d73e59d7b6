/*
 * Expands the one artwork file list into slots, accessors and two address tables, so that an index
 * means the same file in both tables.
 */
#include "resources/artwork/Artwork.h"

#include "resources/PictureSlot.h"

namespace {
VEREVU_ARTWORK_FILES(VEREVU_PICTURE_SLOT)
const std::array<PictureSlot*, artwork::kArtworkFileCount> kSlots = {VEREVU_ARTWORK_FILES(VEREVU_PICTURE_SLOT_ADDRESS)};
} // namespace

VEREVU_ARTWORK_FILES(VEREVU_PICTURE_ACCESSOR)

namespace artwork {
const std::array<Accessor, kArtworkFileCount> kAccessors = {VEREVU_ARTWORK_FILES(VEREVU_PICTURE_ACCESSOR_ADDRESS)};

void preload(int index)
{
    // An index outside the inventory, such as -1, starts nothing.
    if (index >= 0 && std::size_t(index) < kSlots.size())
        kSlots[std::size_t(index)]->preload();
}

void preloadAll()
{
    PictureSlot::preload(kSlots);
}
} // namespace artwork
