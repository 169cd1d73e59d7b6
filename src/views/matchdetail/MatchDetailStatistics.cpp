#include "views/matchdetail/MatchDetailStatistics.h"

#include "views/matchdetail/MatchDetailLook.h"

using namespace matchdetail;

MatchDetailStatistics::MatchDetailStatistics(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

void MatchDetailStatistics::drawView(platform::Graphics& g, TAK_UI_Rect& r)
{
    if (!hasArea(g, r))
        return;
    const int32_t W = g.width();

    // Columns: label 60 %, value 1 20 %, symbol 10 %, value 2 the rest.
    const double w = r.w;
    const TAK_UI_Rect labelColumn(r.x, r.y, 0.6 * w, r.h);
    const TAK_UI_Rect value1Column(r.x + 0.6 * w, r.y, 0.2 * w, r.h);
    const TAK_UI_Rect symbolColumn(r.x + 0.6 * w + 0.2 * w, r.y, 0.1 * w, r.h);
    const TAK_UI_Rect value2Column(symbolColumn.x + 0.1 * w, r.y, w - ((0.6 * w + 0.2 * w) + 0.1 * w), r.h);

    fillRowBackground(g, r, selected, alternateBackground);

    g.setTextSize(rowTextSize(W));
    g.setForeColor(kWhite);
    drawShadowedString(g, statLabel, labelColumn.x_min() + 16, labelColumn.y_med(), 1, 2);
    g.setForeColor(kValueYellow);
    drawShadowedString(g, statTeam1Value, value1Column.x_max(), value1Column.y_med(), 3, 2);
    g.setForeColor(kValueYellow);
    drawShadowedString(g, statTeam2Value, value2Column.x_min(), value2Column.y_med(), 1, 2);

    drawSymbol(g, W, statSymbol_S, statSymbol_M, symbolColumn.x_med(), symbolColumn.y_med());
}
