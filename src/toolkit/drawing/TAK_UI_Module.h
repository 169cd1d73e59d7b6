#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include "platform/windows/ScreenDensity.h"
#include "toolkit/drawing/TAK_UI_Rect.h"

#include <QString>

#include <optional>

namespace platform {
class Control;
class Graphics;
} // namespace platform

// The stateless drawing functions of the toolkit: aligned multi-line text with
// shadow, aligned pictures at their display size, translucent fills, picture
// copies, the disabled and pressed looks, and the choice between normal and
// double-resolution pictures. A null picture, rectangle or surface draws
// nothing; nothing here throws from a paint.
namespace TAK_UI_Module {

using platform::Color;
using platform::Graphics;
using platform::PicturePtr;

// The line separator of every multi-line text the program builds.
inline const QString EndOfLine = QStringLiteral("\n");

// ---- Aligned text, pictures and translucent fills --------------------------
// Horizontal codes: 3 right edge at x, 2 centre, any other left edge.
// Vertical codes for text: 0 baseline, 2 middle, 3 bottom, any other top.
void drawString(Graphics* g, const QString& text, int x, int y, int alignH, int alignV, int offsetX, int offsetY,
                std::optional<Color> shadowColor = std::nullopt, int shadowOffsetX = 0, int shadowOffsetY = 0);
// Vertical codes for pictures: 3 bottom, 2 middle, any other top.
void drawPicture(Graphics* g, const platform::Picture* picture, int x, int y, std::optional<double> width,
                 std::optional<double> height, int alignH, int alignV, int offsetX, int offsetY);
void drawPicture(Graphics* g, const platform::Picture* picture, const TAK_UI_Rect* rect, int alignH, int alignV,
                 int offsetX, int offsetY);
void fillRectWithColorAndAlpha(Graphics* g, int x, int y, int w, int h, const Color& color, double transparency);
void fillRectWithColorAndAlpha(Graphics* g, const TAK_UI_Rect* rect, const Color& color, double transparency);
PicturePtr getPictureWithColorAndAlpha(int w, int h, const Color& color, double transparency, bool alphaChannel);

// ---- Picture copies and looks ----------------------------------------------
PicturePtr getPictureRectCopy(const PicturePtr& picture, int x, int y, int w, int h, bool dropTransparency);
PicturePtr convertToPictureWithAlphaChannel(const PicturePtr& picture);
void drawImageRectAreaIntoImage(const PicturePtr& destination, int x, int y, const PicturePtr& source,
                                std::optional<double> sourceX = std::nullopt,
                                std::optional<double> sourceY = std::nullopt,
                                std::optional<double> sourceWidth = std::nullopt,
                                std::optional<double> sourceHeight = std::nullopt);
PicturePtr smartNewPicture(int w, int h, int depth);
bool allParentsEnabled(const platform::Control* control);
PicturePtr makeDisabledApperance(const PicturePtr& picture);
PicturePtr makePressedApperance(const PicturePtr& picture);

// ---- High-density pictures -------------------------------------------------
// The screen's density and the double-resolution mark, from the platform
// layer (platform/windows/ScreenDensity.h), where the artwork lookups find them too.
using platform::isRetinaDisplay;
using platform::isRetinaPicture;
using platform::scalingFactor;
using platform::setMainWindowProvider;
using platform::setRetinaPicture;
int32_t displayWidth(const platform::Picture* picture);
int32_t displayHeight(const platform::Picture* picture);
// The twin (marked double-resolution) on a high-density display, else the
// normal picture; a missing twin falls back to the normal picture.
PicturePtr chooseImageByScreenDPI(const PicturePtr& normal, const PicturePtr& retina);

} // namespace TAK_UI_Module
