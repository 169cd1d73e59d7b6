/*
 * Paints one bracket box from the fields stored in the cell. The rectangle is split by shares into
 * regions, which are then painted one after the other, the overlay pictures after the texts they
 * cover. Colour, bold and text size belong to the surface and carry over from one call to the
 * next, so they are set ahead of the texts that depend on them. The regions follow the rectangle
 * passed in, while flags and name size follow the view's own width and height through sizeClassOf.
 */
#include "views/bracket/Stage2Cell.h"

#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/CellDrawing.h"

using platform::Color;

namespace {

const Color kWhite = Color::rgb(255, 255, 255);

} // namespace

Stage2Cell::Stage2Cell(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

Stage2Cell::SizeClass Stage2Cell::sizeClassOf(int32_t width, int32_t height)
{
    // One short side is enough for Small, while Large needs both sides long: 400 x 90 is Small and
    // 400 x 150 is Medium. The limits themselves belong to Medium, so 280 x 100 and 360 x 180 both
    // end there.
    if (width < 280 || height < 100)
        return SizeClass::Small;
    if (width > 360 && height > 180)
        return SizeClass::Large;
    return SizeClass::Medium;
}

void Stage2Cell::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    // Written as !(w > 0) so that a NaN size is refused too; w <= 0 would let it through.
    if (g.width() < 1 || g.height() < 1 || !(rect.w > 0) || !(rect.h > 0))
        return;

    // The top band over the rest, split into the number box, the name area
    // and the score area.
    const auto [band, body] = rowsByShare(rect, {0.24});
    // The shares apply to the part below the band. A 300 x 100 box has a band 24 high and a body
    // 76 high, cut into widths of 60, 195 and the remaining 45.
    const auto [numberBox, names, scores] = columnsByShare(body, {0.2, 0.65});

    // The box starts from regular text, whatever the surface was left with.
    g.setBold(false);

    // Background and top band.
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, selected ? Color::rgb(0, 80, 225) : Color::rgb(16, 16, 16),
                                             0.15);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &band, Color::rgb(160, 160, 160), 0.15);
    g.setForeColor(kWhite);
    g.setTextSize(12);
    drawShadowedString(g, date + QStringLiteral(" :: ") + city, band.x_med(), band.y_med(), 2, 2);
    TAK_UI_Module::drawPicture(&g, groupinfo_effect_1().get(), &band, 0, 0, 0, 0);

    // Number box: match number, stage letter, kick-off time.
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &numberBox, stageColor, selected ? 0.25 : 0.0);
    g.setForeColor(kWhite);
    g.setTextSize(12);
    drawShadowedString(g, QString::number(matchNumber), numberBox.x_med(), numberBox.y_min() + 3, 2, 1);
    g.setBold(false);
    // One or two characters, such as "A" or "8", fill the box at 26; a longer text drops to 14 to
    // fit the same width.
    g.setTextSize(stage_or_date.size() <= 2 ? 26 : 14);
    drawShadowedString(g, stage_or_date, numberBox.x_med(), numberBox.y_med(), 2, 2);
    g.setBold(false);
    // "18:00" has five characters and is drawn at 12, "6:00 PM" has seven and is drawn at 10.
    g.setTextSize(time.size() <= 5 ? 12 : 10);
    drawShadowedString(g, time, numberBox.x_med(), numberBox.y_max() - 3, 2, 3);
    TAK_UI_Module::drawPicture(&g, groupinfo_effect_2().get(), &numberBox, 0, 0, 0, 0);

    // Flags and names, by the box's own size.
    platform::PicturePtr flag1;
    platform::PicturePtr flag2;
    int nameSize = 14;
    const int32_t W = width();
    const int32_t H = height();
    switch (sizeClassOf(W, H)) {
    case SizeClass::Small:
        // The class alone does not decide here, as a box can be Small by its width only: 270 x 120
        // still takes the medium flags and size 13, 270 x 90 the small flags and size 12.
        flag1 = H < 100 ? flag1_S : flag1_M;
        flag2 = H < 100 ? flag2_S : flag2_M;
        nameSize = H < 100 ? 12 : 13;
        break;
    case SizeClass::Large:
        flag1 = flag1_L;
        flag2 = flag2_L;
        nameSize = 16;
        break;
    case SizeClass::Medium:
        flag1 = flag1_M;
        flag2 = flag2_M;
        nameSize = 14;
        break;
    }
    // The flags are measured separately because each name starts 4 pixels past its own flag's
    // width.
    const int32_t fw1 = TAK_UI_Module::displayWidth(flag1.get());
    const int32_t fw2 = TAK_UI_Module::displayWidth(flag2.get());
    const double upperLine = names.y_med() - names.h / 4;
    const double lowerLine = names.y_med() + names.h / 4;
    const double flagX = names.x_min() + 4;
    drawFramedFlag(g, flag1, flagX, upperLine, 1, 2);
    drawFramedFlag(g, flag2, flagX, lowerLine, 1, 2);
    g.setForeColor(kWhite);
    g.setBold(false);
    g.setTextSize(nameSize);
    drawShadowedString(g, team1, flagX + fw1 + 4, upperLine, 1, 2);
    drawShadowedString(g, team2, flagX + fw2 + 4, lowerLine, 1, 2);

    // Score boxes and results, one above the other on the lines of the names.
    drawScoresStacked(g, ScoreBoxes::forScreen(), result1, result2, scores.x_med(), scores.y_med() - scores.h / 4,
                      scores.y_med() + scores.h / 4);
}
