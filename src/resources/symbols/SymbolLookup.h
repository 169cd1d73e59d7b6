#pragma once

// The lookups of symbols by player role, event code and statistic key.
#include "platform/graphics/Picture.h"

#include <QString>

namespace symbols {

// The symbol of a code in a picture size ("S", "M"), the double-resolution
// twin on a high-density display; nothing for a code without one or another
// size.
platform::PicturePtr symbolForPlayerType(const QString& role, const QString& size);
platform::PicturePtr symbolForEventType(const QString& eventCode, const QString& size);
platform::PicturePtr symbolForStatType(const QString& statisticKey, const QString& size);

} // namespace symbols
