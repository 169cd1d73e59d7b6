/*
 * Turns a drag on the corner grip into a new window size. The press stores where inside the grip
 * the pointer went down, and drag or release passes the distance from that point to ResizeWindow.
 * That distance is added to the window's present size, not its size at the press, so live dragging
 * relies on the grip moving along with the locked edges.
 */
#include "toolkit/toolbars/TAK_UI_WindowResizer.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/Window.h"
#include "resources/artwork/Artwork.h"

TAK_UI_WindowResizer::TAK_UI_WindowResizer(const QString& name)
    : platform::Canvas(name)
{
}

void TAK_UI_WindowResizer::Event_Open()
{
    edgeLockLeft = false;
    edgeLockTop = false;
    edgeLockRight = true;
    edgeLockBottom = true;
}

void TAK_UI_WindowResizer::Event_Paint(platform::Graphics& g)
{
    DrawResizer(g);
}

void TAK_UI_WindowResizer::DrawResizer(platform::Graphics& g)
{
    const platform::PicturePtr picture = window_resize_grip();
    g.drawPicture(picture.get(), 0, 0);
}

bool TAK_UI_WindowResizer::Event_MouseDown(int x, int y)
{
    WResizerStartX = left();
    WResizerOffsetX = x;
    WResizerStartY = top();
    WResizerOffsetY = y;
    isDragged = true;
    return true;
}

void TAK_UI_WindowResizer::Event_MouseDrag(int x, int y)
{
    if (LiveUpdate)
        ResizeWindow(x - WResizerOffsetX, y - WResizerOffsetY);
}

void TAK_UI_WindowResizer::Event_MouseUp(int x, int y)
{
    isDragged = false;
    invalidate(true);
    // With live updates the drag events have already applied the change.
    if (!LiveUpdate)
        ResizeWindow(x - WResizerOffsetX, y - WResizerOffsetY);
}

void TAK_UI_WindowResizer::ResizeWindow(int32_t dx, int32_t dy)
{
    platform::Window* target = window();
    if (!target)
        return;
    // Minimum first, then maximum: a minimum above the maximum yields the maximum.
    int32_t newWidth = target->width() + dx;
    // A width of 320 dragged by -50 gives 270, which a minimum of 300 lifts back to 300.
    if (newWidth < target->minimumWidth())
        newWidth = target->minimumWidth();
    if (target->maximumWidth() < newWidth)
        newWidth = target->maximumWidth();
    int32_t newHeight = target->height() + dy;
    if (newHeight < target->minimumHeight())
        newHeight = target->minimumHeight();
    if (target->maximumHeight() < newHeight)
        newHeight = target->maximumHeight();
    // Dragging on against a limit leaves the size equal, so the window is not set again.
    if (newWidth != target->width())
        target->setWidth(newWidth);
    if (newHeight != target->height())
        target->setHeight(newHeight);
}
