/*
 * Picks the separator's picture and size from a style number at open, ahead of the base's
 * post-open step. The separator strip only changes the default size, while a backdrop taken over
 * changes the actual size at once. When painting, a backdrop still held goes down first and the
 * base view is drawn over it.
 */
#include "toolkit/toolbars/TAK_UI_ToolbarSeparator.h"

#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"

TAK_UI_ToolbarSeparator::TAK_UI_ToolbarSeparator(const QString& name)
    : TAK_UI_DeactivableBackground(name)
{
}

void TAK_UI_ToolbarSeparator::setStyle()
{
    switch (style) {
    case 0: {
        setSourceImage(ToolbarSeparator_bg_Leopard());
        setSourceImageLayout(0);
        resizeMode = 0;
        // Without the picture its size is unknown: the previous defaults stay.
        if (const platform::PicturePtr& picture = sourceImage()) {
            defaultWidth = picture->width();
            // The picture holds two states, one above the other: 96 high gives a default height of
            // 48.
            defaultHeight = platform::toInt32(static_cast<double>(picture->height()) / 2);
        }
        break;
    }
    case 1:
        setSourceImage(nullptr);
        break;
    case 2: {
        const platform::PicturePtr picture = backdrop;
        setSourceImage(picture);
        // Cleared so that drawView does not paint the same picture a second time beneath the
        // control.
        backdrop.reset();
        setSourceImageLayout(0);
        resizeMode = 0;
        // Without a backdrop the control keeps its size.
        if (picture) {
            setWidth(picture->width());
            setHeight(picture->height());
        }
        break;
    }
    default:
        break;
    }
}

void TAK_UI_ToolbarSeparator::Initialize_PreOpen()
{
    TAK_UI_DeactivableBackground::Initialize_PreOpen();
}

void TAK_UI_ToolbarSeparator::Initialize_PostOpen()
{
    setStyle();
    TAK_UI_DeactivableBackground::Initialize_PostOpen();
}

void TAK_UI_ToolbarSeparator::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    if (backdrop)
        g.drawPicture(backdrop.get(), 0, 0);
    TAK_UI_DeactivableBackground::drawView(g, rect);
}
