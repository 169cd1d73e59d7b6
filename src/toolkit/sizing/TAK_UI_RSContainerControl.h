#pragma once

#include "platform/windows/Control.h"
#include "toolkit/sizing/SizeManagedControlTree.h"
#include "toolkit/sizing/TAK_UI_SizeManagedControl.h"

#include <functional>

// A container control that holds size-managed controls and makes them follow
// its size, as a resize manager window does for its own controls. The
// container itself is the control that stands for it in its window.
class TAK_UI_RSContainerControl : public platform::Control, public TAK_UI_SizeManagedControlHolder {
public:
    explicit TAK_UI_RSContainerControl(const QString& name = {});

    std::function<void()> resizing;
    std::function<void()> resized;

    // The container's resizing (a drag of its size) and resized events.
    void Event_Resizing();
    void Event_Resized();

    virtual void handleSizeManagedControlsResize();
    std::shared_ptr<TAK_UI_SizeManagedControlList>
    getSizeManagedControlChildsOfItem(TAK_UI_SizeManagedControl* item) override;
    virtual void refresh(bool eraseBackground) override;
    virtual void refreshRect(int32_t x, int32_t y, int32_t width, int32_t height, bool eraseBackground);

    // The controls placed on the container, at any depth, in window order.
    std::vector<platform::Control*> containerControls() const;

protected:
    virtual void setSizeManagedControlsData();
    void sizeChanged() override;

    SizeManagedControlTree tree;

private:
    ResizeDragState resizeAlreadyStarted;
};
