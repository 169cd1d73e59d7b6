/*
 * Keeps a tree of controls with their own geometry and flags, and mirrors it in Qt widgets once a
 * control is attached to a window. Attaching records window, host and parent, then builds peers
 * from the parent down; detaching takes them away, children first. The setters for geometry,
 * enabling and visibility change the fields first and then the peer, if there is one, so they work
 * on detached controls too. The fields hold window coordinates, which updatePeerGeometry turns
 * into the parent-relative ones Qt needs.
 */
#include "platform/windows/Control.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace platform {

Control::Control(QString name)
    : m_name(std::move(name))
{
}

Control::~Control()
{
    detach();
}

void Control::detach()
{
    // The children are detached, not deleted. Clearing a child's parent first keeps it from
    // erasing itself from m_children.
    for (Control* child : std::vector<Control*>(m_children)) {
        child->m_parent = nullptr;
        child->detach();
    }
    m_children.clear();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    }
    if (m_host) {
        ControlHost* host = m_host;
        // Cleared before the host is told, so that a detach reached again from that call finds no
        // host to tell.
        m_window = nullptr;
        m_host = nullptr;
        host->removeControl(this);
    }
    // The weak pointer is null if Qt has deleted the widget already, and deleting null does
    // nothing.
    delete peer();
}

void Control::attach(Window* window, ControlHost* host, Control* parent, int panelIndex)
{
    m_window = window;
    m_host = host;
    m_parent = parent;
    m_panelIndex = panelIndex;
    if (parent)
        parent->m_children.push_back(this);
    // Comes last: the choice of container needs the host, the parent and the panel index.
    createPeerTree();
}

void Control::createPeerTree()
{
    // A control that has a peer is left as it is. One whose parent has no container yet gets its
    // peer later, from the loop at the end of the parent's own call.
    if (!m_host || m_peer)
        return;
    QWidget* container = m_parent ? m_parent->childContainer(m_panelIndex) : m_host->contentWidget();
    if (!container)
        return;
    QWidget* widget = createPeer(container);
    m_peer = widget;
    if (!widget)
        return;
    widget->setObjectName(m_name);
    m_host->shareBackgroundColor(widget);
    updatePeerGeometry();
    widget->setEnabled(m_enabled);
    syncPeer();
    // Qt keeps a widget hidden when it is created under a parent already shown, so it is shown
    // explicitly, after its geometry and state are set.
    widget->setVisible(m_visible);
    for (Control* child : m_children)
        child->createPeerTree();
}

QWidget* Control::peer() const
{
    // The cast holds because createPeerTree alone fills m_peer, with a QWidget.
    return static_cast<QWidget*>(m_peer.data());
}

QRect Control::screenBounds() const
{
    QWidget* widget = peer();
    if (!widget)
        return {};
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

namespace {

// Keeps a widget that draws nothing from its palette from repainting itself
// whole when the window is activated or deactivated (Qt repaints every widget
// whose palette differs between the active and the inactive look): its
// children still hear of the activation.
class PaletteIndependence : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate)
            return false;
        // Returning true keeps the event from the widget itself, and with it Qt's own passing on
        // to the children, so that is done here.
        forwardActivation(watched, event);
        return true;
    }
};

constexpr const char* kDrawsNothingFromPalette = "drawsNothingFromPalette";

} // namespace

void forwardActivation(QObject* widget, QEvent* event)
{
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner && inner->isVisible() && !inner->isWindow())
            QCoreApplication::sendEvent(inner, event);
    }
}

void markDrawsNothingFromPalette(QWidget* peer)
{
    peer->setProperty(kDrawsNothingFromPalette, true);
    // The filter is the peer's child and is deleted with it.
    peer->installEventFilter(new PaletteIndependence(peer));
}

bool drawsNothingFromPalette(const QWidget* widget)
{
    return widget->property(kDrawsNothingFromPalette).toBool();
}

QWidget* Control::createPeer(QWidget* parentPeer)
{
    auto* peer = new QWidget(parentPeer);
    markDrawsNothingFromPalette(peer);
    return peer;
}

QWidget* Control::childContainer(int) const
{
    return peer();
}

void Control::updatePeerGeometry()
{
    QWidget* widget = peer();
    if (!widget)
        return;
    const int parentLeft = m_parent ? m_parent->m_left : 0;
    const int parentTop = m_parent ? m_parent->m_top : 0;
    // A control at left 120 in a parent at left 100 is placed at 20. A negative size is kept in
    // the fields but shown as 0.
    widget->setGeometry(m_left - parentLeft, m_top - parentTop, std::max(0, m_width), std::max(0, m_height));
}

void Control::setBounds(int left, int top, int width, int height)
{
    const int dx = left - m_left;
    const int dy = top - m_top;
    const int dw = width - m_width;
    const int dh = height - m_height;
    if (!dx && !dy && !dw && !dh)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    updatePeerGeometry();
    // Children hold window coordinates, so they have to be shifted along with the parent. The
    // shift comes before the edge locks, which start from the moved position.
    for (Control* child : m_children) {
        if (dx || dy)
            child->moveBy(dx, dy);
        if (dw || dh)
            child->applyEdgeLocks(dw, dh);
    }
    // Called once the children have adapted, and not for a mere move.
    if (dw || dh)
        sizeChanged();
}

void Control::moveBy(int dx, int dy)
{
    m_left += dx;
    m_top += dy;
    updatePeerGeometry();
    for (Control* child : m_children)
        child->moveBy(dx, dy);
}

void Control::applyEdgeLocks(int dw, int dh)
{
    if (!followsEdgeLocks())
        return;
    // If the parent grows 50 wider, a control at left 10 with width 80 becomes 130 wide when
    // locked left and right, moves to left 60 when locked right only, and otherwise stays.
    // setBounds then passes the change on to its own children.
    int left = m_left;
    int top = m_top;
    int width = m_width;
    int height = m_height;
    if (edgeLockLeft && edgeLockRight)
        width += dw;
    else if (edgeLockRight)
        left += dw;
    if (edgeLockTop && edgeLockBottom)
        height += dh;
    else if (edgeLockBottom)
        top += dh;
    setBounds(left, top, width, height);
}

void Control::setEnabled(bool enabled)
{
    // Without a peer only the flag is kept; createPeerTree applies it later.
    m_enabled = enabled;
    if (QWidget* widget = peer())
        widget->setEnabled(enabled);
}

void Control::setVisible(bool visible)
{
    m_visible = visible;
    if (QWidget* widget = peer())
        widget->setVisible(visible);
}

bool Control::effectivelyEnabled() const
{
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_enabled)
            return false;
    }
    return true;
}

bool Control::active() const
{
    // A detached control has no host and counts as inactive.
    return m_host && m_host->isActive();
}

void Control::invalidate(bool)
{
    if (QWidget* widget = peer())
        widget->update();
}

void Control::setFocus()
{
    if (QWidget* widget = peer())
        widget->setFocus(Qt::OtherFocusReason);
}

void Control::refresh(bool)
{
    if (QWidget* widget = peer())
        widget->update();
}

void Control::refreshArea(int x, int y, int width, int height)
{
    if (QWidget* widget = peer())
        widget->update(x, y, width, height);
}

void Control::repaintNow()
{
    if (QWidget* widget = peer())
        widget->repaint();
}

} // namespace platform
