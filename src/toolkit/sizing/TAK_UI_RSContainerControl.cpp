/*
 * Makes the controls placed on a container follow its size. The resizing and resized events raise
 * their handler first and then let the drag state choose between building the tree and running a
 * pass over the main parents. Lookups and redraws also build the tree, the former only when there
 * is none yet.
 */
#include "toolkit/sizing/TAK_UI_RSContainerControl.h"

#include "platform/windows/Window.h"

#include <QWidget>

TAK_UI_RSContainerControl::TAK_UI_RSContainerControl(const QString& name)
    : platform::Control(name)
{
}

void TAK_UI_RSContainerControl::Event_Resizing()
{
    if (resizing)
        resizing();
    resizeAlreadyStarted.resizing([this] { setSizeManagedControlsData(); },
                                  [this] { handleSizeManagedControlsResize(); });
}

void TAK_UI_RSContainerControl::Event_Resized()
{
    if (resized)
        resized();
    resizeAlreadyStarted.resized([this] { setSizeManagedControlsData(); },
                                 [this] { handleSizeManagedControlsResize(); });
}

void TAK_UI_RSContainerControl::sizeChanged()
{
    // A change of the container's size by code is a completed resize.
    Event_Resized();
}

void TAK_UI_RSContainerControl::handleSizeManagedControlsResize()
{
    // The loop walks a copy: manageSize can run a control's open handler, and a refresh from there
    // would rebuild the tree's own list.
    const TAK_UI_SizeManagedControlList mainParents = tree.sizeManagedControlObjectsMainParents;
    for (TAK_UI_SizeManagedControl* control : mainParents)
        control->manageSize();
}

std::shared_ptr<TAK_UI_SizeManagedControlList>
TAK_UI_RSContainerControl::getSizeManagedControlChildsOfItem(TAK_UI_SizeManagedControl* item)
{
    // A control can ask for its children before any resize event, for example when its width is
    // set by code.
    if (!tree.built())
        setSizeManagedControlsData();
    return tree.childrenOf(item);
}

std::vector<platform::Control*> TAK_UI_RSContainerControl::containerControls() const
{
    std::vector<platform::Control*> result;
    if (!window())
        return result;
    for (platform::Control* control : window()->controls()) {
        // The search starts at the parent, so the container does not list itself. Controls inside
        // nested containers are included, because the chain is followed all the way up.
        for (const platform::Control* p = control->parent(); p; p = p->parent()) {
            if (p == this) {
                result.push_back(control);
                break;
            }
        }
    }
    return result;
}

void TAK_UI_RSContainerControl::setSizeManagedControlsData()
{
    tree.build(containerControls(), this);
}

void TAK_UI_RSContainerControl::refresh(bool eraseBackground)
{
    setSizeManagedControlsData();
    platform::Control::refresh(eraseBackground);
}

void TAK_UI_RSContainerControl::refreshRect(int32_t x, int32_t y, int32_t width, int32_t height, bool)
{
    // The tree is rebuilt even when there is no widget to redraw.
    setSizeManagedControlsData();
    if (QWidget* widget = peer())
        widget->update(x, y, width, height);
}
