/*
 * Keeps one slot per flag file and finds the slots behind given accessors, so that callers can
 * preload by function pointer.
 */
#include "resources/flags/Flags.h"

#include "resources/PictureSlot.h"

#include <vector>

namespace {
VEREVU_FLAG_FILES(VEREVU_PICTURE_SLOT)
const std::array<PictureSlot*, flags::kFlagFileCount> kSlots = {VEREVU_FLAG_FILES(VEREVU_PICTURE_SLOT_ADDRESS)};
} // namespace

VEREVU_FLAG_FILES(VEREVU_PICTURE_ACCESSOR)

namespace flags {
const std::array<Accessor, kFlagFileCount> kAccessors = {VEREVU_FLAG_FILES(VEREVU_PICTURE_ACCESSOR_ADDRESS)};

void preload(std::span<const Accessor> accessors)
{
    std::vector<PictureSlot*> slotsToLoad;
    for (Accessor accessor : accessors) {
        for (std::size_t i = 0; i < kAccessors.size(); ++i) {
            // Both tables follow the file list, so an accessor's position is also its slot's; an
            // unlisted accessor adds nothing.
            if (kAccessors[i] == accessor)
                slotsToLoad.push_back(kSlots[i]);
        }
    }
    PictureSlot::preload(slotsToLoad);
}
} // namespace flags
