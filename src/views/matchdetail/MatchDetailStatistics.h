#pragma once

#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

// A row of the "statistics" pane: the statistic's name on the left, and
// team 1's value, the statistic's symbol and team 2's value on the right.
class MatchDetailStatistics : public TAK_UI_TableCellView {
public:
    explicit MatchDetailStatistics(const QString& name = {});

    // "3", or "12 [5]" with a second value.
    QString statTeam1Value;
    QString statLabel;
    platform::PicturePtr statSymbol_S;
    QString statTeam2Value;
    platform::PicturePtr statSymbol_M;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
