#include "platform/windows/Canvas.h"

#include "platform/graphics/Graphics.h"
#include "platform/system/UnhandledExceptions.h"
#include "platform/windows/Window.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

namespace platform {

// How often a held press reports a drag while the pointer rests.
constexpr int kDragRepeatMs = 50;

class CanvasPeer : public QWidget {
public:
    CanvasPeer(Canvas* owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent, owner->opaque());
        markDrawsNothingFromPalette(this);
        setFocusPolicy(owner->acceptFocus() ? Qt::ClickFocus : Qt::NoFocus);
        m_dragRepeat.setInterval(kDragRepeatMs);
        QObject::connect(&m_dragRepeat, &QTimer::timeout, this, [this] { repeatDrag(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PainterGraphics g(&painter, width(), height());
        m_owner->m_painting = true;
        guarded([&] { m_owner->Event_Paint(g); });
        m_owner->m_painting = false;
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        press(event, false);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        const bool held = event->buttons() & Qt::LeftButton;
        if (m_tracking && held) {
            m_dragGlobal = event->globalPosition().toPoint();
            raiseDrag(p);
        } else if (held) {
            // A press this control refused: the control that took it, behind
            // this one, follows the pointer.
            event->ignore();
        } else {
            guarded([&] { m_owner->Event_MouseMove(p.x(), p.y()); });
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !m_tracking) {
            event->ignore();
            return;
        }
        endTracking();
        const QPoint p = event->position().toPoint();
        guarded([&] { m_owner->Event_MouseUp(p.x(), p.y()); });
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        // The second press of a double click is a press too.
        press(event, true);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        // One notch of a standard wheel (120) is the desktop's number of
        // lines; finer deltas (touchpads) add up into whole steps. A turn the
        // other way drops what was left of the old direction.
        const QPoint delta = event->angleDelta() * QApplication::wheelScrollLines();
        const auto accumulate = [](int& remainder, int d) {
            if ((remainder > 0 && d < 0) || (remainder < 0 && d > 0))
                remainder = 0;
            remainder += d;
            const int steps = remainder / 120; // toward zero
            remainder -= steps * 120;
            return steps;
        };
        const int stepsX = accumulate(m_wheelRemainder.rx(), delta.x());
        const int stepsY = accumulate(m_wheelRemainder.ry(), delta.y());
        if (!stepsX && !stepsY) {
            event->accept();
            return;
        }
        bool handled = false;
        guarded([&] { handled = m_owner->Event_MouseWheel(p.x(), p.y(), -stepsX, -stepsY); });
        event->setAccepted(handled);
    }

    void enterEvent(QEnterEvent*) override
    {
        m_owner->m_mouseInside = true;
        guarded([&] { m_owner->Event_MouseEnter(); });
    }

    void leaveEvent(QEvent*) override
    {
        m_owner->m_mouseInside = false;
        guarded([&] { m_owner->Event_MouseExit(); });
    }

    void focusInEvent(QFocusEvent*) override { guarded([&] { m_owner->Event_GotFocus(); }); }
    void focusOutEvent(QFocusEvent*) override { guarded([&] { m_owner->Event_LostFocus(); }); }

private:
    // A press (or the second press of a double click). A press that the
    // control refuses goes on to the control behind it, so that the empty
    // parts of a bar act as the bar. A taken press reports a drag at once
    // and then repeatedly while the button is held, moving or not: a plain
    // click on a menu button opens its menu.
    void press(QMouseEvent* event, bool doubleClick)
    {
        const QPoint p = event->position().toPoint();
        if (Window* window = m_owner->window())
            window->activateForPress();
        const QPointer<CanvasPeer> self(this);
        bool takes = false;
        m_owner->m_pointerOnScreen = event->globalPosition().toPoint();
        guarded([&] { takes = m_owner->Event_MouseDown(p.x(), p.y()); });
        if (!self)
            return;
        if (doubleClick)
            guarded([&] { m_owner->Event_DoubleClick(p.x(), p.y()); });
        if (!self)
            return;
        if (!takes) {
            endTracking();
            event->ignore();
            return;
        }
        event->accept();
        m_tracking = true;
        m_dragGlobal = event->globalPosition().toPoint();
        m_dragRepeat.start();
        raiseDrag(p);
    }

    void repeatDrag()
    {
        // The release went elsewhere (to a pop-up menu opened by the press,
        // or to the window manager moving the window): the press is over.
        // So it is once a pop-up menu holds the pointer: the rest of the
        // press is the menu's, and a menu closed with Escape while the
        // button is down leaves its release to wherever the user lets go,
        // outside the program perhaps, where this peer never hears of it.
        if (!m_tracking || QApplication::activePopupWidget() ||
            !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            endTracking();
            return;
        }
        raiseDrag(mapFromGlobal(m_dragGlobal));
    }

    // One drag report at a time: a handler that runs a modal loop (a pop-up
    // menu) gets no nested reports.
    void raiseDrag(const QPoint& p)
    {
        if (m_inDrag)
            return;
        const QPointer<CanvasPeer> self(this);
        m_inDrag = true;
        m_owner->m_pointerOnScreen = m_dragGlobal;
        guarded([&] { m_owner->Event_MouseDrag(p.x(), p.y()); });
        if (self)
            m_inDrag = false;
    }

    void endTracking()
    {
        m_tracking = false;
        m_dragRepeat.stop();
    }

    Canvas* m_owner;
    bool m_tracking { false };
    bool m_inDrag { false };
    QPoint m_dragGlobal; // the pointer during a press, in screen coordinates
    QTimer m_dragRepeat;
    QPoint m_wheelRemainder; // in 1/120 of a step
};

QWidget* Canvas::createPeer(QWidget* parentPeer)
{
    return new CanvasPeer(this, parentPeer);
}

void Canvas::windowActivationChanged(bool active)
{
    if (active)
        guarded([&] { Event_Activate(); });
    else
        guarded([&] { Event_Deactivate(); });
}

void Canvas::setOpaque(bool opaque)
{
    if (opaque == m_opaque)
        return;
    m_opaque = opaque;
    if (QWidget* widget = peer())
        widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void Canvas::setAcceptFocus(bool accept)
{
    m_acceptFocus = accept;
    if (QWidget* widget = peer())
        widget->setFocusPolicy(accept ? Qt::ClickFocus : Qt::NoFocus);
}

void Canvas::repaintNow()
{
    if (!peer())
        return;
    // Asked for while painting, the repaint is deferred to the next paint
    // instead of painting recursively.
    if (m_painting)
        peer()->update();
    else
        peer()->repaint();
}

} // namespace platform
