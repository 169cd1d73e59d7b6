#pragma once

#include "toolkit/drawing/TAK_UI_WindowsNoFlickerCanvas.h"
#include "toolkit/sizing/TAK_UI_SizeManagedControl.h"

#include <functional>
#include <memory>

// A custom control that manages its own size: at its first open it takes
// over the platform's edge locks as lock states of its own, then stretches or
// moves with its parent within its size bounds, driven by its window's (or
// container's) resize manager, and its managed children follow. A change of
// size is reported by "resized" at the next paint.
//
// "open" and "paint" are the canvas base's slots: this layer raises "open"
// from its one-time initialisation and "paint" before its size check.
class TAK_UI_SizeManagedCanvas : public TAK_UI_WindowsNoFlickerCanvas, public TAK_UI_SizeManagedControl {
public:
    explicit TAK_UI_SizeManagedCanvas(const QString& name = {});

    // Raised event, besides the base's "open" and "paint".
    std::function<void()> resized;

    // Lock states (the control's own, never the platform's edge locks).
    bool lockLeft() const { return lockLeftState; }
    void setLockLeft(bool on) { lockLeftState = on; }
    bool lockRight() const { return lockRightState; }
    void setLockRight(bool on) { lockRightState = on; }
    bool lockTop() const { return lockTopState; }
    void setLockTop(bool on) { lockTopState = on; }
    bool lockBottom() const { return lockBottomState; }
    void setLockBottom(bool on) { lockBottomState = on; }

    // Size management.
    void setFlexibleResizeInToolbar(bool on) override { m_flexibleResizeInToolbar = on; }
    bool flexibleResizeInToolbar() const override { return m_flexibleResizeInToolbar; }
    void setMinWidth(int32_t value) override { m_minWidth = value; }
    int32_t minWidth() const override { return m_minWidth; }
    int32_t width() const override { return platform::Control::width(); }
    void setWidth(int32_t value) override;
    int32_t maxWidth() const override { return m_maxWidth; }
    void setMaxWidth(int32_t value) override { m_maxWidth = value; }
    bool keepSizeInsideBounds() const override { return m_keepSizeInsideBounds; }
    void resizeToBounds(bool flag) override;
    void setManagedResizeDirections(bool horizontal, bool vertical) override;
    bool isVerticalManagedResizeEnabled() const override { return !managedResizeVerticalDisabled; }
    void setKeepSizeInsideBounds(bool on) override { m_keepSizeInsideBounds = on; }
    void resizeToDefaults() override;
    void resizeToDefaultWidth() override;
    void resizeToDefaultHeght() override;
    void resizeToBoundWidth(bool flag) override;
    void resizeToBoundHeight(bool flag) override;
    void initialResize() override;
    int32_t height() const override { return platform::Control::height(); }
    void setHeight(int32_t value) override;
    int32_t maxHeight() const override { return m_maxHeight; }
    void setMaxHeight(int32_t value) override { m_maxHeight = value; }
    int32_t minHeight() const override { return m_minHeight; }
    void setMinHeight(int32_t value) override { m_minHeight = value; }
    bool isHorizontalManagedResizeEnabled() const override { return !managedResizeHorizontalDisabled; }
    void setWidthByContent() override;
    int32_t getWidthByContent() override { return width(); }
    int32_t getHeightByContent() override { return height(); }
    void setHeightByContent() override;
    bool initialResizeToContentWidth() const override { return m_initialResizeToContentWidth; }
    void setInitialResizeToContentWidth(bool on) override { m_initialResizeToContentWidth = on; }
    void resizeToContent(bool force) override;
    bool initialResizeToContentHeight() const override { return m_initialResizeToContentHeight; }
    void setInitialResizeToContentHeight(bool on) override { m_initialResizeToContentHeight = on; }
    void resizeToContentWidth(bool force) override;
    void resizeToContentHeight(bool force) override;
    void initialize() override;
    void manageSize() override;
    platform::Control* control() override { return this; }

    bool isInitialized() const { return initialized; }

    int32_t unmanagedWidth = 0;
    int32_t unmanagedHeight = 0;
    int32_t defaultHeight = -1;
    int32_t defaultWidth = -1;
    bool initialResizeToDefaultHeight = false;
    bool initialResizeToDefaultWidth = false;
    int32_t resizeByContentExtraHeight = 0;
    int32_t resizeByContentExtraWidth = 0;

    // Handlers of the canvas base's events: the open runs the one-time
    // initialisation; the paint draws (paintContent), then reports a change
    // of size.
    void Event_open() final;
    void Event_paint(platform::Graphics& g) final;

protected:
    // What a paint draws before the size check: here it raises "paint"; a
    // view runs its drawing pipeline instead, which raises "paint" last.
    virtual void paintContent(platform::Graphics& g);
    // The handler of this layer's "resized": here it raises it; a toolbar
    // lays out its items first.
    virtual void Event_resized();
    virtual void manageWidth();
    virtual void manageHeight();
    // Hooks around the "open" event of the one-time initialisation.
    virtual void Initialize_PreOpen() {}
    virtual void Initialize_PostOpen() {}
    // The size on screen, set directly (no bounds, no children).
    void setScreenWidth(int32_t value) { setBounds(left(), top(), value, height()); }
    void setScreenHeight(int32_t value) { setBounds(left(), top(), width(), value); }

private:
    int32_t getBoundedWidth(int32_t value) const;
    int32_t getBoundedHeight(int32_t value) const;
    void removeAllRealLocks();
    int32_t getParentWidth() const;
    int32_t getParentHeight() const;
    void manageChildsWidth();
    void manageChildsHeight();
    void setChilds();

    int32_t m_minWidth = -1;
    int32_t m_maxWidth = -1;
    int32_t m_minHeight = -1;
    int32_t m_maxHeight = -1;
    bool lockLeftState = false;
    bool lockRightState = false;
    bool lockBottomState = false;
    bool lockTopState = false;
    std::shared_ptr<TAK_UI_SizeManagedControlList> childs = std::make_shared<TAK_UI_SizeManagedControlList>();
    int32_t prevParentWidth = 0;
    bool managedResizeHorizontalDisabled = false;
    bool managedResizeVerticalDisabled = false;
    int32_t prevParentHeight = 0;
    bool m_flexibleResizeInToolbar = false;
    bool initialized = false;
    bool m_initialResizeToContentHeight = false;
    bool m_initialResizeToContentWidth = false;
    bool m_keepSizeInsideBounds = false;
    int32_t prev_H = 0;
    int32_t prev_W = 0;
};
