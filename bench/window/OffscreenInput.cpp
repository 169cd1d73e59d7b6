// Input on the offscreen platform, which has no window system to take it:
// the events the platform delivers for a person's input, entered through
// the window system interface (as QTest does) on the main thread, stamped
// with the real time so that clicks far apart are no double-click.
#include "Clocks.h"
#include "Input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace windowbench {
namespace {

// Each input is queued for the main thread and the call returns at once, without waiting for its
// effect. The queue keeps the order of the calls, so a press given before a release also arrives
// before it. The pointer and button state is touched only in those queued calls and so needs no
// lock.
class OffscreenInput : public Input {
public:
    explicit OffscreenInput(QWidget* window)
        : m_window(window)
    {
        m_clock.start();
    }

    void moveTo(QPoint point) override
    {
        onMain([this, point] {
            // Kept in screen coordinates: a later press or wheel notch lands on the same place of
            // the screen even if the window has moved since.
            m_pointer = m_window->mapToGlobal(point);
            mouse(QEvent::MouseMove);
        });
    }
    void press() override { onMain([this] { mouse(QEvent::MouseButtonPress); }); }
    void release() override { onMain([this] { mouse(QEvent::MouseButtonRelease); }); }
    void wheelNotch(bool up) override
    {
        onMain([this, up] {
            QWindow* target = targetAt(m_pointer);
            const QPointF local = target->mapFromGlobal(QPointF(m_pointer));
            // Qt counts 120 units to a notch of a common wheel, positive when turned away from the
            // user.
            QWheelEvent event(local, QPointF(m_pointer), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(target, &event);
        });
    }
    void key(Key key, bool down) override
    {
        onMain([this, key, down] {
            QWindow* target = keyTarget();
            // Backspace is what remains after the other tests, so a value added to Key needs a
            // line of its own here.
            const Qt::Key code = key == Key::Return ? Qt::Key_Return
                : key == Key::Up                    ? Qt::Key_Up
                : key == Key::Down                  ? Qt::Key_Down
                : key == Key::Tab                   ? Qt::Key_Tab
                : key == Key::Escape                ? Qt::Key_Escape
                                                    : Qt::Key_Backspace;
            if (down)
                QTest::keyPress(target, code);
            else
                QTest::keyRelease(target, code);
        });
    }
    void letter(char letter, bool down) override
    {
        onMain([this, letter, down] {
            if (down)
                QTest::keyPress(keyTarget(), letter);
            else
                QTest::keyRelease(keyTarget(), letter);
        });
    }

    // The size is set on the window's handle without a corner to grab, so the beginning and the
    // end of the drag have nothing to do.
    void beginResize() override {}
    void resizeStep(QSize delta) override
    {
        onMain([this, delta] {
            QWindow* handle = m_window->windowHandle();
            // Each step builds on the size the handle has by then: from 1280x900, two steps of
            // 10x5 end at 1300x910.
            handle->resize(handle->size() + delta);
        });
    }
    void endResize() override {}
    void beginMove() override {}
    void moveStep(QPoint delta) override
    {
        onMain([this, delta] {
            QWindow* handle = m_window->windowHandle();
            handle->setPosition(handle->position() + delta);
        });
    }
    void endMove() override {}

    double frameOnScreen(double passEnded) override { return passEnded; }

private:
    template <typename F>
    void onMain(F&& f)
    {
        // The function runs after the caller has returned, so the lambdas capture their arguments
        // by value; a reference to a parameter would dangle.
        QMetaObject::invokeMethod(qApp, std::forward<F>(f), Qt::QueuedConnection);
    }

    // The open pop-up menu takes the keys; else the window with the focus.
    QWindow* keyTarget()
    {
        // A pop-up that has no window handle of its own leaves the target null, and the search
        // goes on to the focus window and at last to the measured one.
        QWindow* target = nullptr;
        if (QWidget* popup = QApplication::activePopupWidget())
            target = popup->windowHandle();
        if (!target)
            target = QGuiApplication::focusWindow();
        if (!target)
            target = m_window->windowHandle();
        return target;
    }

    // The open pop-up menu holds the pointer; else the window under it.
    QWindow* targetAt(QPoint global)
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (popup->windowHandle())
                return popup->windowHandle();
        }
        // Over no window at all, the measured window still gets the event.
        if (QWindow* under = QGuiApplication::topLevelAt(global))
            return under;
        return m_window->windowHandle();
    }

    void mouse(QEvent::Type type)
    {
        QWindow* target = targetAt(m_pointer);
        // Set before the event is sent, so a press reports the left button as held and a release
        // reports it as up. A move leaves the state alone, which makes moves between the two a
        // drag.
        if (type != QEvent::MouseMove)
            m_buttons.setFlag(Qt::LeftButton, type == QEvent::MouseButtonPress);
        // A move names no button as its cause, though the held ones still go with it. An event 250
        // ms after construction is stamped 1250.
        qt_handleMouseEvent(target, target->mapFromGlobal(QPointF(m_pointer)), QPointF(m_pointer), m_buttons,
                            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier,
                            int(m_clock.elapsed()) + 1000);
    }

    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
    QPoint m_pointer;
    Qt::MouseButtons m_buttons;
};

} // namespace

std::unique_ptr<Input> makeOffscreenInput(QWidget* window) { return std::make_unique<OffscreenInput>(window); }

} // namespace windowbench
