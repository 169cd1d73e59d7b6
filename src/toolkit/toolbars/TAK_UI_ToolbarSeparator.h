#pragma once

#include "platform/graphics/Picture.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"

// The item between the buttons of a toolbar, chosen by one number applied
// once at its first open: 0 the drawn separator (its picture at its own
// size), 1 an empty spacer (flexible ones push the buttons apart), 2 the
// backdrop picture, which the control takes as its picture and its size.
// It shows state 1 while its window is active and it is enabled, else 2.
class TAK_UI_ToolbarSeparator : public TAK_UI_DeactivableBackground {
public:
    explicit TAK_UI_ToolbarSeparator(const QString& name = {});

    int32_t style = 0;
    // The control's own background picture, drawn under everything else
    // (style 2 takes it over as its picture).
    platform::PicturePtr backdrop;

    // Applies the style now; it does not redraw.
    void setStyle();

protected:
    void Initialize_PreOpen() override;
    void Initialize_PostOpen() override;
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
