#pragma once

#include "mainwindow/UpdateButtonView.h"
#include "platform/Picture.h"

#include <QString>

#include <vector>

class TAK_UI_ToolbarButton;

// The top toolbar's update button seen as an UpdateButtonView: picture
// names become the artwork's pictures (the twin on a high-density screen),
// captions and redraws go to the button. It also keeps the names it was
// given and every look it showed, for the window's users and tests.
class ToolbarUpdateButton : public UpdateButtonView {
public:
    explicit ToolbarUpdateButton(TAK_UI_ToolbarButton& button);

    void setIcon(const QString& picture) override;
    void setIconPressed(const QString& picture) override;
    void setIconDisabled(const QString& picture) override;
    void setCaption(const QString& caption) override;
    void refreshNow() override;

    const QString& icon() const { return m_icon; }
    const QString& iconPressed() const { return m_iconPressed; }
    const QString& iconDisabled() const { return m_iconDisabled; }
    QString caption() const;

    // The icon and caption at each caption change and each immediate redraw.
    struct Look {
        QString icon;
        QString caption;
        bool operator==(const Look&) const = default;
    };
    const std::vector<Look>& looks() const { return m_looks; }
    void clearLooks() { m_looks.clear(); }

    // The artwork picture of a name, or its twin ("<name>2x") on a
    // high-density screen when there is one; none for an empty or unknown name.
    static platform::PicturePtr pictureNamed(const QString& name);

private:
    TAK_UI_ToolbarButton& m_button;
    QString m_icon;
    QString m_iconPressed;
    QString m_iconDisabled;
    std::vector<Look> m_looks;
};
