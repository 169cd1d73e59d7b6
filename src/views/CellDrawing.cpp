#include "views/CellDrawing.h"

#include "platform/Color.h"
#include "platform/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"

using platform::toInt32;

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
    TAK_UI_Module::drawPicture(&g, frame.get(), toInt32(x), toInt32(y), w + 2, h + 2, alignH, alignV, 0, 0);
}

ScoreBoxes ScoreBoxes::forScreen()
{
    ScoreBoxes boxes;
    boxes.on = TAK_UI_Module::chooseImageByScreenDPI(score_box_on(), score_box_on2x());
    boxes.off = TAK_UI_Module::chooseImageByScreenDPI(score_box_off(), score_box_off2x());
    const platform::PicturePtr& sizing = boxes.on ? boxes.on : boxes.off;
    boxes.width = TAK_UI_Module::displayWidth(sizing.get());
    boxes.height = TAK_UI_Module::displayHeight(sizing.get());
    return boxes;
}
