#pragma once

#include "toolkit/drawing/TAK_UI_Rect.h"

// The columns that a group header and its team rows share, so that every
// caption stands centred over its column of figures: the group name area
// (the rows' flag and name columns, 0.12 and 0.4 of the width) and the
// figures area of one equal column per statistic (kGroupStatisticColumns:
// MP, MW, MD, ML, GF, GA, PT). Three black shading layers darken the figures
// area: all its columns, all but the first and the last, and the two before
// the last.
struct GroupTableColumns {
    explicit GroupTableColumns(const TAK_UI_Rect& rect);

    double flagWidth;   // 0.12 of the width
    double nameWidth;   // 0.4 of the width
    double nameAreaWidth; // flagWidth + nameWidth
    TAK_UI_Rect figures;
    int columnCount;    // one per statistic
    double figureWidth; // the figures area shared by the columns

    // Centre of figure column k, from 0 (MP) to columnCount - 1 (PT).
    double figureCentreX(int k) const { return figures.x + figureWidth / 2 + k * figureWidth; }

    // The second and third shading layers (the first is the figures area).
    double secondShadeX() const { return figures.x + figureWidth; }
    double secondShadeWidth() const { return figures.w - 2 * figureWidth; }
    double thirdShadeX() const { return figures.x + (columnCount - 3) * figureWidth; }
    double thirdShadeWidth() const { return figures.w - (columnCount - 2) * figureWidth; }
};

// Transparency of the black shading layers.
inline constexpr double kGroupShadeTransparency = 0.95;
