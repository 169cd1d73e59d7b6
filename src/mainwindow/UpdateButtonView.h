#pragma once

#include "platform/StandardControls.h"

#include <QString>

#include <vector>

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

// The update button until the toolbar has its own: a plain push button that
// shows the caption, and keeps the pictures and every state it showed.
class PlaceholderUpdateButton : public UpdateButtonView {
public:
    explicit PlaceholderUpdateButton(platform::PushButton& button);

    void setIcon(const QString& picture) override { m_icon = picture; }
    void setIconPressed(const QString& picture) override { m_iconPressed = picture; }
    void setIconDisabled(const QString& picture) override { m_iconDisabled = picture; }
    void setCaption(const QString& caption) override;
    void refreshNow() override;

    const QString& icon() const { return m_icon; }
    const QString& iconPressed() const { return m_iconPressed; }
    const QString& iconDisabled() const { return m_iconDisabled; }
    const QString& caption() const { return m_caption; }

    // The icon and caption at each caption change and each immediate redraw.
    struct Look {
        QString icon;
        QString caption;
        bool operator==(const Look&) const = default;
    };
    const std::vector<Look>& looks() const { return m_looks; }
    void clearLooks() { m_looks.clear(); }

private:
    void show();

    platform::PushButton& m_button;
    QString m_icon;
    QString m_iconPressed;
    QString m_iconDisabled;
    QString m_caption;
    std::vector<Look> m_looks;
};
