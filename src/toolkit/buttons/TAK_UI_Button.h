#pragma once

#include "toolkit/buttons/TAK_UI_BaseButton.h"

// The general-purpose button: its look is chosen by one number, applied once
// at its first open (after the open event, so the style's values win):
//   0 round textured, 1 picture only (no background, embossed caption),
//   2 plastic, 3 round textured with wider caps, 4 label, 5 on/off switch
//   (always toggles, never has a menu), 6 plastic squared, 7 action bar,
//   8 pop-up menu plastic, 9 embossed white.
// Any other value leaves the button as the form made it.
class TAK_UI_Button : public TAK_UI_BaseButton {
public:
    explicit TAK_UI_Button(const QString& name = {});

    int32_t style = 0;

    // Applies the style now; it neither resizes nor redraws.
    void setStyle();

protected:
    void Initialize_PreOpen() override;
    void Initialize_PostOpen() override;
};
