#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"

#include "app/TAK_Utils.h"
#include "platform/Screens.h"
#include "platform/Window.h"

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
    systemMove = false;
    return moveWindowByBackground || handlingPublicMouseDown;
}

void TAK_UI_DeactivableBackground::Event_MouseDrag(int x, int y)
{
    platform::Window* trueWindow = window();
    // The pointer resting on the press point moves nothing (a click stays a
    // click). The background follows the pointer's first movement itself and
    // then hands the move to the window manager, which moves the window as
    // by its title bar; where the platform offers no such move, the
    // background goes on moving the window.
    const bool moved = x != clickX || y != clickY;
    if (moveWindowByBackground && trueWindow && moved && !systemMove) {
        const int32_t newLeft = trueWindow->left() + (x - clickX);
        int32_t newTop = trueWindow->top() + (y - clickY);
        const int32_t margin = TAK_Utils::getWindowMarginTop(trueWindow);
        const int32_t screenTop = platform::mainScreenAvailableGeometry().top();
        if (newTop < screenTop + margin)
            newTop = screenTop + margin;
        trueWindow->setLeft(newLeft);
        trueWindow->setTop(newTop);
        systemMove = trueWindow->beginSystemMove();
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
