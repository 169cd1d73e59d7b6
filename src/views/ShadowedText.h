#pragma once

#include "platform/Color.h"
#include "platform/Graphics.h"
#include "toolkit/drawing/TAK_UI_Module.h"

#include <QString>

// The text of the table cells: in the current colour over a black shadow 2
// pixels below it, placed by the drawing module's alignment codes. The
// position is taken as whole pixels, the fraction dropped. An empty text
// draws nothing.
inline void drawShadowedString(platform::Graphics& g, const QString& text, double x, double y, int alignH, int alignV)
{
    if (text.isEmpty())
        return;
    TAK_UI_Module::drawString(&g, text, platform::toInt32(x), platform::toInt32(y), alignH, alignV, 0, 0,
                              platform::Color(0, 0, 0), 0, 2);
}
