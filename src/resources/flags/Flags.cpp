#include "resources/flags/Flags.h"

#include "resources/PictureSlot.h"

#include <vector>

namespace {
#define VEREVU_DEFINE_FLAG_SLOT(accessor, file, index) PictureSlot slot_##accessor(file);
VEREVU_FLAG_FILES(VEREVU_DEFINE_FLAG_SLOT)
#undef VEREVU_DEFINE_FLAG_SLOT

#define VEREVU_LIST_FLAG_SLOT(accessor, file, index) &slot_##accessor,
const std::array<PictureSlot*, flags::kFlagFileCount> kSlots = {VEREVU_FLAG_FILES(VEREVU_LIST_FLAG_SLOT)};
#undef VEREVU_LIST_FLAG_SLOT
} // namespace

#define VEREVU_DEFINE_FLAG_ACCESSOR(accessor, file, index)                                                             \
    platform::PicturePtr accessor() { return slot_##accessor.get(); }
VEREVU_FLAG_FILES(VEREVU_DEFINE_FLAG_ACCESSOR)
#undef VEREVU_DEFINE_FLAG_ACCESSOR

namespace flags {
#define VEREVU_LIST_FLAG_ACCESSOR(accessor, file, index) &::accessor,
const std::array<Accessor, kFlagFileCount> kAccessors = {VEREVU_FLAG_FILES(VEREVU_LIST_FLAG_ACCESSOR)};
#undef VEREVU_LIST_FLAG_ACCESSOR

void preload(std::span<const Accessor> accessors)
{
    std::vector<PictureSlot*> targets;
    for (Accessor accessor : accessors) {
        for (std::size_t i = 0; i < kAccessors.size(); ++i) {
            if (kAccessors[i] == accessor)
                targets.push_back(kSlots[i]);
        }
    }
    PictureSlot::preload(targets);
}
} // namespace flags
