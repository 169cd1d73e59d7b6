#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Control;
}

// The size-management operations every custom control offers. Resize managers
// and toolbars reach controls only through this interface. Sizes are whole
// pixels; bounds and default sizes use -1 for none.
class TAK_UI_SizeManagedControl {
public:
    virtual ~TAK_UI_SizeManagedControl() = default;

    virtual void setFlexibleResizeInToolbar(bool on) = 0;
    virtual bool flexibleResizeInToolbar() const = 0;
    virtual void setMinWidth(int32_t value) = 0;
    virtual int32_t minWidth() const = 0;
    virtual int32_t width() const = 0;
    // Sets the width within the bounds, records it as the unmanaged width and
    // lets the managed children follow.
    virtual void setWidth(int32_t value) = 0;
    virtual int32_t maxWidth() const = 0;
    virtual void setMaxWidth(int32_t value) = 0;
    virtual bool keepSizeInsideBounds() const = 0;
    virtual void resizeToBounds(bool flag) = 0;
    virtual void setManagedResizeDirections(bool horizontal, bool vertical) = 0;
    virtual bool isVerticalManagedResizeEnabled() const = 0;
    virtual void setKeepSizeInsideBounds(bool on) = 0;
    virtual void resizeToDefaults() = 0;
    virtual void resizeToDefaultWidth() = 0;
    virtual void resizeToDefaultHeght() = 0;
    virtual void resizeToBoundWidth(bool flag) = 0;
    virtual void resizeToBoundHeight(bool flag) = 0;
    virtual void initialResize() = 0;
    virtual int32_t height() const = 0;
    virtual void setHeight(int32_t value) = 0;
    virtual int32_t maxHeight() const = 0;
    virtual void setMaxHeight(int32_t value) = 0;
    virtual int32_t minHeight() const = 0;
    virtual void setMinHeight(int32_t value) = 0;
    virtual bool isHorizontalManagedResizeEnabled() const = 0;
    virtual void setWidthByContent() = 0;
    virtual int32_t getWidthByContent() = 0;
    virtual int32_t getHeightByContent() = 0;
    virtual void setHeightByContent() = 0;
    virtual bool initialResizeToContentWidth() const = 0;
    virtual void setInitialResizeToContentWidth(bool on) = 0;
    virtual void resizeToContent(bool force) = 0;
    virtual bool initialResizeToContentHeight() const = 0;
    virtual void setInitialResizeToContentHeight(bool on) = 0;
    virtual void resizeToContentWidth(bool force) = 0;
    virtual void resizeToContentHeight(bool force) = 0;
    // One-time initialisation; a second call does nothing.
    virtual void initialize() = 0;
    // Initialises when not yet done, then follows the parent's size in width
    // and in height, children included.
    virtual void manageSize() = 0;

    // The control itself (the same object as in its window's control list).
    virtual platform::Control* control() = 0;
};

using TAK_UI_SizeManagedControlList = std::vector<TAK_UI_SizeManagedControl*>;

// The managed controls of a control's nearest managed ancestor: what a
// window or container resize manager answers for a control.
class TAK_UI_SizeManagedControlHolder {
public:
    virtual ~TAK_UI_SizeManagedControlHolder() = default;
    virtual std::shared_ptr<TAK_UI_SizeManagedControlList>
    getSizeManagedControlChildsOfItem(TAK_UI_SizeManagedControl* item) = 0;
};
