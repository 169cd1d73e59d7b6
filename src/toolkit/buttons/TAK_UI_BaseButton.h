#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include "platform/windows/Menu.h"
#include "toolkit/buttons/TAK_UI_ToolbarEventSender.h"
#include "toolkit/sizing/TAK_UI_MultiStateImageView.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform {
class Graphics;
class MeasuringGraphics;
}

// The base of every button of the toolkit: a multi-state image view whose
// background is a strip of eight states (1 normal, 2 disabled, 3 mouse-over,
// 4 pressed, 5 to 8 the same with the value on), with an icon, a caption and,
// for menu buttons, a menu indicator drawn over it. It tracks the pointer,
// toggles or returns to its default value at each click, hands the click to
// a toolbar it sits in, then raises "action". A menu or split button pops up
// its menu on a press in its menu area instead.
class TAK_UI_BaseButton : public TAK_UI_MultiStateImageView, public TAK_UI_ToolbarEventSender {
public:
    explicit TAK_UI_BaseButton(const QString& name = {});
    ~TAK_UI_BaseButton() override;

    // Raised events.
    std::function<void()> action;
    std::function<void()> mouseEnter;
    std::function<void()> mouseExit;
    std::function<void(const std::shared_ptr<platform::MenuItem>& item)> popupMenuAction;

    // Caption look.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString textFont;
    int32_t textSize = 0;
    platform::Color textColor { 0, 0, 0 };
    int32_t captionPositionOffsetX = 0;
    int32_t captionPositionOffsetY = 0;
    bool embossCaptionWhenPressed = false;

    // Icon placement: references 0 centred, 1 left/top, 2 right/bottom,
    // 3 before/above the caption, 4 after/below it.
    int32_t iconPositionRefX = 0;
    int32_t iconPositionRefY = 0;
    int32_t iconPositionOffsetX = 0;
    int32_t iconPositionOffsetY = 0;

    // Behaviour.
    bool enableMouseOverState = true;
    bool swapPressedState = false;
    bool toggleable = false;
    bool worksWhileDeactivated = false;

    // Menu: 0 none, 1 the whole button, 2 the left part, 3 the right part.
    int32_t menuType = 0;
    int32_t leftCapMenuWidth = 0;
    int32_t rightCapMenuWidth = 0;
    std::shared_ptr<platform::MenuItem> popupMenu;
    // The entry of popupMenu that the button stands for, which its menu opens
    // over the button: the checked entry, else the one whose tag is the
    // button's tag; null for none.
    std::shared_ptr<platform::MenuItem> currentMenuEntry() const;
    // Indicator: 0 down, 1 right, 2 left, 3 up, 4 none, 5 double arrow;
    // size 0 to 2; position 0 middle, 1 top, 2 bottom.
    int32_t menuIndicatorType = 0;
    int32_t menuIndicatorSize = 0;
    int32_t menuIndicatorPosition = 0;
    int32_t menuIndicatorPositionOffsetX = 0;
    int32_t menuIndicatorPositionOffsetY = 0;

    // Setting the caption or the value redraws, also when it is unchanged.
    const QString& caption() const { return caption_; }
    void setCaption(const QString& text);
    bool value() const { return value_; }
    void setValue(bool on);

    // Icons are kept with an alpha channel; setting one does not redraw.
    // Without a pressed or disabled icon of its own, the button draws those
    // looks from its icon when it first needs them; a new icon drops such
    // derived looks, so that they are made again from the new icon (the
    // same picture given again keeps them).
    const platform::PicturePtr& icon() const { return icon_; }
    void setIcon(const platform::PicturePtr& picture);
    const platform::PicturePtr& iconPressed() const { return iconPressed_; }
    void setIconPressed(const platform::PicturePtr& picture);
    const platform::PicturePtr& iconDisabled() const { return iconDisabled_; }
    void setIconDisabled(const platform::PicturePtr& picture);

    // 0 ends the forcing; any other state is shown whatever happens.
    void forceApperanceState(int32_t state);
    int32_t getApperanceState();

    // Selects an entry of popupMenu as if it had been chosen: the button takes
    // its tag and its text as caption. True when an entry was selected.
    bool selectMenuItemByIndex(int32_t index, bool raiseEvent);
    bool selectMenuItemByTag(const QVariant& searchTag, bool lastMatch, bool raiseEvent);
    bool selectMenuItemByText(const QString& searchText, bool lastMatch, bool raiseEvent);

    void sendAction() override;

    // Sizing by content: the caption and icon block, the menu part and the extras.
    int32_t getWidthByContent() override;
    int32_t getHeightByContent() override;
    void initialResize() override;

