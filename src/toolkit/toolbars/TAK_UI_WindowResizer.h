#pragma once

#include "platform/windows/Canvas.h"

namespace platform {
class Graphics;
}

// A grip for the window's bottom-right corner: dragging it resizes the
// window it stands in, within the window's minimum and maximum size; with
// LiveUpdate the window follows the pointer during the drag, without it the
// window changes once, at the release. It ties itself to the window's right
// and bottom edges when it opens. It is not size-managed.
class TAK_UI_WindowResizer : public platform::Canvas {
public:
    explicit TAK_UI_WindowResizer(const QString& name = {});

    bool LiveUpdate = false;

    void Event_Paint(platform::Graphics& g) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseExit() override {}
    void Event_MouseEnter() override {}
    void Event_MouseDrag(int x, int y) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_Open() override;

protected:
    void DrawResizer(platform::Graphics& g);
    void ResizeWindow(int32_t dx, int32_t dy);

    int32_t WResizerOffsetY = 0;
    int32_t WResizerStartY = 0;
    bool isDragged = false;
    int32_t WResizerOffsetX = 0;
    int32_t WResizerStartX = 0;
};
