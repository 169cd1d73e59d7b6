#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"

#include "platform/windows/Screens.h"
#include "platform/windows/Window.h"

#include <algorithm>

TAK_UI_DeactivableBackground::TAK_UI_DeactivableBackground(const QString& name)
    : TAK_UI_MultiStateImageView(name)
{
}

int32_t TAK_UI_DeactivableBackground::Event_getState()
{
    const bool live = active() || !autoDeactivate;
    if (!live)
        return 2;
    const bool parentEnabled = !parent() || parent()->enabled();
    return enabled() && parentEnabled ? 1 : 2;
}

void TAK_UI_DeactivableBackground::Event_Activate()
{
    invalidate(false);
    if (activate)
        activate();
}

void TAK_UI_DeactivableBackground::Event_Deactivate()
{
    invalidate(false);
    if (deactivate)
        deactivate();
}

bool TAK_UI_DeactivableBackground::Event_MouseDown(int x, int y)
{
    clickX = x;
    clickY = y;
    handlingPublicMouseDown = mouseDown ? mouseDown(x, y) : false;
    pressOnScreen = pointerOnScreen();
    platform::Window* trueWindow = window();
    if (trueWindow)
        windowAtPress = QPoint(trueWindow->left(), trueWindow->top());
    // Where only the windowing system moves windows (Wayland), it takes the
    // drag from the press on; the program's idea of the window's place
    // stays as it is, since it cannot learn the new one.
    movedBySystem = moveWindowByBackground && trueWindow && trueWindow->moveBySystemFromPress();
    return moveWindowByBackground || handlingPublicMouseDown;
}

void TAK_UI_DeactivableBackground::Event_MouseDrag(int x, int y)
{
    platform::Window* trueWindow = window();
    // The window follows the pointer from where both were at the press, in
    // screen coordinates: the grab point stays under the pointer for the
    // whole drag, however late the windowing system reports each move (the
    // control's own coordinates shift with the window). The pointer resting
    // on the press point moves nothing, so a click stays a click.
    const QPoint pointer = pointerOnScreen();
    if (moveWindowByBackground && !movedBySystem && trueWindow && pointer != pressOnScreen) {
        const int32_t newLeft = windowAtPress.x() + (pointer.x() - pressOnScreen.x());
        int32_t newTop = windowAtPress.y() + (pointer.y() - pressOnScreen.y());
        // The title bar stays on the screen: the content's top keeps the
        // margin below the screen's top, or the window's own frame and menu
        // bar where they are taller.
        const int32_t margin = std::max(platform::windowMarginTop(), trueWindow->frameHeightAboveContent());
        const int32_t screenTop = platform::mainScreenAvailableGeometry().top();
        if (newTop < screenTop + margin)
            newTop = screenTop + margin;
        trueWindow->setBounds(newLeft, newTop, trueWindow->width(), trueWindow->height());
    }
    if (handlingPublicMouseDown && mouseDrag)
        mouseDrag(x, y);
}

void TAK_UI_DeactivableBackground::Event_MouseUp(int x, int y)
{
    if (!handlingPublicMouseDown)
        return;
    if (mouseUp)
        mouseUp(x, y);
    handlingPublicMouseDown = false;
}

void TAK_UI_DeactivableBackground::Initialize_PreOpen()
{
    TAK_UI_MultiStateImageView::Initialize_PreOpen();
    setNumberOfStates(2);
}

void TAK_UI_DeactivableBackground::Initialize_PostOpen()
{
    TAK_UI_MultiStateImageView::Initialize_PostOpen();
}
