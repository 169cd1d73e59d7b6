#pragma once

// The user's input to the measured window, given from the driver thread the
// way the platform delivers a person's:
// - on an X server, as X input events (the XTest extension, on a connection
//   of the driver's own): the pointer moves, presses and releases its
//   button, turns the wheel, keys go down and up; the window is resized by
//   dragging the corner of the window manager's frame and moved by dragging
//   its title bar, so the window manager sizes and places it as it does for
//   a user;
// - offscreen, where no window system takes input, as the events the
//   platform would deliver (QTest's, which enter through the window system
//   interface, to the open pop-up menu or else the window), and the window
//   resized and moved through the platform window, as the offscreen
//   platform's window manager would.
// Points are in the window's own coordinates, in device-independent pixels.
#include <QPoint>
#include <QSize>

#include <memory>
#include <string>

class QWidget;

namespace windowbench {

class Input {
public:
    virtual ~Input() = default;

    virtual void moveTo(QPoint point) = 0;
    // The primary button, where the pointer is.
    virtual void press() = 0;
    virtual void release() = 0;
    // One notch of the wheel, away from the user (up) or towards.
    virtual void wheelNotch(bool up) = 0;
    enum class Key { Return, Up, Down, Backspace, Tab, Escape };
    virtual void key(Key key, bool down) = 0;
    // A letter key, a to z, without a modifier.
    virtual void letter(char letter, bool down) = 0;

    // A drag of the frame's bottom-right corner: a press, steps that each
    // change the size by the delta, the release.
    virtual void beginResize() = 0;
    virtual void resizeStep(QSize delta) = 0;
    virtual void endResize() = 0;
    // A drag of the title bar.
    virtual void beginMove() = 0;
    virtual void moveStep(QPoint delta) = 0;
    virtual void endMove() = 0;

    // What a window manager does to the window on a person's request
    // (under X as a pager or wmctrl asks it: the EWMH client messages):
    // maximised or back to its size, minimised, brought back and activated.
    // Another top-level window of the same size (not the program's, as a
    // person's other program opens one) shown over it or closed. Offscreen,
    // where no window manager runs, none of this is given (hasWindowManager).
    virtual bool hasWindowManager() { return false; }
    virtual void maximize(bool) {}
    virtual void minimize() {}
    virtual void activate() {}
    virtual void cover(bool) {}

    // When the frame painted in a pass of the loop that ended at `passEnded`
    // is on the screen: under X once the server has processed the program's
    // requests sent until then (asked over the program's own connection,
    // whose requests the server takes in order); offscreen, the end of that
    // pass.
    virtual double frameOnScreen(double passEnded) = 0;

    // The name the window manager gives itself; none: empty.
    virtual std::string windowManager() { return {}; }
};

// Made on the main thread; used from the driver thread. The window is the
// measured top-level window; the connection is the program's own X
// connection.
std::unique_ptr<Input> makeXInput(QWidget* window, void* programConnection, double devicePixelRatio);
std::unique_ptr<Input> makeOffscreenInput(QWidget* window);

} // namespace windowbench
