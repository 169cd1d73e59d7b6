#include "views/matchdetail/MatchTextInfoCell.h"

#include "views/matchdetail/MatchDetailLook.h"

using namespace matchdetail;

MatchTextInfoCell::MatchTextInfoCell(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

void MatchTextInfoCell::drawView(platform::Graphics& g, TAK_UI_Rect& r)
{
    if (!hasArea(g, r))
        return;
    fillRowBackground(g, r, selected, alternateBackground);
    g.setForeColor(kWhite);
    // A size smaller than the other rows' from the medium class up.
    g.setTextSize(byWidth(g.width(), 12, 13, 14));
    drawShadowedString(g, textInfo, r.x + r.w / 2, r.y + r.h / 2, 2, 2);
}
