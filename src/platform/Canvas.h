#pragma once

#include "platform/Control.h"

namespace platform {

class Graphics;

// An owner-drawn control. Its peer forwards paint, mouse, focus and
// activation to the virtual handlers below, in coordinates local to the
// control. Every handler runs guarded: an exception goes to the last-resort
// handler, never through Qt.
class Canvas : public Control {
public:
    using Control::Control;

    // Paint: g covers the whole control.
    virtual void Event_Paint(Graphics& g) { (void)g; }
    // Mouse down: answer true to receive the drag and the release.
    virtual bool Event_MouseDown(int x, int y) { (void)x; (void)y; return false; }
    virtual void Event_MouseDrag(int x, int y) { (void)x; (void)y; }
    virtual void Event_MouseUp(int x, int y) { (void)x; (void)y; }
    virtual void Event_MouseEnter() {}
    virtual void Event_MouseExit() {}
    virtual void Event_MouseMove(int x, int y) { (void)x; (void)y; }
    // Wheel: deltas in lines; answer true when handled.
    virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) { (void)x; (void)y; (void)deltaX; (void)deltaY; return false; }
    virtual void Event_DoubleClick(int x, int y) { (void)x; (void)y; }
    virtual void Event_GotFocus() {}
    virtual void Event_LostFocus() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}

    // Whether the mouse is over the control (between enter and exit).
    bool mouseInside() const { return m_mouseInside; }
    // Whether the control is being painted right now.
    bool painting() const { return m_painting; }

    void invalidate(bool eraseBackground = true) override;
    void refresh(bool eraseBackground = true) override;

protected:
    QWidget* createPeer(QWidget* parentPeer) override;

private:
    friend class CanvasPeer;
    bool m_mouseInside { false };
    bool m_painting { false };
};

} // namespace platform
