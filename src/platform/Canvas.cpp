/*
 * Connects an owner-drawn control to Qt: a private widget turns Qt's paint, mouse, wheel, focus
 * and activation events into calls of the Canvas handlers, with positions in the widget's own
 * coordinates. Each handler runs through guarded(), so the code after a handler that throws still
 * runs. The widget keeps the drag state and the wheel remainder; the painting flag lives in the
 * Canvas, where refresh() reads it to choose between a queued and an immediate repaint.
 */
#include "platform/Canvas.h"

#include "platform/Application.h"
#include "platform/Graphics.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

namespace platform {

class CanvasPeer : public QWidget {
public:
    CanvasPeer(Canvas* owner, QWidget* parent)
        : QWidget(parent)
        , m_owner(owner)
    {
        // Without tracking, Qt sends moves only while a button is held, and Event_MouseMove would
        // miss a hovering mouse.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PainterGraphics g(&painter, width(), height());
        // guarded() lets no exception out, so the flag is cleared even when the handler fails.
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
        const QPoint p = event->position().toPoint();
        // Stays false when the handler throws, so a failed press starts no drag.
        bool takes = false;
        guarded([&] { takes = m_owner->Event_MouseDown(p.x(), p.y()); });
        m_tracking = takes;
        event->setAccepted(true);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        if (m_tracking && (event->buttons() & Qt::LeftButton))
            guarded([&] { m_owner->Event_MouseDrag(p.x(), p.y()); });
        else
            guarded([&] { m_owner->Event_MouseMove(p.x(), p.y()); });
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !m_tracking)
            return;
        // Cleared before the handler runs, so a move delivered during it no longer counts as a
        // drag.
        m_tracking = false;
        const QPoint p = event->position().toPoint();
        guarded([&] { m_owner->Event_MouseUp(p.x(), p.y()); });
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint p = event->position().toPoint();
        // The second press of a double click is a press too.
        bool takes = false;
        guarded([&] { takes = m_owner->Event_MouseDown(p.x(), p.y()); });
        m_tracking = takes;
        // Follows the press and precedes the release, which arrives as Event_MouseUp only if the
        // press was taken.
        guarded([&] { m_owner->Event_DoubleClick(p.x(), p.y()); });
    }

    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        // A trackpad sends many small deltas: they add up to whole lines.
        m_wheelRemainder += event->angleDelta();
        // Three deltas of 50 add up to 150: one step, with 30 kept for the next event. Likewise
        // -150 gives -1 and keeps -30.
        const QPoint steps(m_wheelRemainder.x() / 120, m_wheelRemainder.y() / 120); // toward zero
        m_wheelRemainder -= steps * 120;
        // Less than a step is accepted without calling the handler, so that it does not pass on to
        // the parent widget.
        if (steps.isNull()) {
            event->accept();
            return;
        }
        bool handled = false;
        // Qt counts a turn away from the user as positive; the changed sign makes a turn towards
        // the user positive lines.
        guarded([&] { handled = m_owner->Event_MouseWheel(p.x(), p.y(), -steps.x(), -steps.y()); });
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

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange) {
            if (isActiveWindow())
                guarded([&] { m_owner->Event_Activate(); });
            else
                guarded([&] { m_owner->Event_Deactivate(); });
        }
    }

private:
    Canvas* m_owner;
    bool m_tracking { false };
    QPoint m_wheelRemainder;
};

QWidget* Canvas::createPeer(QWidget* parentPeer)
{
    return new CanvasPeer(this, parentPeer);
}

void Canvas::invalidate(bool)
{
    if (peer())
        peer()->update();
}

void Canvas::refresh(bool)
{
    if (!peer())
        return;
    // A refresh asked for while painting is deferred to the next paint
    // instead of painting recursively.
    if (m_painting)
        peer()->update();
    else
        peer()->repaint();
}

} // namespace platform
