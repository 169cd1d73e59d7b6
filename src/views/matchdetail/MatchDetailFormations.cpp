/*
 * Paints one line-up row with a player of each team, mirrored about the middle. Six columns are
 * cut by share of the row's width, and each text is anchored at a column edge so that numbers and
 * names line up from row to row. The fields are only read here.
 */
#include "views/matchdetail/MatchDetailFormations.h"

#include "views/matchdetail/MatchDetailLook.h"

using namespace matchdetail;

MatchDetailFormations::MatchDetailFormations(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

void MatchDetailFormations::drawView(platform::Graphics& g, TAK_UI_Rect& r)
{
    if (!hasArea(g, r))
        return;
    const int32_t W = g.width();

    // Six columns: number, symbol, name of team 1, then name, symbol,
    // number of team 2 (8, 8, 34, 34, 8 % and the rest).
    const auto [number1, symbol1, name1, name2, symbol2, number2] =
        columnsByShare(r, {0.08, 0.08, 0.34, 0.34, 0.08});
    const double middle = r.y + r.h / 2;

    fillRowBackground(g, r, selected, alternateBackground);

    g.setTextSize(rowTextSize(W));
    g.setForeColor(kValueYellow);
    // Alignment 3 ends the text at the given x and 1 starts it there, so both numbers sit 4 pixels
    // from their symbol columns.
    drawShadowedString(g, team1PlayerId, number1.x_max() - 4, middle, 3, 2);
    g.setForeColor(kWhite);
    drawShadowedString(g, team1PlayerName, name1.x_min() + 4, middle, 1, 2);
    g.setForeColor(kValueYellow);
    drawShadowedString(g, team2PlayerId, number2.x_min() + 4, middle, 1, 2);
    g.setForeColor(kWhite);
    drawShadowedString(g, team2PlayerName, name2.x_max() - 4, middle, 3, 2);

    drawSymbol(g, W, team1PlayerRoleSymbol_S, team1PlayerRoleSymbol_M, symbol1.x_med(), symbol1.y_med());
    drawSymbol(g, W, team2PlayerRoleSymbol_S, team2PlayerRoleSymbol_M, symbol2.x_med(), symbol2.y_med());
}
