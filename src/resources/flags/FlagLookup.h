#pragma once

// The lookup of team flags by team code and picture size.
#include "platform/graphics/Picture.h"

#include <QString>

namespace flags {

// The flag of a team code or placeholder in a picture size ("S", "M", "L"),
// the double-resolution twin on a high-density display: the unknown flag
// for a placeholder ("W49", "L61", "1A") and for a code of no team, nothing
// for another size.
platform::PicturePtr flagOfTeam(const QString& code, const QString& size);
// Opens <folder of the program>/Flags/<small|medium|large>/<code>.gif anew
// at every call; nothing for a placeholder, another size or a missing file.
platform::PicturePtr flagOfTeamFILESYSTEM(const QString& code, const QString& size);
// Always nothing.
platform::PicturePtr flagOfTeamEURO(const QString& code, const QString& size);

} // namespace flags
