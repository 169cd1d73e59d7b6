#pragma once

#include "mainwindow/UpdateButtonView.h"
#include "platform/graphics/Picture.h"

#include <QString>

class TAK_UI_ToolbarButton;

// The top toolbar's update button seen as an UpdateButtonView: picture
// names become the artwork's pictures (the twin on a high-density screen),
// captions and redraws go to the button.
class ToolbarUpdateButton : public UpdateButtonView {
public:
    explicit ToolbarUpdateButton(TAK_UI_ToolbarButton& button);

    void setIcon(const QString& picture) override;
    void setIconPressed(const QString& picture) override;
    void setIconDisabled(const QString& picture) override;
    void setCaption(const QString& caption) override;
    void refreshNow() override;

    // The artwork picture of a name, or its twin ("<name>2x") on a
    // high-density screen when there is one; none for an empty or unknown name.
    static platform::PicturePtr pictureNamed(const QString& name);

private:
    TAK_UI_ToolbarButton& m_button;
};
