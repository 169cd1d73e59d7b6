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
    const double w = r.w;
    const TAK_UI_Rect number1(r.x, r.y, 0.08 * w, r.h);
    const TAK_UI_Rect symbol1(number1.x + number1.w, r.y, 0.08 * w, r.h);
    const TAK_UI_Rect name1(symbol1.x + symbol1.w, r.y, 0.34 * w, r.h);
    const TAK_UI_Rect name2(name1.x + name1.w, r.y, 0.34 * w, r.h);
    const TAK_UI_Rect symbol2(name2.x + name2.w, r.y, 0.08 * w, r.h);
    const TAK_UI_Rect number2(symbol2.x + symbol2.w, r.y, w - ((((0.08 * w + 0.08 * w) + 0.34 * w) + 0.34 * w) + 0.08 * w),
                              r.h);
    const double middle = r.y + r.h / 2;

    fillRowBackground(g, r, selected, alternateBackground);

    g.setTextSize(rowTextSize(W));
    g.setForeColor(kValueYellow);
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
