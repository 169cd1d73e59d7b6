#include "views/matchdetail/MatchDetailScorers.h"

#include "resources/artwork/Artwork.h"
#include "views/matchdetail/MatchDetailLook.h"

using namespace matchdetail;

MatchDetailScorers::MatchDetailScorers(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

void MatchDetailScorers::drawView(platform::Graphics& g, TAK_UI_Rect& r)
{
    if (!hasArea(g, r))
        return;
    // The areas are 16 wider than the row, which leaves room for the scroll
    // bar beside the table: their centre line is the window's, not the row's.
    const double W = r.w + 16;
    const auto [upper, lower] = rowsByShare(TAK_UI_Rect(r.x, r.y, W, r.h), {0.85});
    const double c = r.x + W / 2;

    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &r, Color(24, 24, 24), 0.4);

    if (const platform::PicturePtr ball = soccer_ball())
        TAK_UI_Module::drawPicture(&g, ball.get(), px(c), px(upper.y_min() + 24), ball->width(), ball->height(), 2, 1,
                                   0, 0);

    g.setForeColor(kWhite);
    const int32_t surfaceWidth = g.width();
    if (surfaceWidth < 750)
        g.setTextSize(16);
    else if (surfaceWidth < kFlagsBesideNamesWidth)
        g.setTextSize(18);
    else if (surfaceWidth <= 1150)
        g.setTextSize(20);
    else
        g.setTextSize(22);
    const double listTop = upper.y_min() + 40;
    drawShadowedString(g, result1, c - 36, listTop, 3, 1);
    drawShadowedString(g, result2, c + 36, listTop, 1, 1);

    g.setTextSize(14);
    g.setBold(true);
    drawShadowedString(g, coachLabel, c, lower.y_min(), 2, 2);
    g.setBold(false);
    g.setItalic(true);
    drawShadowedString(g, coach1, c / 2, lower.y_med(), 2, 2);
    drawShadowedString(g, coach2, 3 * c / 2, lower.y_med(), 2, 2);
    // The table goes on drawing with the same surface.
    g.setItalic(false);
}
