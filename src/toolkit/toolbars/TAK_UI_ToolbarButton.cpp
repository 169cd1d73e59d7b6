/*
 * Fills in the base button's look from one style number: background strip, cap sizes, default size
 * and the offsets of icon and caption. The post-open step runs setStyle before the base step.
 * Inside it the order matters: the strip comes first because the default height is read from it,
 * and the caption offset comes last because it uses the height after the initial resize.
 */
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"

#include "platform/graphics/Graphics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"

using platform::toInt32;

TAK_UI_ToolbarButton::TAK_UI_ToolbarButton(const QString& name)
    : TAK_UI_BaseButton(name)
{
}

void TAK_UI_ToolbarButton::setStyle()
{
    // Zero counts as unset, so a text size chosen before the button opens is kept.
    if (textSize == 0)
        textSize = 11;

    const bool bare = style == 1;
    const bool gnome = style == 300;

    if (bare) {
        setSourceImage(nullptr);
    } else {
        setSourceImage(gnome ? ToolbarButton_bg_Gnome() : ToolbarButton_bg_Leopard());
        setSourceImageLayout(0);
        resizeMode = 3;
    }
    embossCaptionWhenPressed = true;

    defaultWidth = gnome ? 80 : 120;
    // The strip stacks eight states, so a picture 400 high gives a default height of 50.
    if (bare)
        defaultHeight = 48;
    else if (const platform::PicturePtr& strip = sourceImage())
        defaultHeight = toInt32(static_cast<double>(strip->height()) / 8);
    // Without its strip the state height is unknown: the previous default stays.

    if (!bare) {
        leftCapWidth = gnome ? 4 : 5;
        rightCapWidth = gnome ? 4 : 5;
        topCapHeight = 6;
        bottomCapHeight = 6;
    }
    leftCapMenuWidth = gnome ? 20 : 16;
    rightCapMenuWidth = gnome ? 20 : 16;
    resizeByContentExtraWidth = 12;
    resizeByContentExtraHeight = gnome ? 2 : 0;
    iconPositionRefX = 0;
    iconPositionRefY = 3;
    iconPositionOffsetY = gnome ? 1 : -1;

    if (!bare)
        initialResize();

    // The caption's offset centres the icon-and-caption pair vertically; it
    // is computed from the icon present now and kept when icons change.
    if (!icon())
        return;
    const double D = TAK_UI_Module::displayHeight(icon().get());
    const double H = height();
    const double T = ownGraphics().textHeight();
    if (gnome) {
        captionPositionOffsetY = toInt32(-D / 2 + H / 2 - T / 2 - 1);
    } else {
        // Each term is converted to an integer on its own; one combined expression could land on
        // another pixel. With an icon of 32, a height of 50 and text of 14 it goes -16, 9, 2.
        captionPositionOffsetY = toInt32(-D / 2);
        captionPositionOffsetY = toInt32(captionPositionOffsetY + H / 2);
        captionPositionOffsetY = toInt32(captionPositionOffsetY - T / 2);
    }
}

void TAK_UI_ToolbarButton::Initialize_PreOpen()
{
    TAK_UI_BaseButton::Initialize_PreOpen();
}

void TAK_UI_ToolbarButton::Initialize_PostOpen()
{
    setStyle();
    TAK_UI_BaseButton::Initialize_PostOpen();
}
