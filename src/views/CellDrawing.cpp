/*
 * Draws the small parts of a cell: shadowed text, framed flags and pairs of scores in boxes. Both
 * score layouts take a ScoreBoxes, place the two box pictures first and then print the results
 * over their middles, so the text is never covered by a box.
 */
#include "views/CellDrawing.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"

using platform::toInt32;

namespace {

// Each side's box at the boxes' size, its middle on its line.
void drawBox(platform::Graphics& g, const ScoreBoxes& boxes, const QString& result, double x, double y, int alignH)
{
    TAK_UI_Module::drawPicture(&g, boxes.forResult(result).get(), toInt32(x), toInt32(y), boxes.width, boxes.height,
                               alignH, 2, 0, 0);
}

// The results over their boxes' middles, after the boxes.
void drawResults(platform::Graphics& g, const QString& result1, double x1, double y1, const QString& result2,
                 double x2, double y2)
{
    // Colour, weight and text size are not restored, so they stay set on g for whatever is drawn
    // next.
    g.setForeColor(platform::Color(0, 0, 0));
    g.setBold(true);
    const auto drawResult = [&g](const QString& result, double x, double y) {
        if (result.isEmpty())
            return;
        // Longer results get smaller type to fit the box: "10" is drawn at 16, "100" at 11.
        g.setTextSize(result.size() <= 2 ? 16 : 11);
        TAK_UI_Module::drawString(&g, result, toInt32(x), toInt32(y), 2, 2, 0, 0);
    };
    drawResult(result1, x1, y1);
    drawResult(result2, x2, y2);
}

} // namespace

void drawShadowedString(platform::Graphics& g, const QString& text, double x, double y, int alignH, int alignV)
{
    if (text.isEmpty())
        return;
    TAK_UI_Module::drawString(&g, text, toInt32(x), toInt32(y), alignH, alignV, 0, 0, platform::Color(0, 0, 0), 0, 2);
}

void drawFramedFlag(platform::Graphics& g, const platform::PicturePtr& flag, double x, double y, int alignH,
                    int alignV)
{
    if (!flag)
        return;
    const int32_t w = TAK_UI_Module::displayWidth(flag.get());
    const int32_t h = TAK_UI_Module::displayHeight(flag.get());
    TAK_UI_Module::drawPicture(&g, flag.get(), toInt32(x), toInt32(y), w, h, alignH, alignV, 0, 0);
    const platform::PicturePtr frame = flag_effect_sx();
    // Drawn second so that it lies over the flag, from the same anchor and 2 larger each way: a
    // centred 24 by 16 flag gets a 26 by 18 frame, 1 beyond it on every side.
    TAK_UI_Module::drawPicture(&g, frame.get(), toInt32(x), toInt32(y), w + 2, h + 2, alignH, alignV, 0, 0);
}

ScoreBoxes ScoreBoxes::forScreen()
{
    ScoreBoxes boxes;
    boxes.on = TAK_UI_Module::chooseImageByScreenDPI(score_box_on(), score_box_on2x());
    boxes.off = TAK_UI_Module::chooseImageByScreenDPI(score_box_off(), score_box_off2x());
    // One picture sets the size for both states, so a box keeps its size whichever is shown; "off"
    // serves only when "on" is absent.
    const platform::PicturePtr& sizing = boxes.on ? boxes.on : boxes.off;
    boxes.width = TAK_UI_Module::displayWidth(sizing.get());
    boxes.height = TAK_UI_Module::displayHeight(sizing.get());
    return boxes;
}

void drawScoresSideBySide(platform::Graphics& g, const ScoreBoxes& boxes, const QString& result1,
                          const QString& result2, double x, double y)
{
    // Alignment 3 ends the left box at x - 8 and 1 starts the right one at x + 8, leaving a gap of
    // 16 for the dash.
    drawBox(g, boxes, result1, x - 8, y, 3);
    drawBox(g, boxes, result2, x + 8, y, 1);
    g.setTextSize(12);
    // Drawn before drawResults switches g to black and bold.
    drawShadowedString(g, QStringLiteral("-"), x, y, 2, 2);
    const double bw = boxes.width;
    // Half a width further out is each box's middle: with x 100 and width 30, the results centre
    // on 77 and 123.
    drawResults(g, result1, x - 8 - bw / 2.0, y, result2, x + 8 + bw / 2.0, y);
}

void drawScoresStacked(platform::Graphics& g, const ScoreBoxes& boxes, const QString& result1,
                       const QString& result2, double x, double y1, double y2)
{
    drawBox(g, boxes, result1, x, y1, 2);
    drawBox(g, boxes, result2, x, y2, 2);
    drawResults(g, result1, x, y1, result2, x, y2);
}
