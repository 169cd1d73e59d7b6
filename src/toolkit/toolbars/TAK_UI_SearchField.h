#pragma once

#include "platform/graphics/Picture.h"
#include "platform/windows/Canvas.h"
#include "platform/windows/EmbeddedTextField.h"
#include "platform/windows/Menu.h"

#include <QString>

#include <functional>
#include <memory>

// The toolkit's search box: a container that paints a three-part background
// (a left cap that is the menu area, a stretched centre, a right cap that is
// the clear area) behind one borderless text field. A press on the left cap
// builds a pop-up menu that the owner fills and answers; a press on the
// right cap empties the field while it holds text, and the right cap shows
// its clear mark while there is text. It is not size-managed: it follows its
// window through the platform's edge locks.
class TAK_UI_SearchField : public platform::Canvas {
public:
    explicit TAK_UI_SearchField(const QString& name = {});

    // Raised events.
    // The root of a new, empty pop-up menu: the handler appends the items.
    std::function<void(const std::shared_ptr<platform::MenuItem>& menu)> constructPopupMenu;
    // An item was chosen; answer true when it was dealt with (else its text
    // is shown in a message box).
    std::function<bool(const std::shared_ptr<platform::MenuItem>& item)> popupMenuAction;
    std::function<void()> open;
    std::function<void()> textChange;
    std::function<void()> selChange;

    // Draw the left cap with its menu mark (the press works either way).
    bool hasMenu = false;
    // A flag for an arranging owner; nothing here reads it.
    bool flexibleResize = false;
    // The smallest width the container keeps when it is resized (only above 0).
    int32_t minWidth = -1;
    // The largest width the container keeps when it is resized (only above 0).
    int32_t maximumWidth = -1;

    QString Text() const;
    void setText(const QString& value);

    void setFlexibleResize(bool value) { flexibleResize = value; }
    bool getFlexibleResize() const { return flexibleResize; }
    int32_t getMinWidth() const { return minWidth; }
    // Neither resizes nor redraws.
    void setMinWidth(int32_t value) { minWidth = value; }
    int32_t getWidth() const { return width(); }
    // Sets the width as given, without the minimum.
    void setWidth(int32_t value) override;

    void _LinkCC() {}
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void TextFieldControl_TextChange();
    void TextFieldControl_SelChange();

    // Handlers of the container's events.
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_Resized();
    void Event_Resizing();
    void Event_Deactivate() override;
    void Event_Activate() override;

    static constexpr int32_t kLeftCapWidth = 24;
    static constexpr int32_t kRightCapWidth = 20;
    static const QString kNarrowPictureWarning;

protected:
    // The background row: 0 enabled in an active window, else 1.
    int32_t getState() const;
    void throwTextChangeEvent();
    void throwSelChangeEvent();
    platform::EmbeddedTextField& TextFieldControl() { return m_textField; }

    // The background picture taken at open.
    virtual platform::PicturePtr loadBackgroundImage();

    QWidget* createPeer(QWidget* parentPeer) override;
    void sizeChanged() override;

    bool isActive = true;

private:
    int32_t leftCapWidth = 0;
    int32_t rightCapWidth = 0;
    platform::PicturePtr backgroundImage;
    bool m_settingWidth = false;
    platform::EmbeddedTextField m_textField { QStringLiteral("TextFieldControl") };
};
