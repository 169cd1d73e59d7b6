/*
 * Paints a group's header on the same GroupTableColumns split as its rows. The solid band goes
 * first, then the three shades, the group name, the captions and, over them all, the overlay
 * picture. The caption size starts from the surface width and is then lowered on the surface
 * itself, so the fitting has to come after the size is set and before the captions are drawn.
 */
#include "views/groups/GroupsSectionHeaderCell.h"

#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/CellDrawing.h"
#include "views/WidthClass.h"
#include "views/groups/GroupStatisticColumns.h"
#include "views/groups/GroupTableColumns.h"

#include <algorithm>

using platform::Color;
using platform::toInt32;

GroupsSectionHeaderCell::GroupsSectionHeaderCell(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

int GroupsSectionHeaderCell::groupNameSize(int W)
{
    return byWidth(W, 12, 16, 20);
}

int GroupsSectionHeaderCell::captionSize(int W)
{
    return byWidth(W, 11, 13, 15);
}

// Starts from the text size already set on g and leaves the result there for the caller's drawing.
void GroupsSectionHeaderCell::fitCaptionSize(platform::Graphics& g, double columnWidth) const
{
    // Measures at the surface's current text size, so it has to run anew after every step down.
    const auto widest = [&] {
        double width = 0;
        for (const GroupStatisticColumn& column : kGroupStatisticColumns)
            width = std::max(width, g.stringWidth(this->*column.caption));
        return width;
    };
    // With columns 30 wide, a widest caption of 28 needs 28 + 4 = 32 and the size drops by one; at
    // 26 it needs exactly 30 and the loop ends. At kSmallestCaptionSize it stops even if the
    // captions are still too wide.
    while (g.textSize() > kSmallestCaptionSize && widest() + 2 * kCaptionClearance > columnWidth)
        g.setTextSize(g.textSize() - 1);
}

void GroupsSectionHeaderCell::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    const int W = g.width();
    if (W < 1 || g.height() < 1 || !(rect.w > 0) || !(rect.h > 0))
        return;
    const GroupTableColumns columns(rect);
    const Color black = Color::rgb(0, 0, 0);

    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, groupColor, 0);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &columns.figures, black, kGroupShadeTransparency);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, toInt32(columns.secondShadeX()), toInt32(rect.y),
                                             toInt32(columns.secondShadeWidth()), toInt32(rect.h), black,
                                             kGroupShadeTransparency);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, toInt32(columns.thirdShadeX()), toInt32(rect.y),
                                             toInt32(columns.thirdShadeWidth()), toInt32(rect.h), black,
                                             kGroupShadeTransparency);

    const TAK_UI_Rect nameArea(rect.x, rect.y, columns.nameAreaWidth, rect.h);
    g.setTextSize(groupNameSize(W));
    g.setForeColor(Color::rgb(255, 255, 255));
    drawShadowedString(g, groupName, nameArea.x_med(), nameArea.y_med(), 2, 2);

    g.setTextSize(captionSize(W));
    fitCaptionSize(g, columns.figureWidth);
    const int centreY = toInt32(rect.y + rect.h / 2);
    for (int k = 0; k < kGroupStatisticColumnCount; ++k) {
        const GroupStatisticColumn& column = kGroupStatisticColumns[k];
        // As in the rows, the yellow stays set for whatever follows, so a highlighted column
        // placed before others would colour them too.
        if (column.highlighted)
            g.setForeColor(Color::rgb(255, 255, 0));
        drawShadowedString(g, this->*column.caption, columns.figureCentreX(k), centreY, 2, 2);
    }

    const platform::PicturePtr overlay = groupinfo_effect_1();
    TAK_UI_Module::drawPicture(&g, overlay.get(), &rect, 1, 1, 0, 0);
}
