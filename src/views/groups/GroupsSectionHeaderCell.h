#pragma once

#include "platform/graphics/Color.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

// The header of one group in the group tables: a band in the group's colour
// with the group's name over the rows' flag and name columns and the
// captions of the statistics columns (GroupStatisticColumns.h) over the
// shaded figures area, points in yellow, under the header overlay picture.
class GroupsSectionHeaderCell : public TAK_UI_TableCellView {
public:
    explicit GroupsSectionHeaderCell(const QString& name = {});

    QString groupName;
    platform::Color groupColor;
    QString mp;
    QString mw;
    QString md;
    QString ml;
    QString gf;
    QString ga;
    QString pt;

    // Text sizes for a surface width: small below 750, large above 1150.
    static int groupNameSize(int surfaceWidth);
    static int captionSize(int surfaceWidth);
    // Takes the surface's text size down, a pixel at a time, while the
    // widest caption would not stand clear within a column of that width in
    // the fonts at hand (down to kSmallestCaptionSize): one size for all the
    // captions of a header, the width class's wherever they fit.
    void fitCaptionSize(platform::Graphics& g, double columnWidth) const;

    // What a caption leaves free at either side of its column, and the
    // smallest size a caption is drawn in.
    static constexpr double kCaptionClearance = 2;
    static constexpr int kSmallestCaptionSize = 7;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
