#pragma once

#include <QString>

// What the results download needs of the update button: icons by picture
// name, a caption and an immediate redraw. Picture names are those of the
// interface artwork ("button_update", "icon_16_black_gear", ...); an empty
// name clears the picture. Where a picture has a double-resolution twin
// ("button_update2x", "icon_16_checkmark2x") the button shows the twin on a
// high-density screen.
class UpdateButtonView {
public:
    virtual ~UpdateButtonView() = default;

    // Store the picture; no redraw of their own.
    virtual void setIcon(const QString& picture) = 0;
    virtual void setIconPressed(const QString& picture) = 0;
    virtual void setIconDisabled(const QString& picture) = 0;
    // Stores the caption; it shows at the next paint.
    virtual void setCaption(const QString& caption) = 0;
    // Redraws the button at once.
    virtual void refreshNow() = 0;
};
