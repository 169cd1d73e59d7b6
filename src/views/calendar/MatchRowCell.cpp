/*
 * Paints one calendar row from the fields stored in the cell. MatchRowLook::forWidth turns the
 * surface's width into text sizes, offsets and the choice of flag layout, and drawView combines
 * these with shares of the rectangle. The centre of the middle column, cx, anchors the venue line,
 * the team positions and the score boxes. Later steps paint over earlier ones and inherit the
 * surface's colour, bold and text size unless they set them.
 */
#include "views/calendar/MatchRowCell.h"

#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "views/CellDrawing.h"
#include "views/WidthClass.h"

using platform::Color;
using platform::toInt32;

namespace {

const Color kWhite = Color::rgb(255, 255, 255);

} // namespace

MatchRowLook MatchRowLook::forWidth(int W)
{
    // One set of values per width class: small, medium, large. A field that a set leaves out, such
    // as scoreLineShift in the last two, takes the default of the struct's declaration. Designated
    // initializers have to keep the order in which the fields are declared.
    MatchRowLook look = byWidth<MatchRowLook>(W,
                                              {.numberSize = 11,
                                               .shortStageOrDateSize = 24,
                                               .longStageOrDateSize = 14,
                                               .timeSize = 11,
                                               .venueSize = 10,
                                               .flagShift = -9,
                                               .teamSize = 14,
                                               .scoreLineShift = 6},
                                              {.numberSize = 12,
                                               .shortStageOrDateSize = 35,
                                               .longStageOrDateSize = 18,
                                               .timeSize = 13,
                                               .venueSize = 11,
                                               .flagShift = -11,
                                               .teamSize = 16},
                                              {.numberSize = 13,
                                               .shortStageOrDateSize = 40,
                                               .longStageOrDateSize = 20,
                                               .timeSize = 15,
                                               .venueSize = 12,
                                               .teamSize = 20});
    // These limits do not coincide with the classes, so they are applied on top of the chosen set.
    // A width of 1000 is medium, but its team size goes from 16 to 18 and its flag shift from -11
    // to 0.
    look.flagsBesideNames = W >= kFlagsBesideNamesWidth;
    // 1150 itself still counts as medium in widthClassOf, so a row of exactly that width has large
    // flags and names at 20 next to a match number at 12.
    look.largeFlags = W >= 1150;
    if (W >= 1150)
        look.teamSize = 20;
    else if (look.flagsBesideNames)
        look.teamSize = 18;
    if (look.flagsBesideNames)
        look.flagShift = 0;
    return look;
}

