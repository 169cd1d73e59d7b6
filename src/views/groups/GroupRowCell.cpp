/*
 * Paints one team line in layers: a base tint, the group's colour, three dark shades over the
 * figures, then flag, name and figures. GroupTableColumns splits the cell's rectangle as it does
 * for the header, and kGroupStatisticColumns says which field each column shows. Flag and text
 * sizes follow the width of the surface, not of the rectangle.
 */
#include "views/groups/GroupRowCell.h"

#include "platform/graphics/Graphics.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/CellDrawing.h"
#include "views/WidthClass.h"
#include "views/groups/GroupStatisticColumns.h"
#include "views/groups/GroupTableColumns.h"

using platform::Color;
using platform::toInt32;

GroupRowCell::GroupRowCell(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

int GroupRowCell::teamNameSize(int W)
{
    return byWidth(W, 12, 16, 20);
}

int GroupRowCell::figureSize(int W)
{
    return byWidth(W, 14, 18, 22);
}

// Returns a reference to the cell's own field, so it must not outlive the cell. Large leaves the
// switch by break, which makes the large flag the fallback as well.
const platform::PicturePtr& GroupRowCell::flagForWidth(int W) const
{
    switch (widthClassOf(W)) {
    case WidthClass::Small: return flag_S;
    case WidthClass::Medium: return flag_M;
    case WidthClass::Large: break;
    }
    return flag_L;
}

void GroupRowCell::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    const int W = g.width();
    // Written as !(w > 0), the test turns away a NaN size as well as zero and negative ones.
    if (W < 1 || g.height() < 1 || !(rect.w > 0) || !(rect.h > 0))
        return;
    const GroupTableColumns columns(rect);
    const TAK_UI_Rect flagColumn(rect.x, rect.y, columns.flagWidth, rect.h);
    const TAK_UI_Rect nameColumn(rect.x + columns.flagWidth, rect.y, columns.nameWidth, rect.h);
    const Color black = Color::rgb(0, 0, 0);

    // The last argument is a transparency, so 0.15 and 0.1 are nearly solid. The group's colour
    // goes over either one, and a selected row therefore still shows its group.
    if (selected)
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, Color::rgb(0, 80, 225), 0.15);
    else
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, Color::rgb(255, 255, 255), 0.1);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, stageColor, alternateBackground ? 0.4 : 0.5);

    // The three layers overlap: MP and PT get one, MW, MD and ML two, GF and GA three.
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, toInt32(columns.figures.x), toInt32(rect.y),
                                             toInt32(columns.figures.w), toInt32(rect.h), black,
                                             kGroupShadeTransparency);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, toInt32(columns.secondShadeX()), toInt32(rect.y),
                                             toInt32(columns.secondShadeWidth()), toInt32(rect.h), black,
                                             kGroupShadeTransparency);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, toInt32(columns.thirdShadeX()), toInt32(rect.y),
                                             toInt32(columns.thirdShadeWidth()), toInt32(rect.h), black,
                                             kGroupShadeTransparency);

    drawFramedFlag(g, flagForWidth(W), flagColumn.x_med(), flagColumn.y_med(), 2, 2);

    g.setTextSize(teamNameSize(W));
    g.setForeColor(Color::rgb(255, 255, 255));
    drawShadowedString(g, team, nameColumn.x_min(), nameColumn.y_med(), 1, 2);

    g.setTextSize(figureSize(W));
    const int centreY = toInt32(columns.figures.y_med());
    for (int k = 0; k < kGroupStatisticColumnCount; ++k) {
        const GroupStatisticColumn& column = kGroupStatisticColumns[k];
        // Nothing sets white again, so yellow would carry on into later columns; PT is the only
        // highlighted one and stands last.
        if (column.highlighted)
            g.setForeColor(Color::rgb(255, 255, 0));
        drawShadowedString(g, QString::number(this->*column.figure), columns.figureCentreX(k), centreY, 2, 2);
    }
}
