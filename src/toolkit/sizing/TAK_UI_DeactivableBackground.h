#pragma once

#include "toolkit/sizing/TAK_UI_MultiStateImageView.h"

#include <QPoint>

#include <functional>

// A picture background with two looks: state 1 while its window is active and
// it is usable, state 2 otherwise. With moveWindowByBackground on, dragging it
// moves its window with the pointer, keeping the window's top (and its title
// bar) below the screen's top margin; where only the windowing system moves
// windows (Wayland), it moves the window from the press on.
class TAK_UI_DeactivableBackground : public TAK_UI_MultiStateImageView {
public:
    explicit TAK_UI_DeactivableBackground(const QString& name = {});

    bool moveWindowByBackground = false;

    // Raised events (x, y in the control's coordinates).
    std::function<void()> activate;
    std::function<void()> deactivate;
    std::function<bool(int32_t x, int32_t y)> mouseDown;
    std::function<bool(int32_t x, int32_t y)> mouseDrag;
    std::function<bool(int32_t x, int32_t y)> mouseUp;

    // The state from the window's activation and the control's usability;
    // the image view's "getState" is answered here and not raised.
    int32_t Event_getState() final;
    void Event_Activate() final;
    void Event_Deactivate() final;
    bool Event_MouseDown(int x, int y) final;
    void Event_MouseDrag(int x, int y) final;
    void Event_MouseUp(int x, int y) final;

protected:
    void Initialize_PreOpen() override;
    void Initialize_PostOpen() override;

private:
    using TAK_UI_MultiStateImageView::getState;

    int32_t clickX = 0;
    int32_t clickY = 0;
    bool handlingPublicMouseDown = false;
    // The pointer and the window's top-left corner at the press, on the screen.
    QPoint pressOnScreen;
    QPoint windowAtPress;
    // The windowing system moves the window for the drag under way.
    bool movedBySystem = false;
};
