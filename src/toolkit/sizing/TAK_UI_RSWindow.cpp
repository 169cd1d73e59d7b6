/*
 * Passes a window's resize on to its size-managed controls. The two resize events raise their
 * handler, then build the tree or run a pass as the drag state decides. A pass calls manageSize on
 * the main parents, and the controls below them are reached through
 * getSizeManagedControlChildsOfItem.
 */
#include "toolkit/sizing/TAK_UI_RSWindow.h"

#include "platform/system/Diagnostics.h"

#include <QWidget>

TAK_UI_RSWindow::TAK_UI_RSWindow() = default;

void TAK_UI_RSWindow::Event_Resizing()
{
    // The handler runs before the build, so controls it adds on the first event of a drag can
    // still enter the tree.
    if (resizing)
        resizing();
    resizeAlreadyStarted.resizing([this] { setSizeManagedControlsData(); },
                                  [this] { handleSizeManagedControlsResize(); });
}

void TAK_UI_RSWindow::Event_Resized()
{
    if (resized)
        resized();
    resizeAlreadyStarted.resized([this] { setSizeManagedControlsData(); },
                                 [this] { handleSizeManagedControlsResize(); });
}

void TAK_UI_RSWindow::handleSizeManagedControlsResize()
{
    platform::log(QStringLiteral("handleSizeManagedControlsResize"));
    // The flag is reset even when a control's step fails.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(handlingSizeManagedControls);
    // A copy, because code run by manageSize can rebuild the tree or, through controlRemoved,
    // replace it while the loop runs.
    const TAK_UI_SizeManagedControlList mainParents = tree.sizeManagedControlObjectsMainParents;
    for (TAK_UI_SizeManagedControl* control : mainParents)
        control->manageSize();
}

std::shared_ptr<TAK_UI_SizeManagedControlList>
TAK_UI_RSWindow::getSizeManagedControlChildsOfItem(TAK_UI_SizeManagedControl* item)
{
    if (!tree.built())
        setSizeManagedControlsData();
    return tree.childrenOf(item);
}

void TAK_UI_RSWindow::controlRemoved(platform::Control*)
{
    // A fresh tree has no children map, so built() is false; its list of main parents is empty as
    // well until the next build.
    tree = SizeManagedControlTree();
}

void TAK_UI_RSWindow::setSizeManagedControlsData()
{
    tree.build(controls());
}

void TAK_UI_RSWindow::refresh(bool)
{
    setSizeManagedControlsData();
    if (contentWidget())
        contentWidget()->update();
}

void TAK_UI_RSWindow::refreshRect(int32_t x, int32_t y, int32_t width, int32_t height, bool)
{
    setSizeManagedControlsData();
    if (contentWidget())
        contentWidget()->update(x, y, width, height);
}