MatchRowCell::MatchRowCell(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

void MatchRowCell::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    const int W = g.width();
    if (W < 1 || g.height() < 1 || !(rect.w > 0) || !(rect.h > 0))
        return;
    const MatchRowLook look = MatchRowLook::forWidth(W);
    const double x = rect.x;
    const double y = rect.y;
    const double w = rect.w;
    const double h = rect.h;

    // The number box, the middle column and a strip that only the row's
    // background fills.
    const auto [numberBox, middle, rightStrip] = columnsByShare(rect, {0.1, 0.86});
    // The number box takes 0.1 of the width and half of the middle column is 0.43. For a row 1000
    // wide starting at 0, cx is 530, the left team position 265 and the right one 795, both 265
    // away from cx.
    const double cx = x + 0.1 * w + 0.43 * w;
    const double cy = y + h / 2;
    // The two team positions, symmetric about cx at a quarter of the way in
    // from the row's left edge to cx and beyond.
    const double xL = x + (cx - x) / 2;
    const double xR = x + 3 * (cx - x) / 2;
    const double sy = cy + look.scoreLineShift;

    // Row background: blue when selected, else alternate greys.
    if (selected)
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, Color::rgb(0, 80, 225), 0.15);
    else if (alternateBackground)
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, Color::rgb(24, 24, 24), 0.5);
    else
        TAK_UI_Module::fillRectWithColorAndAlpha(&g, &rect, Color::rgb(4, 4, 4), 0.45);

    // Number box: match number, stage letter or date, kick-off time.
    g.setForeColor(kWhite);
    TAK_UI_Module::fillRectWithColorAndAlpha(&g, &numberBox, stageColor, selected ? 0.25 : 0.0);
    g.setForeColor(kWhite);
    // The number is bold in every row, not only in rows after another row.
    g.setBold(true);
    g.setTextSize(look.numberSize);
    drawShadowedString(g, QString::number(matchNumber), numberBox.x_med(), numberBox.y + 3, 2, 1);

    g.setBold(false);
    // On a medium row "A" is drawn at 35, while a text of three or more characters gets 18.
    g.setTextSize(stage_or_date.size() <= 2 ? look.shortStageOrDateSize : look.longStageOrDateSize);
    drawShadowedString(g, stage_or_date, numberBox.x_med(), numberBox.y_med(), 2, 2);

    g.setBold(false);
    // A time longer than "18:00", such as "6:00 PM", is drawn one size smaller to fit the narrow
    // box.
    g.setTextSize(time.size() > 5 ? look.timeSize - 1 : look.timeSize);
    drawShadowedString(g, time, numberBox.x_med(), numberBox.y_max() - 3, 2, 3);

    const platform::PicturePtr numberOverlay = groupinfo_effect_2();
    TAK_UI_Module::drawPicture(&g, numberOverlay.get(), &numberBox, 1, 1, 0, 0);

    // Venue line along the top of the middle column.
    g.setForeColor(kWhite);
    // Bold is still off from the kick-off time. A bold text inserted before this point would have
    // to switch it off again, or the venue and the team names would turn bold as well.
    g.setTextSize(look.venueSize);
    const double venueTop = middle.y + 6;
    // The three pieces are anchored separately, so the "::" stays on cx however long the city and
    // the stadium are: the city ends 8 pixels before cx and the stadium starts 8 pixels after it.
    drawShadowedString(g, city, cx - 8, venueTop, 3, 1);
    drawShadowedString(g, QStringLiteral("::"), cx, venueTop, 2, 1);
    drawShadowedString(g, stadium, cx + 8, venueTop, 1, 1);

    // Flags, above the names on narrow rows, beside them on wide ones.
    const platform::PicturePtr& shownFlag1 = look.largeFlags ? flag1_L : flag1;
    const platform::PicturePtr& shownFlag2 = look.largeFlags ? flag2_L : flag2;
    // Measured on the flags actually shown, as the large ones push the names further than the
    // others.
    const int fw1 = TAK_UI_Module::displayWidth(shownFlag1.get());
    const int fh1 = TAK_UI_Module::displayHeight(shownFlag1.get());
    const int fw2 = TAK_UI_Module::displayWidth(shownFlag2.get());
    const int fh2 = TAK_UI_Module::displayHeight(shownFlag2.get());
    const int d = look.flagShift;
    if (!look.flagsBesideNames) {
        drawFramedFlag(g, shownFlag1, xL, cy + d, 2, 2);
        drawFramedFlag(g, shownFlag2, xR, cy + d, 2, 2);
    } else {
        // Beside the names, the flags hang on the edges of the middle column, 16 pixels in, and no
        // longer on the team positions.
        drawFramedFlag(g, shownFlag1, middle.x_min() + 16, cy, 1, 2);
        drawFramedFlag(g, shownFlag2, middle.x_max() - 16, cy, 3, 2);
    }

    // Team names.
    g.setForeColor(kWhite);
    g.setTextSize(look.teamSize);
    if (!look.flagsBesideNames) {
        // The name's middle lies one flag height below the flag's middle. On a small row with a
        // flag 24 high, the flag is centred at cy - 9 and the name at cy + 15.
        drawShadowedString(g, team1, xL, cy + fh1 + d, 2, 2);
        drawShadowedString(g, team2, xR, cy + fh2 + d, 2, 2);
    } else {
        // The names move from the team positions towards the centre by the flag's width and 6
        // pixels. With flags 40 wide in the row of 1000, they are centred on 311 and 749.
        drawShadowedString(g, team1, xL + fw1 + 6, cy, 2, 2);
        drawShadowedString(g, team2, xR - fw2 - 6, cy, 2, 2);
    }

    // Score boxes on the score line about the middle column's centre.
    drawScoresSideBySide(g, ScoreBoxes::forScreen(), result1, result2, cx, sy);

    // White separator along the last pixel row.
    g.setForeColor(kWhite);
    // White has to be set again before this line because drawing the scores leaves the surface
    // black.
    g.drawLine(toInt32(rect.x_min()), toInt32(rect.y_max()), toInt32(rect.x_max()), toInt32(rect.y_max()));
}
