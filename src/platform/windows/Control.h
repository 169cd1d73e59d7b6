#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include <vector>

class QEvent;
class QObject;
class QWidget;

namespace platform {

class Control;
class Window;

// What a placed control asks of the window it is on: the widget its peer
// goes into, the background colour a new peer takes, whether the window is
// active, and to let the control go. The window that places controls
// (Window) is their host: a control reaches it through this alone.
class ControlHost {
public:
    virtual QWidget* contentWidget() const = 0;
    virtual void shareBackgroundColor(QWidget* peer) const = 0;
    virtual bool isActive() const = 0;
    virtual void removeControl(Control* control) = 0;

protected:
    ~ControlHost() = default;
};

// A control of a window. It works detached (table cells are drawn, never
// placed): it keeps its own geometry in window coordinates, its flags, its
// parent and its four edge locks. Placed on a window it gets a QWidget peer,
// nested like its parent chain, whose geometry is kept relative to the
// parent's peer.
class Control {
public:
    explicit Control(QString name = {});
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Geometry in window coordinates (the content area's top-left is 0,0).
    int left() const { return m_left; }
    int top() const { return m_top; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setLeft(int left) { setBounds(left, m_top, m_width, m_height); }
    void setTop(int top) { setBounds(m_left, top, m_width, m_height); }
    // The control's size setters. A control that manages its own size
    // overrides both, so a resize through any pointer to it takes its road.
    virtual void setWidth(int width) { setBounds(m_left, m_top, width, m_height); }
    virtual void setHeight(int height) { setBounds(m_left, m_top, m_width, height); }
    // Moves and sizes the control as given; descendants move with it, and
    // those that follow their edge locks adapt to its new size. This is the
    // placement itself: a control that manages its own size is not asked
    // (layouts that place controls, the form and edge locks use it).
    void setBounds(int left, int top, int width, int height);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    // Enabled and visible up the whole parent chain.
    bool effectivelyEnabled() const;
    // Whether the control's window is the active window.
    bool active() const;
    // Whether the control looks inactive while its window is inactive.
    bool autoDeactivate = true;

    // The control's place in the keyboard focus order among the controls of
    // its parent (or of the window): lower first, creation order among
    // equals. The window applies it (Window::applyTabOrder).
    int tabIndex = 0;

    // Edge locks: a locked edge keeps its distance to the same edge of the
    // parent when the parent changes size.
    bool edgeLockLeft = true;
    bool edgeLockTop = true;
    bool edgeLockRight = false;
    bool edgeLockBottom = false;

    Control* parent() const { return m_parent; }
    Window* window() const { return m_window; }
    const std::vector<Control*>& children() const { return m_children; }
    // The page of the parent page panel this control sits on (-1: none).
    int panelIndex() const { return m_panelIndex; }

    QWidget* peer() const;
    // The control's rectangle on the screen (empty while it has no peer).
    QRect screenBounds() const;

    // Redraws the control soon: once the current event is done, changes
    // asked for one after the other are drawn together in one paint.
    virtual void invalidate(bool eraseBackground = true);
    virtual void refresh(bool eraseBackground = true);
    // Redraws one area of the control soon (its own coordinates), like
    // refresh: the rest of it stays as it was drawn.
    void refreshArea(int x, int y, int width, int height);
    // Redraws the control at once, before the program goes on: for a state
    // that must show while the event loop is busy (a progress).
    virtual void repaintNow();
    // Gives the control the keyboard focus (when it is placed).
    void setFocus();

    // The control's open event, raised once by its window after the window's
    // controls are created.
    virtual void Event_Open() {}

    // Whether the control follows its edge locks when its parent changes
    // size. Custom controls manage their size themselves and answer false.
    virtual bool followsEdgeLocks() const { return true; }
    // The parent changed size by (dw, dh): apply the edge locks.
    void applyEdgeLocks(int dw, int dh);

protected:
    // Creates the Qt widget that shows this control, as a child of parentPeer.
    virtual QWidget* createPeer(QWidget* parentPeer);
    // Copies the control's state (text, value, ...) into a fresh peer.
    virtual void syncPeer() {}
    // The peer's geometry relative to its parent's peer.
    void updatePeerGeometry();
    // Called after the control's size changed.
    virtual void sizeChanged() {}
    // The control's window became active or inactive (every control of the
    // window hears it, shown or not).
    virtual void windowActivationChanged(bool active) { (void)active; }

private:
    friend class Window;
    // Placed on the window, which is its host.
    void attach(Window* window, ControlHost* host, Control* parent, int panelIndex);
    void detach();
    void createPeerTree();
    void moveBy(int dx, int dy);

    QString m_name;
    int m_left { 0 };
    int m_top { 0 };
    int m_width { 100 };
    int m_height { 100 };
    bool m_enabled { true };
    bool m_visible { true };
    Control* m_parent { nullptr };
    Window* m_window { nullptr };
    ControlHost* m_host { nullptr };
    int m_panelIndex { -1 };
    std::vector<Control*> m_children;
    QPointer<QObject> m_peer; // the QWidget peer, held weakly (Qt may delete it)

public:
    // The widget into which children of this control are placed (a page of a
    // page panel answers its page widget).
    virtual QWidget* childContainer(int panelIndex) const;
};

// A peer that draws nothing from its palette (a canvas, a bare container) is
// marked so: it takes no part in the window's background colour (see
// Window::setBackgroundColor), and the window's activation does not repaint
// it as a whole; what shows through it is its parent's to repaint.
void markDrawsNothingFromPalette(QWidget* peer);
bool drawsNothingFromPalette(const QWidget* widget);
// Tells the widget's visible children of the window's activation or
// deactivation (the event), as Qt does.
void forwardActivation(QObject* widget, QEvent* event);

} // namespace platform
