#pragma once

#include "platform/windows/Window.h"
#include "toolkit/sizing/SizeManagedControlTree.h"
#include "toolkit/sizing/TAK_UI_SizeManagedControl.h"

#include <functional>

// A window that holds size-managed controls: it keeps their tree and, on
// its resizing and resized events, asks each control at the top of the tree
// to follow its parent's size; each passes the step on to its children.
class TAK_UI_RSWindow : public platform::Window, public TAK_UI_SizeManagedControlHolder {
public:
    TAK_UI_RSWindow();

    // Raised events, before anything is built or resized.
    std::function<void()> resizing;
    std::function<void()> resized;

    bool handlingSizeManagedControls = false;

    void Event_Resizing() final;
    void Event_Resized() final;

    virtual void handleSizeManagedControlsResize();
    std::shared_ptr<TAK_UI_SizeManagedControlList>
    getSizeManagedControlChildsOfItem(TAK_UI_SizeManagedControl* item) override;
    // Rebuild the tree, then redraw the whole window or a rectangle of it.
    virtual void refresh(bool eraseBackground);
    virtual void refreshRect(int32_t x, int32_t y, int32_t width, int32_t height, bool eraseBackground);
    using platform::Window::setStyleMask;

    bool resizeStarted() const { return resizeAlreadyStarted.started(); }

protected:
    virtual void setSizeManagedControlsData();
    // The tree must not keep a control that left the window: it is built
    // anew at the next lookup.
    void controlRemoved(platform::Control* control) override;

    // The window's size-managed control tree.
    SizeManagedControlTree tree;

private:
    ResizeDragState resizeAlreadyStarted;
};