    // Handlers of the platform's events.
    void Event_Activate() override;
    void Event_Deactivate() override;
    // The button decides its state itself (getState); the image view's
    // question is answered here and never reaches the window.
    int32_t Event_getState() final;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseEnter() override;
    void Event_MouseExit() override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseUp(int x, int y) override;

protected:
    // The state to show now (1 to 8).
    virtual int32_t getState();
    // Asks for a repaint without erasing.
    virtual void redraw();

    void Initialize_PreOpen() override;
    void Initialize_PostOpen() override;

    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
    platform::PicturePtr getImageForState(int32_t state) override;
    virtual void drawButton(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state);
    // Sets the caption's font and colour on g and answers the content block
    // (caption and icon together) centred in rect.
    virtual void computeContentGeometry(platform::Graphics& g, const TAK_UI_Rect& rect, const QString& text,
                                        const platform::PicturePtr& picture, int32_t& x, int32_t& y, int32_t& w,
                                        int32_t& h);
    virtual void drawIcon(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state);
    virtual void drawTextCaption(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state);
    virtual void drawMenuArrow(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state);

    // The control's own graphics context for measuring outside a paint; it
    // keeps the settings last made on it.
    virtual platform::Graphics& ownGraphics();

    // The caption, icon and indicator look enabled (the direct parent only).
    bool looksEnabled() const;
    bool usable() const;
    bool windowActive() const { return active(); }

    bool defaultValue = false;
    int32_t forcedApperanceState = 0;

    // Pointer state.
    bool draggingOutside = false;
    bool firstClickInsideMenuArea = false;
    bool firstEnter = false;
    bool movingInsideMenuArea = false;
    bool overing = false;
    bool popupMenuAlreadyOpened = false;
    bool pressing = false;

private:
    // Where a state row's three parts are cut from the strip (source x and
    // width) and the height of one state row. A split button's menu part
    // stands in for the cap on its side.
    struct StripColumns {
        int32_t leftX = 0;
        int32_t leftWidth = 0;
        int32_t centerX = 0;
        int32_t centerWidth = 0;
        int32_t rightX = 0;
        int32_t rightWidth = 0;
        int32_t stateHeight = 0;
    };
    // The area the caption and the icon are laid out in: the rectangle but
    // for a split button's menu part. left is counted from the rectangle's
    // left edge.
    struct ContentArea {
        int32_t left = 0;
        int32_t width = 0;
    };

    // The widths of the background's side parts: a cap, or the menu part on
    // its side.
    int32_t leftPartWidth() const { return menuType == 2 ? leftCapMenuWidth : leftCapWidth; }
    int32_t rightPartWidth() const { return menuType == 3 ? rightCapMenuWidth : rightCapWidth; }
    // Only with a strip of at least one state.
    StripColumns stripColumns() const;
    // The width a split button's menu part takes beside the content.
    int32_t menuPartWidth() const;
    ContentArea contentArea(const TAK_UI_Rect& rect) const;

    bool insideButtonArea(int32_t x, int32_t y) const;
    bool insideMenuArea(int32_t x, int32_t y) const;
    bool isMenuPress() const;
    void selectMenuItem(const std::shared_ptr<platform::MenuItem>& item, bool raiseEvent);
    // Selects the first (or last) menu item that matches; clears the
    // selection when none does.
    bool selectMenuItemWhere(const std::function<bool(const platform::MenuItem&)>& matches, bool lastMatch,
                             bool raiseEvent);
    void clearMenuSelection();
    void drawAppearance(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state);
    void drawLeftArea(const platform::PicturePtr& picture, const StripColumns& columns, int32_t state);
    void drawCenterArea(const platform::PicturePtr& picture, const StripColumns& columns, int32_t state);
    void drawRightArea(const platform::PicturePtr& picture, const StripColumns& columns, int32_t state);
    void measureContent(int32_t& w, int32_t& h);

    QString caption_;
    bool value_ = false;
    platform::PicturePtr icon_;
    // The picture setIcon was given (icon_ is it, or its copy with an
    // alpha channel).
    platform::PicturePtr iconGiven_;
    platform::PicturePtr iconPressed_;
    platform::PicturePtr iconDisabled_;
    // Whether the pressed or disabled icon was made from icon_ by the drawing.
    bool iconPressedDerived_ = false;
    bool iconDisabledDerived_ = false;
    int32_t prev_stateLeftArea = -1;
    int32_t prev_stateCenterArea = -1;
    int32_t prev_stateRightArea = -1;
    std::unique_ptr<platform::MeasuringGraphics> m_ownGraphics;
};
