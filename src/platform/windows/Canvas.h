#pragma once

#include "platform/windows/Control.h"

#include <QPoint>

namespace platform {

class Graphics;

// An owner-drawn control. Its peer forwards paint, mouse and focus to the
// virtual handlers below, in coordinates local to the control; its window
// tells it of activation. Every handler runs guarded: an exception goes to
// the last-resort handler, never through Qt.
//
// Pointer: a press the control refuses goes on to the control behind it. A
// taken press reports a drag right after the press and then repeatedly while
// the button is held, also while the pointer rests, until the release. A
// press in an inactive window activates the window before the control hears
// of it, so the first click both activates and acts. The wheel reports whole
// steps: one notch is the desktop's number of lines.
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
    // Wheel: deltas in steps (lines); answer true when handled.
    virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) { (void)x; (void)y; (void)deltaX; (void)deltaY; return false; }
    virtual void Event_DoubleClick(int x, int y) { (void)x; (void)y; }
    virtual void Event_GotFocus() {}
    virtual void Event_LostFocus() {}
    // The control's window became active or inactive: the window tells each
    // of its controls, shown or not, also when a press activates it.
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}

    // Whether the mouse is over the control (between enter and exit).
    bool mouseInside() const { return m_mouseInside; }
    // Where the pointer is on the screen, as of the press or drag report
    // being handled (the window may move under the pointer meanwhile: screen
    // coordinates stay true where the control's own do not).
    QPoint pointerOnScreen() const { return m_pointerOnScreen; }
    // Whether the control is being painted right now.
    bool painting() const { return m_painting; }
    // A control whose every paint covers all its pixels opaquely says so:
    // nothing behind it is drawn where it stands.
    bool opaque() const { return m_opaque; }
    void setOpaque(bool opaque);
    // Whether a click gives the control the keyboard focus. One that takes
    // none leaves the focus where it was (a click on a button or on a search
    // field's clear mark keeps the text field the user types in); setFocus
    // gives it the focus all the same.
    bool acceptFocus() const { return m_acceptFocus; }
    void setAcceptFocus(bool accept);

    void repaintNow() override;

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void windowActivationChanged(bool active) override;

private:
    friend class CanvasPeer;
    bool m_mouseInside { false };
    bool m_painting { false };
    bool m_opaque { false };
    bool m_acceptFocus { true };
    QPoint m_pointerOnScreen;
};

} // namespace platform
