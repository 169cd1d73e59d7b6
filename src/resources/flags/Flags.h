#pragma once

// The accessors of the team flags and the unknown flags: one function per
// picture file of the resources folder, named after the file ("ALG_M@2X.gif"
// gives ALG_M2X(), "unknown_flag_S.png" gives unknown_flag_S()). Each loads
// its file on first use and keeps the picture; the flag lookup
// flags::flagOfTeam (FlagLookup.h) chooses among them.
#include "platform/graphics/Picture.h"
#include "resources/FlagInventory.h"

#include <array>
#include <span>

#define VEREVU_DECLARE_FLAG_ACCESSOR(accessor, file, index) platform::PicturePtr accessor();
VEREVU_FLAG_FILES(VEREVU_DECLARE_FLAG_ACCESSOR)
#undef VEREVU_DECLARE_FLAG_ACCESSOR

namespace flags {
// The accessor of each file of the inventory, in inventory order.
using Accessor = platform::PicturePtr (*)();
extern const std::array<Accessor, kFlagFileCount> kAccessors;

// Starts decoding the files of these accessors on a worker thread (see
// PictureSlot::preload).
void preload(std::span<const Accessor> accessors);
// The team flags of every size, and the unknown flags, at the display's
// density: what the first pages show.
void preloadTeamFlags(bool twins);
} // namespace flags
