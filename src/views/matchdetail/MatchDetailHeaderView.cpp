#include "views/matchdetail/MatchDetailHeaderView.h"

#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/matchdetail/MatchDetailLook.h"

using namespace matchdetail;
using platform::PicturePtr;

MatchDetailHeader::MatchDetailHeader(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

namespace {

// A flag whole at its display size, then the gloss frame over it, one
// pixel larger on every side.
void drawFlag(platform::Graphics& g, const PicturePtr& flag, double x, double y, int alignH)
{
    if (!flag)
        return;
    const int32_t w = TAK_UI_Module::displayWidth(flag.get());
    const int32_t h = TAK_UI_Module::displayHeight(flag.get());
    TAK_UI_Module::drawPicture(&g, flag.get(), px(x), px(y), w, h, alignH, 2, 0, 0);
    // Left- or right-aligned flags move their frame out by the pixel it
    // overhangs, so it sits evenly around the flag as a centred one does.
    const int overhang = alignH == 1 ? -1 : (alignH == 3 ? 1 : 0);
    if (const PicturePtr overlay = flag_effect_sx())
        TAK_UI_Module::drawPicture(&g, overlay.get(), px(x) + overhang, px(y), w + 2, h + 2, alignH, 2, 0, 0);
}

} // namespace

void MatchDetailHeader::drawView(platform::Graphics& g, TAK_UI_Rect& r)
{
    if (!hasArea(g, r))
        return;
    const int32_t W = g.width();

    // A top band of a quarter of the height (number box and stage box
    // square at its ends, the date band between them) over the rest, L.
    const auto [topBand, L] = rowsByShare(r, {0.25});
    const double q = topBand.h;
    const TAK_UI_Rect numberBox(r.x, r.y, q, q);
    const TAK_UI_Rect dateBand(r.x + q, r.y, r.w - 2 * q, q);
    const TAK_UI_Rect stageBox(r.x + q + (r.w - 2 * q), r.y, q, q);

    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &r, Color(10, 10, 10), 0.1);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &topBand, Color(64, 64, 64), 0);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &numberBox, Color(143, 143, 143), 0);

    g.setForeColor(kWhite);
    g.setBold(false);
    g.setTextSize(12);
    drawShadowedString(g, QString::number(matchNumber), numberBox.x_med(), numberBox.y_med(), 2, 2);

    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &stageBox, stageColor, 0);
    g.setForeColor(kWhite);
    g.setBold(false);
    g.setTextSize(W < 500 ? 14 : 18);
    drawShadowedString(g, stage_or_date, stageBox.x_med(), stageBox.y_med(), 2, 2);

    g.setTextSize(12);
    g.setBold(false);
    drawShadowedString(g, date + QStringLiteral(" ") + time, dateBand.x_med(), dateBand.y_med(), 2, 2);

    if (const PicturePtr gloss = groupinfo_effect_1())
        TAK_UI_Module::drawPicture(&g, gloss.get(), px(topBand.x), px(topBand.y), topBand.w, topBand.h, 1, 1, 0, 0);

    // The venue line.
    g.setForeColor(kWhite);
    g.setTextSize(10);
    const double venueY = L.y_min() + 6;
    drawShadowedString(g, city, L.x_med() - 8, venueY, 3, 1);
    drawShadowedString(g, QStringLiteral("::"), L.x_med(), venueY, 2, 1);
    drawShadowedString(g, stadium, L.x_med() + 8, venueY, 1, 1);

    // Flags: small, medium or large; on the quarter points below 850, else
    // 16 pixels in from the edges.
    const PicturePtr& f1 = W < 500 ? flag1_S : (W < 1000 ? flag1_M : flag1_L);
    const PicturePtr& f2 = W < 500 ? flag2_S : (W < 1000 ? flag2_M : flag2_L);
    const int32_t w1 = TAK_UI_Module::displayWidth(f1.get());
    const int32_t h1 = TAK_UI_Module::displayHeight(f1.get());
    const int32_t w2 = TAK_UI_Module::displayWidth(f2.get());
    const int32_t h2 = TAK_UI_Module::displayHeight(f2.get());
    if (W < 850) {
        drawFlag(g, f1, L.x_med() / 2, L.y_med(), 2);
        drawFlag(g, f2, L.x_med() * 3 / 2, L.y_med(), 2);
    } else {
        drawFlag(g, f1, L.x_min() + 16, L.y_med(), 1);
        drawFlag(g, f2, L.x_max() - 16, L.y_med(), 3);
    }

    // Team names: under the flags below 850, else on the flags' line between
    // the flags and the scores.
    g.setForeColor(kWhite);
    g.setBold(false);
    if (W < 850) {
        const int below = W < 500 ? 8 : 4;
        g.setTextSize(W < 500 ? 14 : 16);
        drawShadowedString(g, team1, L.x_med() / 2, L.y_med() + h1 + below, 2, 2);
        drawShadowedString(g, team2, L.x_med() * 3 / 2, L.y_med() + h2 + below, 2, 2);
    } else {
        g.setTextSize(W < 1000 ? 18 : 22);
        drawShadowedString(g, team1, L.x_med() / 2 + w1 / 2.0 + 6, L.y_med(), 2, 2);
        drawShadowedString(g, team2, L.x_med() * 3 / 2 - w2 / 2.0 - 6, L.y_med(), 2, 2);
    }

    // Score boxes on the flags' line about the centre.
    drawScoresSideBySide(g, ScoreBoxes::forScreen(), result1, result2, L.x_med(), L.y_med());
}
