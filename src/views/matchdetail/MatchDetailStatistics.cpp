/*
 * Draws one statistics row in which both values keep close to the symbol between them: the first
 * ends at the right edge of its column and the second starts at the left edge of its own.
 */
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
    // The text size and the choice of symbol go by the width of the whole surface, not of the row.
    const int32_t W = g.width();

    // Columns: label 60 %, value 1 20 %, symbol 10 %, value 2 the rest.
    const auto [labelColumn, value1Column, symbolColumn, value2Column] = columnsByShare(r, {0.6, 0.2, 0.1});

    // The background comes first, as it would cover texts drawn before it.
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
