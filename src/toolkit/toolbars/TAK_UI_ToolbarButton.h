#pragma once

#include "toolkit/buttons/TAK_UI_BaseButton.h"

// The icon-and-caption button of a toolbar: its icon centred above its
// caption, the caption shifted so that the pair sits in the middle of the
// button. Its look is chosen by one number, applied once at its first open:
//   1 no background; 300 the Gnome strip; any other value the Leopard strip.
class TAK_UI_ToolbarButton : public TAK_UI_BaseButton {
public:
    explicit TAK_UI_ToolbarButton(const QString& name = {});

    int32_t style = 0;

    // Applies the style now (with the initial resize for styles with a
    // strip); it does not redraw.
    void setStyle();

protected:
    void Initialize_PreOpen() override;
    void Initialize_PostOpen() override;
};
