/*
 * Draws a calendar header from back to front: the colour band, then the bold title, then the
 * overlay picture across both. The surface width picks the text size, while the cell's rectangle
 * places everything.
 */
#include "views/calendar/MatchesSectionHeaderCell.h"

#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/WidthClass.h"

using platform::Color;
using platform::toInt32;

MatchesSectionHeaderCell::MatchesSectionHeaderCell(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

int MatchesSectionHeaderCell::titleSize(int W)
{
    return byWidth(W, 13, 14, 16);
}

void MatchesSectionHeaderCell::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    const int W = g.width();
    if (W < 1 || g.height() < 1 || !(rect.w > 0) || !(rect.h > 0))
        return;
    // The left tenth stays out of the title's centring: for a rect at x 0 and 400 wide, n is 40
    // and the title centres on 40 + 360 / 2 = 220.
    const double n = rect.w * 0.1;
    const TAK_UI_Rect titleArea(rect.x + n, rect.y, rect.w - n, rect.h);

    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, bgColor, 0);
    g.setForeColor(Color::rgb(255, 255, 255));
    g.setTextSize(titleSize(W));
    // Every title bold, whatever the cell drawn before it left on the surface.
    g.setBold(true);
    TAK_UI_Module::drawString(&g, title, toInt32(titleArea.x_med()), toInt32(titleArea.y_med()), 2, 2, 0, -1,
                              Color::rgb(0, 0, 0), 0, 2);

    const platform::PicturePtr overlay = groupinfo_effect_1();
    TAK_UI_Module::drawPicture(&g, overlay.get(), &rect, 1, 1, 0, 0);
}
