#pragma once

#include "platform/graphics/Color.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

// A header of the calendar: a band in its colour across the row with its
// title centred over the part right of the rows' number boxes, under the
// header overlay picture.
class MatchesSectionHeaderCell : public TAK_UI_TableCellView {
public:
    explicit MatchesSectionHeaderCell(const QString& name = {});

    QString title;
    // Kept empty: nothing sets or draws it.
    QString matchNumber;
    platform::Color bgColor;

    // The title's text size for a surface width.
    static int titleSize(int surfaceWidth);

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
