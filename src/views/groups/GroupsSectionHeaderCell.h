#pragma once

#include "platform/Color.h"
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

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
