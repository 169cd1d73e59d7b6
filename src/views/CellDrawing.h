#pragma once

#include "platform/Picture.h"

#include <QString>

#include <cstdint>

namespace platform {
class Graphics;
}

// What the table cells draw alike. Positions are taken as whole pixels, the
// fraction dropped.

// Text in the current colour over a black shadow 2 pixels below it, placed
// by the drawing module's alignment codes. An empty text draws nothing.
void drawShadowedString(platform::Graphics& g, const QString& text, double x, double y, int alignH, int alignV);

// A flag at its display size under its gloss frame, 2 pixels larger on the
// same anchor (alignment codes as for pictures). Without a flag nothing is
// drawn: a frame around nothing would look like a broken flag.
void drawFramedFlag(platform::Graphics& g, const platform::PicturePtr& flag, double x, double y, int alignH,
                    int alignV);

// The score boxes of the screen's density: the box of a side with a result,
// the empty box, and the size both are drawn at (the first box's, or the
// empty box's own while the first is missing).
struct ScoreBoxes {
    platform::PicturePtr on;
    platform::PicturePtr off;
    int32_t width = 0;
    int32_t height = 0;

    static ScoreBoxes forScreen();
    const platform::PicturePtr& forResult(const QString& result) const { return result.isEmpty() ? off : on; }
};
