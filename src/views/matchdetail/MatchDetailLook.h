#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/drawing/TAK_UI_Rect.h"
#include "views/CellDrawing.h"
#include "views/WidthClass.h"

#include <QString>

#include <cstdint>

// The look shared by the cells of the match detail page: width classes,
// colours, the row background, symbols and pictures (their text, flags and
// score boxes are those of every table cell, views/CellDrawing.h). Positions are computed in
// Double and handed to the drawing functions as whole pixels, the fraction
// dropped.
namespace matchdetail {

using platform::Color;

inline constexpr Color kWhite { 255, 255, 255 };
inline constexpr Color kBlack { 0, 0, 0 };
// Statistic values and shirt numbers.
inline constexpr Color kValueYellow { 255, 230, 67 };

inline int32_t px(double value)
{
    return platform::toInt32(value);
}

// Whether there is anything to draw: a surface and a rectangle with area.
inline bool hasArea(const platform::Graphics& g, const TAK_UI_Rect& r)
{
    return g.width() >= 1 && g.height() >= 1 && r.w > 0 && r.h > 0;
}

// The band behind a row: blue while selected, lighter at odd positions.
inline void fillRowBackground(platform::Graphics& g, const TAK_UI_Rect& r, bool selected, bool alternate)
{
    if (selected)
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &r, Color(0, 80, 225), 0.15);
    else if (alternate)
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &r, Color(32, 32, 32), 0.6);
    else
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &r, Color(8, 8, 8), 0.6);
}

// The picture at the given size, centred on (x, y); nothing without one.
inline void drawCentredPicture(platform::Graphics& g, const platform::PicturePtr& picture, double x, double y,
                               int32_t width, int32_t height)
{
    if (!picture)
        return;
    TAK_UI_Module::drawPicture(&g, picture.get(), px(x), px(y), width, height, 2, 2, 0, 0);
}

// The text size of the event, statistic and line-up rows on a surface of
// that width.
inline int rowTextSize(int32_t surfaceWidth)
{
    return byWidth(surfaceWidth, 12, 14, 16);
}

// The symbol of a row's width class, centred on (x, y): the small picture in
// the small class, else the medium one, at its display size, or at 1.25
// times it (fraction dropped) in the large class.
inline void drawSymbol(platform::Graphics& g, int32_t surfaceWidth, const platform::PicturePtr& small,
                       const platform::PicturePtr& medium, double x, double y)
{
    const platform::PicturePtr symbol = byWidth(surfaceWidth, small, medium, medium);
    if (!symbol)
        return;
    const double scale = byWidth(surfaceWidth, 1.0, 1.0, 1.25);
    const double w = TAK_UI_Module::displayWidth(symbol.get()) * scale;
    const double h = TAK_UI_Module::displayHeight(symbol.get()) * scale;
    drawCentredPicture(g, symbol, x, y, px(w), px(h));
}

} // namespace matchdetail
