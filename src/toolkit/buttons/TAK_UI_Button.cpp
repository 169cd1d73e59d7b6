/*
 * Turns a style number into the concrete look and sizes of a button through one table, whose row
 * index is the style. Opening the button runs setStyle, which copies the row's strip, caps, menu
 * widths and extra sizes into the fields inherited from the base button, then hands over to the
 * base's own opening step. Styles 1 and 5 also switch on behaviour that the table does not hold.
 */
#include "toolkit/buttons/TAK_UI_Button.h"

#include "resources/artwork/Artwork.h"

#include <array>

namespace {

// One row of the style table; a strip accessor of null clears the picture.
struct ButtonStyle {
    // A function rather than a picture, so a strip is asked for only when its style is applied.
    platform::PicturePtr (*strip)();
    int32_t resizeMode;
    int32_t defaultWidth;
    int32_t defaultHeight; // -1: the state height of the strip
    int32_t leftCap, rightCap, topCap, bottomCap;
    int32_t leftMenuCap, rightMenuCap;
    int32_t extraWidth, extraHeight;
};

constexpr int32_t kStateHeight = -1;

const std::array<ButtonStyle, 10> kStyles { {
    {Button_bg_RoundTextured, 3, 120, 23, 6, 6, 6, 6, 22, 22, 12, 4},
    {nullptr, 0, 120, 23, 0, 0, 0, 0, 20, 20, 12, 4},
    {Button_bg_Plastic, 3, 120, kStateHeight, 10, 10, 5, 5, 20, 20, 12, 4},
    {Button_bg_RoundTextured, 3, 120, 23, 7, 7, 7, 7, 22, 22, 12, 4},
    {Button_bg_Label, 3, 120, kStateHeight, 11, 11, 8, 8, 20, 20, 12, 4},
    {Button_bg_Switch, 1, 37, kStateHeight, 17, 17, 9, 9, 0, 0, 0, 0},
    {Button_bg_PlasticSquared, 3, 120, kStateHeight, 3, 3, 2, 2, 16, 16, 12, 4},
    {Button_bg_ActionBarPlastic, 3, 25, kStateHeight, 3, 3, 2, 2, 16, 16, 12, 4},
    {ButtonPopupMenu_bg_Plastic, 1, 120, kStateHeight, 10, 20, 5, 5, 20, 20, 12, 4},
    {Button_bg_embossed_white, 3, 120, kStateHeight, 4, 4, 4, 4, 0, 0, 12, 4},
} };

} // namespace

TAK_UI_Button::TAK_UI_Button(const QString& name)
    : TAK_UI_BaseButton(name)
{
}

void TAK_UI_Button::setStyle()
{
    // Leaves before any field is touched, so an unknown style changes nothing.
    if (style < 0 || style >= static_cast<int32_t>(kStyles.size()))
        return;
    const ButtonStyle& row = kStyles[static_cast<size_t>(style)];

    if (row.strip) {
        setSourceImage(row.strip());
        setSourceImageLayout(0);
        resizeMode = row.resizeMode;
    } else {
        setSourceImage(nullptr);
    }
    // Only switched on here: applying another style later leaves it set, as with toggleable below.
    if (style == 5)
        swapPressedState = true;

    if (row.defaultHeight != kStateHeight) {
        defaultHeight = row.defaultHeight;
    } else if (const platform::PicturePtr& strip = sourceImage()) {
        // The strip stacks eight states, so a strip 184 high gives a default height of 23.
        defaultHeight = platform::toInt32(static_cast<double>(strip->height()) / 8);
    }
    // Without its strip the state height is unknown: the previous default stays.

    defaultWidth = row.defaultWidth;
    if (row.strip) {
        leftCapWidth = row.leftCap;
        rightCapWidth = row.rightCap;
        topCapHeight = row.topCap;
        bottomCapHeight = row.bottomCap;
    }
    // Set even without a strip, unlike the caps: style 1 gets 20 on both sides.
    leftCapMenuWidth = row.leftMenuCap;
    rightCapMenuWidth = row.rightMenuCap;
    if (style == 1)
        embossCaptionWhenPressed = true;
    if (style == 5) {
        menuType = 0;
        toggleable = true;
    }
    resizeByContentExtraWidth = row.extraWidth;
    resizeByContentExtraHeight = row.extraHeight;
}

void TAK_UI_Button::Initialize_PreOpen()
{
    TAK_UI_BaseButton::Initialize_PreOpen();
}

void TAK_UI_Button::Initialize_PostOpen()
{
    // Comes first so that the base's step already finds the style's caps and default sizes.
    setStyle();
    TAK_UI_BaseButton::Initialize_PostOpen();
}
