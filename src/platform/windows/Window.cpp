#include "platform/windows/Window.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/LiveResize.h"
#include "platform/graphics/PaintingInBands.h"
#include "platform/graphics/Styles.h"
#include "platform/system/Environment.h"
#include "platform/system/Timer.h"
#include "platform/system/UnhandledExceptions.h"
#include "platform/text/UntrustedText.h"
#include "platform/windows/Control.h"
#include "platform/windows/Menu.h"
#include "platform/windows/Screens.h"
#include "platform/windows/WaylandCompositor.h"
#include "platform/windows/WindowManagerFrame.h"
#include "platform/windows/WindowManagerState.h"
#include "platform/windows/WindowSystemLeftovers.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace platform {

namespace {
// A user's drag of the window's size raises "resized" this long after its last change.
constexpr int kResizedDelayMs = 150;
// How long a press that activated the window waits for the windowing system
// to confirm the activation.
constexpr int kPressActivationCheckMs = 1000;
// How much larger, each way, than the window its buffer is made (see
// WindowPeer::keepRoomToGrow): the area is then about 1.8 times the
// window's, below the double at which the buffer would be made anew.
constexpr double kBufferRoom = 1.35;

QKeySequence toKeySequence(QString shortcut)
{
    shortcut.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return QKeySequence(shortcut);
}

const std::map<QString, const char*>& editSlots()
{
    static const std::map<QString, const char*> names = {
        {QStringLiteral("EditUndo"), "undo"},   {QStringLiteral("EditCut"), "cut"},
        {QStringLiteral("EditCopy"), "copy"},   {QStringLiteral("EditPaste"), "paste"},
        {QStringLiteral("EditSelectAll"), "selectAll"},
    };
    return names;
}

bool isEditCommand(const QString& itemName)
{
    return itemName == QLatin1String("EditClear") || editSlots().count(itemName);
}

// Whether the widget is a menu bar or a menu: it holds the keyboard focus
// while the keyboard goes through the menus (after Alt), and gives it back
// once they are left.
bool isMenu(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

// The widget that had the keyboard focus when the menus took it.
QPointer<QWidget>& focusBeforeMenus()
{
    static QPointer<QWidget> widget;
    return widget;
}

// The editing commands answer the focused text control.
bool runEditCommand(const QString& itemName)
{
    QWidget* focus = editingFocusWidget();
    if (!focus)
        return false;
    // Clear removes the selected text; with none, nothing (a line edit's
    // del() would take the character after the caret).
    if (itemName == QLatin1String("EditClear")) {
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            if (line->hasSelectedText())
                line->del();
            return true;
        }
        if (auto* text = qobject_cast<QTextEdit*>(focus)) {
            text->textCursor().removeSelectedText();
            return true;
        }
        if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
            plain->textCursor().removeSelectedText();
            return true;
        }
        return false;
    }
    auto it = editSlots().find(itemName);
    if (it == editSlots().end())
        return false;
    return QMetaObject::invokeMethod(focus, it->second);
}

// Whether the windowing system shows the window. On X11 the server is asked
// for the window's map state; elsewhere the toolkit's flag is all there is.
bool mappedOnScreen(QWidget* peer)
{
    if (!peer->isVisible())
        return false;
    xcb_connection_t* connection = x11Connection();
    if (!connection || !peer->windowHandle())
        return true;
    const xcb_get_window_attributes_cookie_t cookie =
        xcb_get_window_attributes(connection, static_cast<xcb_window_t>(peer->winId()));
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection, cookie, nullptr);
    if (!reply)
        return true;
    const bool viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

void mapAgain(QWidget* peer)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    xcb_map_window(connection, static_cast<xcb_window_t>(peer->winId()));
    xcb_flush(connection);
}

std::function<void()>& quitRequestHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The windowing system draws the same frame around the program's windows;
// a window not shown yet has no frame of its own to ask about.
QMargins& lastFrameSeen()
{
    static QMargins frame;
    return frame;
}

// Escape in a menu of the menu bar that was opened with the pointer closes
// it as a click beside it does: the keys go back to where they went before
// it opened. Qt would take them into the menu bar (its keyboard mode, as
// after Alt), where the caret is gone and typing reaches nothing until a
// second Escape. A menu reached from the keyboard, with the menu bar holding
// the focus, goes back to the bar as Qt takes it.
class MenuEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            qobject_cast<QMenuBar*>(QApplication::focusWidget()))
            return QObject::eventFilter(watched, event);
        menu->hide();
        return true;
    }
};

// Tells the window when the windowing system has put its peer on the screen.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QObject* parent, std::function<void()> onExpose)
        : QObject(parent)
        , m_onExpose(std::move(onExpose))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            guarded(m_onExpose);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onExpose;
};
} // namespace

void setQuitRequestHandler(std::function<void()> handler)
{
    quitRequestHandler() = std::move(handler);
}

void hideAllWindows()
{
    if (!qApp)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->hide();
    }
    // Sent now: nothing may run the event loop before the process ends.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        xcb_flush(x11->connection());
    sendWaylandRequests();
}

// The Qt side of a Window: a main window (for its menu bar) whose central
// widget is the content area.
class WindowPeer : public QMainWindow {
public:
    explicit WindowPeer(Window* owner)
        : m_owner(owner)
    {
    }

    void detachOwner() { m_owner = nullptr; }
    std::map<QString, QAction*> actions;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMainWindow::showEvent(event);
        keepRoomToGrow();
        if (QWindow* window = windowHandle(); window && window != m_watchedWindow) {
            window->installEventFilter(this);
            m_watchedWindow = window;
        }
    }

    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (m_owner && eventType == QByteArrayLiteral("xcb_generic_event_t"))
            propertyChanged(static_cast<const xcb_generic_event_t*>(message));
        return QMainWindow::nativeEvent(eventType, message, result);
    }

    void setVisible(bool visible) override
    {
        if (!visible && m_owner && isVisible())
            guarded([&] { m_owner->peerLeavingTheScreen(); });
        QMainWindow::setVisible(visible);
    }

    void moveEvent(QMoveEvent* event) override
    {
        QMainWindow::moveEvent(event);
        if (m_owner)
            guarded([&] { m_owner->peerGeometryOrStateChanged(); });
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QMainWindow::resizeEvent(event);
        if (m_owner)
            guarded([&] { m_owner->peerGeometryOrStateChanged(); });
        keepRoomToGrow();
        // Qt under X follows a size that shrinks with an exposure of the
        // whole window (the server sends none), in the same batch of
        // window-system events as the resize, before anything posted now;
        // handled, it sends the whole window to the server a second time.
        // The resize has just drawn all of it and sent it: during a live
        // resize, where the copy would double the server's work at every
        // step, an exposure in that batch is dropped. Later ones (another
        // window moved away) are handled.
        if (m_owner && m_owner->m_liveResizing && !m_exposureAfterResize) {
            m_exposureAfterResize = true;
            QMetaObject::invokeMethod(this, [this] { m_exposureAfterResize = false; }, Qt::QueuedConnection);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watchedWindow && event->type() == QEvent::Expose && m_exposureAfterResize) {
            m_exposureAfterResize = false;
            if (m_watchedWindow->isExposed() && m_owner && m_owner->m_liveResizing)
                return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        const bool activation =
            event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
        // The main window's own background is all covered by its menu bar
        // and its content: at an activation it is not repainted whole (with
        // everything on it), and its children hear of it as Qt tells them.
        if (activation)
            forwardActivation(this, event);
        const bool result = activation || QMainWindow::event(event);
        if (m_owner && activation) {
            const bool active = event->type() == QEvent::WindowActivate;
            guarded([&] { m_owner->peerActivationChanged(active); });
        }
        if (m_owner && event->type() == QEvent::WindowStateChange) {
            guarded([&] { m_owner->peerGeometryOrStateChanged(); });
            constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;
            const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if ((old & kSized) != (windowState() & kSized))
                guarded([&] { m_owner->peerSizeStateChanged(); });
        }
        return result;
    }

    void closeEvent(QCloseEvent* event) override
    {
        bool accept = true;
        if (m_owner)
            guarded([&] { accept = m_owner->peerCloseRequested(); });
        if (accept)
            event->accept();
        else
            event->ignore();
    }

private:
    // The X window manager's changes to the window's properties that Qt does
    // not pass on: a maximise on one axis (Qt tells one on both axes alone),
    // and the frame it draws around the window (which Qt reads anew when
    // next asked, once it has handled this event).
    void propertyChanged(const xcb_generic_event_t* event)
    {
        const WindowManagerProperty property = changedWindowManagerProperty(event, windowHandle());
        if (property != WindowManagerProperty::None)
            guarded([&] { m_owner->peerWindowManagerPropertyChanged(property); });
    }

    // Under X the window's pixels are kept in a shared-memory segment the
    // server reads. Qt keeps the segment while the window's image fits in
    // it and takes more than half of it, and makes a new one otherwise; the
    // paint after that touches each of the new segment's pages for the
    // first time, which costs as much as all the drawing (70-110 ms at a
    // double-resolution 1280x900 on a virtual machine), at every step of a
    // window dragged larger. So the buffer is first asked for at a larger
    // size, which makes the segment, and then for the window's own, which
    // keeps it: the window grows within it, and the paints touch only the
    // pages newly covered. Pages never painted take no memory.
    void keepRoomToGrow()
    {
        QBackingStore* store = backingStore();
        if (!store || !isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        const double ratio = devicePixelRatio();
        const auto bytes = [ratio](QSize size) {
            return std::int64_t(std::ceil(size.width() * ratio)) * std::int64_t(std::ceil(size.height() * ratio)) * 4;
        };
        const std::int64_t needed = bytes(size());
        if (needed <= m_bufferBytes && needed * 2 > m_bufferBytes)
            return;
        const QSize room(int(std::ceil(width() * kBufferRoom)), int(std::ceil(height() * kBufferRoom)));
        store->resize(room);
        m_bufferBytes = bytes(room);
    }

    Window* m_owner;
    std::int64_t m_bufferBytes = 0;
    QPointer<QWindow> m_watchedWindow;
    bool m_exposureAfterResize = false;
};

namespace {

// The part of the widget where its own background shows: its area less the
// opaque widgets within it (as far as their ancestors show them).
QRegion backgroundShowing(QWidget* widget)
{
    QRegion showing(widget->rect());
    const std::function<void(QWidget*, const QRect&)> subtract = [&](QWidget* parent, const QRect& clip) {
        for (QObject* child : parent->children()) {
            auto* inner = qobject_cast<QWidget*>(child);
            if (!inner || inner->isWindow() || !inner->isVisible())
                continue;
            const QRect area = QRect(inner->mapTo(widget, QPoint(0, 0)), inner->size()) & clip;
            if (area.isEmpty())
                continue;
            if (inner->testAttribute(Qt::WA_OpaquePaintEvent))
                showing -= area;
            else
                subtract(inner, area);
        }
    };
    subtract(widget, widget->rect());
    return showing;
}

class ContentWidget : public QWidget {
public:
    explicit ContentWidget(std::function<void(int, int, int, int)> onResize)
        : m_onResize(std::move(onResize))
    {
    }

    QString firstPaintReport;

    // The background colour: filled where it shows (see backgroundShowing).
    void setBackground(const QColor& color)
    {
        if (m_background == color)
            return;
        m_background = color;
        if (m_backgroundHeld)
            m_backgroundChanged = true;
        else
            update(backgroundShowing(this));
    }

    // While held, a new background colour is repainted only at the release,
    // after the controls over it have asked for their own repaints. Qt paints
    // an opaque widget that asks first on its own, its translucent children
    // with it, and then the areas the translucent children asked for as a
    // whole, the same children again: the other way round, everything is
    // painted once.
    void holdBackground() { m_backgroundHeld = true; }
    void releaseBackground()
    {
        m_backgroundHeld = false;
        if (std::exchange(m_backgroundChanged, false))
            update(backgroundShowing(this));
    }

protected:
    bool event(QEvent* event) override
    {
        // Its background looks the same active or not: the window's
        // activation does not repaint it whole (with everything on it).
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
            forwardActivation(this, event);
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        // Only where the background shows: the controls over the rest are
        // opaque and draw all of their area.
        QPainter painter(this);
        const QColor color = m_background.isValid() ? m_background : palette().color(QPalette::Window);
        for (const QRect& area : event->region() & backgroundShowing(this))
            fillInBands(painter, area, color);
        painter.end();
        if (!firstPaintReport.isEmpty()) {
            // Reported once the whole window is drawn: the children paint
            // after this widget, before the event loop takes the next event.
            QMetaObject::invokeMethod(
                this, [line = firstPaintReport] { printDiagnostic(line); }, Qt::QueuedConnection);
            firstPaintReport.clear();
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const QSize old = event->oldSize().isValid() ? event->oldSize() : event->size();
        guarded([&] { m_onResize(old.width(), old.height(), event->size().width(), event->size().height()); });
    }

private:
    std::function<void(int, int, int, int)> m_onResize;
    QColor m_background;
    bool m_backgroundHeld = false;
    bool m_backgroundChanged = false;
};

// Holds the content of a window smaller than its minimum, which scrolls in
// it. The window's activation goes to the content and the scroll bars as it
// goes to the content without it: nothing is repainted whole for it.
class ContentScroller : public QScrollArea {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
            for (QWidget* inner : {widget(), static_cast<QWidget*>(verticalScrollBar()),
                                   static_cast<QWidget*>(horizontalScrollBar())}) {
                if (inner && inner->isVisible())
                    QCoreApplication::sendEvent(inner, event);
            }
            return true;
        }
        return QScrollArea::event(event);
    }
};
} // namespace

Window::Window()
    : m_resizedTimer(std::make_unique<Timer>())
{
    // Its title, its menus and dialogs leave nothing behind.
    watchWindowSystemLeftovers();
    m_peer = new WindowPeer(this);
    m_peer->setAttribute(Qt::WA_DeleteOnClose, false);
    m_windowManagerState = std::make_unique<WindowManagerState>(
        m_peer, WindowManagerState::Looks {[this] { return isShownOnScreen(); },
                                           [this] {
                                               m_refitAwaited = false;
                                               followItsFrameInAState();
                                           },
                                           [this](bool restored) { windowManagerIsThrough(restored); }});
    m_content = new ContentWidget([this](int, int, int nw, int nh) { contentResized(nw, nh, false); });
    // It fills its background itself, in the colour it is given.
    m_content->setAttribute(Qt::WA_OpaquePaintEvent);
    m_content->setStyle(stillContentStyle());
    m_peer->setCentralWidget(m_content);
    m_resizedTimer->setPeriod(kResizedDelayMs);
    m_resizedTimer->action = [this] {
        endLiveResizing();
        Event_Resized();
    };
    // The Edit menu follows the focus, also for its shortcuts.
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, m_peer, [this](QWidget* old, QWidget* now) {
        if (isMenu(now) && !isMenu(old))
            focusBeforeMenus() = old;
        guarded([this] { updateEditItems(); });
    });
}

Window::~Window()
{
    QObject::disconnect(m_focusConnection);
    m_resizedTimer->setMode(Timer::Off);
    endLiveResizing();
    for (Control* control : std::vector<Control*>(m_controls)) {
        control->m_window = nullptr;
        control->m_host = nullptr;
        control->m_parent = nullptr;
    }
    m_controls.clear();
    m_peer->detachOwner();
    delete m_peer;
}

QWidget* Window::peer() const { return m_peer; }
QWidget* Window::contentWidget() const { return m_content; }

// The height the menu bar takes from the window, measured once when the menu
// bar is made: geometry is read often and measuring the bar's texts is not cheap.
int Window::menuBarHeight() const
{
    return m_menuBarHeight;
}

void Window::measureMenuBar()
{
    QWidget* bar = m_peer->menuWidget();
    m_menuBarHeight = 0;
    if (!bar || !m_menuBar)
        return;
    if (auto* menuBar = qobject_cast<QMenuBar*>(bar); menuBar && menuBar->isNativeMenuBar())
        return;
    m_menuBarHeight = bar->sizeHint().height();
}

int Window::left() const { return m_peer->geometry().x(); }
int Window::top() const { return m_peer->geometry().y() + menuBarHeight(); }
int Window::width() const { return contentSizeFor(viewWidth(), viewHeight()).width(); }
int Window::height() const { return contentSizeFor(viewWidth(), viewHeight()).height(); }
QRect Window::normalBounds() const
{
    return boundsWithoutMenuBar(m_windowManagerState->normalGeometry());
}

QRect Window::normalBoundsAsSeen() const
{
    return boundsWithoutMenuBar(m_windowManagerState->normalGeometryAsSeen());
}

QRect Window::boundsWithoutMenuBar(const QRect& normal) const
{
    if (!normal.isValid())
        return QRect(left(), top(), viewWidth(), viewHeight());
    const int bar = menuBarHeight();
    return QRect(normal.x(), normal.y() + bar, normal.width(), normal.height() - bar);
}

int Window::viewWidth() const { return m_peer->geometry().width(); }
int Window::viewHeight() const { return m_peer->geometry().height() - menuBarHeight(); }

// A window whose content scrolls keeps the size in view as it moves.
void Window::setLeft(int left) { setBounds(left, top(), viewWidth(), viewHeight()); }
void Window::setTop(int top) { setBounds(left(), top, viewWidth(), viewHeight()); }
void Window::setWidth(int width) { setBounds(left(), top(), width, viewHeight()); }
void Window::setHeight(int height) { setBounds(left(), top(), viewWidth(), height); }

void Window::setBounds(int left, int top, int width, int height)
{
    // A place and size given now are final, whatever frame the window has.
    m_placeAwaitingFrame.reset();
    // Within the bounds; when the minimum is above the maximum, the maximum
    // wins. On a screen short of room for the minimum, the least size in
    // view is what it holds.
    const int minWidth = m_leastView.isValid() ? m_leastView.width() : m_minWidth;
    const int minHeight = m_leastView.isValid() ? m_leastView.height() : m_minHeight;
    width = std::min(std::max(width, std::max(1, minWidth)), std::max(1, m_maxWidth));
    height = std::min(std::max(height, std::max(1, minHeight)), std::max(1, m_maxHeight));
    applyFrameGeometry(left, top, width, height);
}

QSize Window::contentSizeFor(int viewWidth, int viewHeight) const
{
    if (!m_scroller)
        return QSize(viewWidth, viewHeight);
    // As the scroller lays it out: a scroll bar where the content does not
    // fit, which may take the room that makes the other one needed.
    const QSize least = m_content->minimumSize();
    const int barWidth = m_scroller->verticalScrollBar()->sizeHint().width();
    const int barHeight = m_scroller->horizontalScrollBar()->sizeHint().height();
    bool across = viewWidth < least.width();
    bool down = viewHeight < least.height();
    if (down && !across)
        across = viewWidth - barWidth < least.width();
    if (across && !down)
        down = viewHeight - barHeight < least.height();
    return QSize(std::max(viewWidth - (down ? barWidth : 0), least.width()),
                 std::max(viewHeight - (across ? barHeight : 0), least.height()));
}

void Window::setBoundsWithinScreen(int left, int top, int width, int height)
{
    askFrameBeforeMapping();
    const QMargins frame = frameMargins();
    const QRect placed = placeWithinScreen(left, top, width, height, frame);
    setBounds(placed.x(), placed.y(), placed.width(), placed.height());
    m_frameAssumed = frame;
    if (!isShownOnScreen() || frame.isNull())
        m_placeAwaitingFrame = PlaceAsked {left, top, width, height};
}

QRect Window::placeWithinScreen(int left, int top, int width, int height, const QMargins& frame)
{
    const int64_t bar = menuBarHeight();
    const auto toInt = [](int64_t value) {
        return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    const QRect area = availableGeometryAt(
        QPoint(toInt(int64_t(left) + width / 2), toInt(int64_t(top) - bar + (int64_t(height) + bar) / 2)));
    fitToScreenArea(area, frame);
    // Within the screen, frame included, then within the window's own
    // limits, which win; where the screen cannot hold the minimum, the
    // content scrolls in a window the screen holds.
    const auto size = [](int64_t value, int64_t available, int minimum, int maximum) {
        value = std::min(value, available);
        value = std::max<int64_t>(value, std::max(1, minimum));
        return static_cast<int>(std::min<int64_t>(value, std::max(1, maximum)));
    };
    const int minWidth = m_leastView.isValid() ? m_leastView.width() : m_minWidth;
    const int minHeight = m_leastView.isValid() ? m_leastView.height() : m_minHeight;
    const int w = size(width, int64_t(area.width()) - frame.left() - frame.right(), minWidth, m_maxWidth);
    const int h = size(height, int64_t(area.height()) - bar - frame.top() - frame.bottom(), minHeight, m_maxHeight);
    const int64_t lowestLeft = int64_t(area.left()) + frame.left();
    const int64_t lowestTop = int64_t(area.top()) + frame.top() + bar;
    const int64_t highestLeft = int64_t(area.left()) + area.width() - frame.right() - w;
    const int64_t highestTop = int64_t(area.top()) + area.height() - frame.bottom() - h;
    const int l = toInt(std::clamp<int64_t>(left, lowestLeft, std::max(lowestLeft, highestLeft)));
    const int t = toInt(std::clamp<int64_t>(top, lowestTop, std::max(lowestTop, highestTop)));
    return QRect(l, t, w, h);
}

void Window::askFrameBeforeMapping()
{
    // Once the window is mapped, the window manager tells its frame itself;
    // before, it is asked once. Elsewhere than on X11 the frame is the
    // window's own (Wayland), or none (offscreen).
    if (m_frameAsked || m_peer->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_frameAsked = true;
    m_frameBeforeMapping = frameBeforeMapping(m_peer);
}

void Window::fitToScreenArea(const QRect& area, const QMargins& frame)
{
    const QSize room(std::max(1, area.width() - frame.left() - frame.right()),
                     std::max(1, area.height() - frame.top() - frame.bottom() - menuBarHeight()));
    if (room == m_screenRoom)
        return;
    m_screenRoom = room;
    applySizeConstraints();
}

// The window placed on a screen keeps to the room of the screen it is on:
// moved to another screen, or its screen's area changed, its limits follow,
// and a window larger than the screen's room is brought within it.
void Window::followScreen()
{
    QWindow* handle = m_peer->windowHandle();
    if (!handle || m_screenConnection)
        return;
    // The limits follow at once; a window larger than the new room is
    // brought within it once the change that moved it is through (a size
    // given while the windowing system still delivers it would be
    // overtaken). A window the window manager has maximised or made full
    // screen has the size it gives: on two monitors that one may tell as a
    // single screen, a maximised window is wider than the monitor Qt places
    // it on.
    const auto refit = [this] {
        QMetaObject::invokeMethod(
            m_peer,
            [this] {
                guarded([this] {
                    QWindow* window = m_peer->windowHandle();
                    if (!m_screenRoom.isValid() || !window || !window->screen())
                        return;
                    fitToScreenArea(window->screen()->availableGeometry(), frameMargins());
                    if (viewWidth() > m_screenRoom.width() || viewHeight() > m_screenRoom.height()) {
                        m_refitAwaited = true;
                        m_windowManagerState->lookAgainSoon();
                    }
                });
            },
            Qt::QueuedConnection);
    };
    const auto watchArea = [this, refit](QScreen* screen) {
        QObject::disconnect(m_screenAreaConnection);
        if (screen)
            m_screenAreaConnection = QObject::connect(screen, &QScreen::availableGeometryChanged, m_peer, refit);
    };
    watchArea(handle->screen());
    m_screenConnection = QObject::connect(handle, &QWindow::screenChanged, m_peer, [watchArea, refit](QScreen* screen) {
        watchArea(screen);
        refit();
    });
}

void Window::ensureContentScroller()
{
    if (m_scroller)
        return;
    auto* scroller = new ContentScroller;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    m_peer->takeCentralWidget();
    scroller->setWidget(m_content);
    // The content fills its background itself (see ContentWidget).
    m_content->setAutoFillBackground(false);
    m_peer->setCentralWidget(scroller);
    m_scroller = scroller;
}

QMargins Window::frameMargins() const
{
    if (!isShownOnScreen())
        return m_frameBeforeMapping.value_or(lastFrameSeen());
    const QMargins own = m_peer->windowHandle()->frameMargins();
    if (!own.isNull())
        lastFrameSeen() = own;
    return own;
}

void Window::watchExposure()
{
    QWindow* handle = m_peer->windowHandle();
    if (m_exposureWatch || !handle)
        return;
    m_exposureWatch = new ExposureWatch(m_peer, [this] {
        if (m_placeAwaitingFrame)
            m_windowManagerState->lookAgainSoon();
    });
    handle->installEventFilter(m_exposureWatch);
}

// Shown since a stored geometry was applied: placed again from it, within
// the screen with its own frame, when that is not the one assumed, once the
// window manager holds the window in its normal state and is through with
// any change of it (see WindowManagerState). The frame may be told after the window
// is first shown (fluxbox, at times): until then it counts as unknown.
bool Window::placeForItsFrame()
{
    if (!m_placeAwaitingFrame)
        return false;
    const QMargins frame = frameMargins();
    if (frame.isNull())
        return false;
    const PlaceAsked asked = *m_placeAwaitingFrame;
    m_placeAwaitingFrame.reset();
    if (frame == m_frameAssumed)
        return false;
    setBoundsWithinScreen(asked.left, asked.top, asked.width, asked.height);
    return true;
}

// A window the window manager shows in a state of its own from the start
// (mutter and xfwm4 maximise a window that covers most of the screen as
// they map it) stays as the window manager has it: where its frame was a
// guess, its limits and its normal geometry follow the frame now seen, as
// they would have had the frame been told before the window showed. Given
// its normal state back, it has the geometry the window manager gives it
// then, brought within the screen where it falls out of it, whether the
// frame was told in time or not (mutter, busy as the window shows, tells it
// late, and brings the window back at a smaller size of its own choosing).
void Window::followItsFrameInAState()
{
    if (!m_placeAwaitingFrame)
        return;
    const QMargins frame = frameMargins();
    if (frame.isNull())
        return;
    const PlaceAsked asked = *m_placeAwaitingFrame;
    m_placeAwaitingFrame.reset();
    if (frame == m_frameAssumed || m_frameBeforeMapping)
        return;
    const QRect placed = placeWithinScreen(asked.left, asked.top, asked.width, asked.height, frame);
    const int bar = menuBarHeight();
    m_windowManagerState->setNormal(QRect(placed.x(), placed.y() - bar, placed.width(), placed.height() + bar));
}

void Window::windowManagerIsThrough(bool restored)
{
    if (placeForItsFrame())
        return;
    if (std::exchange(m_refitAwaited, false) &&
        (viewWidth() > m_screenRoom.width() || viewHeight() > m_screenRoom.height())) {
        setBoundsWithinScreen(left(), top(), viewWidth(), viewHeight());
        return;
    }
    if (restored && knowsItsPlace())
        keepRestoredOnScreen();
}

// The window manager has brought the window back from a state of its own
// (maximised, full screen, tiled) to the geometry it gives for its normal
// state, and is through with that change: one where the frame does not fit
// the screen is brought within it (mutter brings a window it maximised as
// it mapped it back lower than the window asked to be, out of the screen,
// when the screen is little taller than the window).
void Window::keepRestoredOnScreen()
{
    const QRect shown = m_peer->frameGeometry();
    if (!availableGeometryAt(shown.center()).contains(shown))
        setBoundsWithinScreen(left(), top(), viewWidth(), viewHeight());
}

void Window::applyFrameGeometry(int left, int top, int width, int height)
{
    const int bar = menuBarHeight();
    m_resizingByCode = true;
    m_peer->setGeometry(left, top - bar, width, height + bar);
    m_resizingByCode = false;
    m_windowManagerState->setByProgram(QRect(left, top - bar, width, height + bar), isShownOnScreen());
    const QSize content = contentSizeFor(width, height);
    if (!m_peer->isVisible()) {
        // A hidden window gets its resize events only when shown: its
        // controls follow the new size now.
        contentResized(content.width(), content.height(), true);
    } else {
        // The content widget learns its size at the next layout; when this
        // change arrives there, "resized" follows at once.
        m_expectedContentSize = content;
    }
}

QString Window::title() const { return m_peer->windowTitle(); }
// A title may carry names from the data (a web page window's): shown in the
// order of its characters.
void Window::setTitle(const QString& title) { m_peer->setWindowTitle(withoutBidiControls(title)); }

void Window::setBackgroundColor(const QColor& color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    static_cast<ContentWidget*>(m_content)->setBackground(color);
    // Qt's own controls draw from their palette's window colour (a scroll
    // bar's track): given it, each repaints itself. The canvases and bare
    // containers between them draw nothing of it: were it set on the content
    // and so inherited, every one of them would repaint whole.
    const std::function<void(QWidget*)> share = [&](QWidget* parent) {
        for (QObject* child : parent->children()) {
            auto* inner = qobject_cast<QWidget*>(child);
            if (!inner || inner->isWindow())
                continue;
            if (drawsNothingFromPalette(inner))
                share(inner);
            else
                shareBackgroundColor(inner);
        }
    };
    share(m_content);
}

QColor Window::backgroundColor() const
{
    return m_backgroundColor.value_or(m_content->palette().color(QPalette::Window));
}

void Window::shareBackgroundColor(QWidget* peer) const
{
    if (!m_backgroundColor || drawsNothingFromPalette(peer))
        return;
    QPalette palette = peer->palette();
    palette.setColor(QPalette::Window, *m_backgroundColor);
    peer->setPalette(palette);
}

void Window::setMinimumSize(int width, int height)
{
    m_minWidth = width;
    m_minHeight = height;
    applySizeConstraints();
}

void Window::setMaximumSize(int width, int height)
{
    m_maxWidth = width;
    m_maxHeight = height;
    applySizeConstraints();
}

// The peer's limits; when the minimum is above the maximum, the maximum wins.
// A window placed on a screen whose room is short of the minimum may be as
// small as the room: its content keeps the minimum and scrolls, with a
// scroll bar's room added each way it scrolls while the screen has it.
void Window::applySizeConstraints()
{
    const int bar = menuBarHeight();
    const int maxWidth = std::clamp(m_maxWidth, 1, QWIDGETSIZE_MAX);
    const int maxHeight = std::clamp(m_maxHeight + bar, 1, QWIDGETSIZE_MAX);
    int minWidth = std::min(std::max(0, m_minWidth), maxWidth);
    int minHeight = std::min(std::max(0, m_minHeight + bar), maxHeight);
    const QSize least(minWidth, std::max(0, minHeight - bar));
    m_leastView = QSize();
    if (m_screenRoom.isValid() && (least.width() > m_screenRoom.width() || least.height() > m_screenRoom.height()))
        ensureContentScroller();
    if (m_scroller) {
        m_content->setMinimumSize(least);
        const int barWidth = m_scroller->verticalScrollBar()->sizeHint().width();
        const int barHeight = m_scroller->horizontalScrollBar()->sizeHint().height();
        bool across = m_screenRoom.isValid() && least.width() > m_screenRoom.width();
        bool down = m_screenRoom.isValid() && least.height() > m_screenRoom.height();
        if (down && !across)
            across = least.width() + barWidth > m_screenRoom.width();
        if (across && !down)
            down = least.height() + barHeight > m_screenRoom.height();
        if (across || down) {
            m_leastView = QSize(std::max(1, std::min({least.width() + (down ? barWidth : 0), m_screenRoom.width(), maxWidth})),
                                std::max(1, std::min({least.height() + (across ? barHeight : 0), m_screenRoom.height(),
                                                      maxHeight - bar})));
            minWidth = m_leastView.width();
            minHeight = m_leastView.height() + bar;
        }
        // The scroller lays the content out again for its new least size.
        m_scroller->setWidgetResizable(true);
    }
    m_peer->setMinimumSize(minWidth, minHeight);
    m_peer->setMaximumSize(maxWidth, maxHeight);
}

void Window::setResizable(bool resizable)
{
    if (!resizable)
        m_peer->setFixedSize(m_peer->size());
    else
        applySizeConstraints();
}

void Window::setMinimizeButton(bool on) { m_peer->setWindowFlag(Qt::WindowMinimizeButtonHint, on); }
void Window::setMaximizeButton(bool on) { m_peer->setWindowFlag(Qt::WindowMaximizeButtonHint, on); }

void Window::show()
{
    m_peer->show();
    watchExposure();
    followScreen();
}
void Window::hide() { m_peer->hide(); }
bool Window::isVisible() const { return m_peer->isVisible(); }

bool Window::isShownOnScreen() const
{
    const QWindow* handle = m_peer->windowHandle();
    return m_peer->isVisible() && !(m_peer->windowState() & Qt::WindowMinimized) && handle && handle->isExposed();
}

bool Window::isActive() const { return m_active; }

void Window::activate()
{
    m_peer->raise();
    m_peer->activateWindow();
}

Window::Raising Window::bringToFront(const QByteArray& activationToken)
{
    if (onWayland()) {
        // A Wayland client can neither raise its window nor learn that it
        // is minimized or covered: the compositor does it all, given the
        // token. Qt's own request for activation (a token of its own, from
        // the last input the program had) would not do it either.
        m_peer->show();
        if (isInFront())
            return Raising::Done;
        return activateWithToken(m_peer->windowHandle(), activationToken) ? Raising::LeftToTheDesktop
                                                                          : Raising::NoWay;
    }
    if (m_peer->windowState() & Qt::WindowMinimized)
        m_peer->setWindowState(m_peer->windowState() & ~Qt::WindowMinimized);
    m_peer->show();
    // The toolkit may hold the window for shown while the windowing system
    // has it unmapped (a window manager that lost a quick map): it is mapped
    // again, which the window manager takes as a new window to show.
    if (!mappedOnScreen(m_peer))
        mapAgain(m_peer);
    activate();
    return Raising::Done;
}

bool Window::isInFront() const
{
    if (onWayland())
        return isShownOnScreen() && m_peer->isActiveWindow();
    return isShownOnScreen();
}

bool Window::knowsItsPlace() const
{
    return !onWayland();
}

bool Window::moveBySystemFromPress()
{
    QWindow* handle = m_peer->windowHandle();
    return onWayland() && handle && handle->startSystemMove();
}

bool Window::close()
{
    if (m_closing)
        return false;
    if (!m_peer->isVisible()) {
        // A hidden window gets no close event from Qt; run the same steps.
        return peerCloseRequested();
    }
    return m_peer->close();
}

bool Window::peerCloseRequested()
{
    if (m_closing)
        return true;
    if (Event_CancelClose())
        return false;
    m_closing = true;
    Event_Close();
    // A drag of the size cut short by the close ends here: the pictures of
    // the windows that stay are scaled for their own sizes again.
    m_resizedTimer->setMode(Timer::Off);
    endLiveResizing();
    if (m_deleteOnClose) {
        m_peer->hide();
        QMetaObject::invokeMethod(qApp, [this] { delete this; }, Qt::QueuedConnection);
    }
    return true;
}

void Window::open()
{
    if (m_opened)
        return;
    m_opened = true;
    for (Control* control : std::vector<Control*>(m_controls))
        control->Event_Open();
    Event_Open();
}

void Window::addControl(Control* control, Control* parent, int panelIndex)
{
    if (!control || control->m_window)
        return;
    m_controls.push_back(control);
    control->attach(this, this, parent, panelIndex);
}

void Window::removeControl(Control* control)
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    controlRemoved(control);
}

void Window::applyTabOrder()
{
    std::vector<QWidget*> order;
    const std::function<void(std::vector<Control*>)> visit = [&](std::vector<Control*> level) {
        std::stable_sort(level.begin(), level.end(),
                         [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
        for (Control* control : level) {
            // Only a widget that can take the focus has a place in the chain.
            if (QWidget* widget = control->peer(); widget && widget->focusPolicy() != Qt::NoFocus)
                order.push_back(widget);
            visit(control->children());
        }
    };
    std::vector<Control*> top;
    for (Control* control : m_controls) {
        if (!control->parent())
            top.push_back(control);
    }
    visit(top);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

Control* Window::control(const QString& name) const
{
    for (Control* c : m_controls) {
        if (c->name() == name)
            return c;
    }
    return nullptr;
}

void Window::contentResized(int newWidth, int newHeight, bool byCode)
{
    // The first size seen is the starting point: nothing moves yet.
    if (!m_contentSize.isValid()) {
        m_contentSize = QSize(newWidth, newHeight);
        return;
    }
    const int dw = newWidth - m_contentSize.width();
    const int dh = newHeight - m_contentSize.height();
    if (!dw && !dh)
        return;
    m_contentSize = QSize(newWidth, newHeight);
    for (Control* control : std::vector<Control*>(m_controls)) {
        if (!control->parent())
            control->applyEdgeLocks(dw, dh);
    }
    const bool sizeState = m_sizeStateChangePending;
    m_sizeStateChangePending = false;
    if (byCode || m_resizingByCode || sizeState || QSize(newWidth, newHeight) == m_expectedContentSize) {
        m_expectedContentSize = QSize();
        m_resizedTimer->setMode(Timer::Off);
        endLiveResizing();
        Event_Resized();
        return;
    }
    if (!m_liveResizing) {
        m_liveResizing = true;
        beginLiveResize();
    }
    Event_Resizing();
    m_resizedTimer->setMode(Timer::Single);
}

// Under X the window manager announces the new state first and gives the
// size after it: that size is drawn once, as the final one, not as a step of
// a live resize that rests 150 ms later and is drawn again. A size that came
// first (another window manager) ends its resize now.
void Window::peerSizeStateChanged()
{
    if (m_liveResizing && m_resizedTimer->mode() != Timer::Off) {
        m_resizedTimer->setMode(Timer::Off);
        endLiveResizing();
        Event_Resized();
        return;
    }
    m_sizeStateChangePending = true;
}

void Window::peerGeometryOrStateChanged()
{
    m_windowManagerState->geometryOrStateChanged();
}

void Window::peerLeavingTheScreen()
{
    m_windowManagerState->leavingTheScreen();
}

void Window::peerWindowManagerPropertyChanged(WindowManagerProperty property)
{
    m_windowManagerState->propertyChanged(property);
    // Once Qt has handled the change too: it reads the frame anew then.
    if (property == WindowManagerProperty::FrameExtents && m_placeAwaitingFrame)
        m_windowManagerState->lookAgainSoon();
}

void Window::endLiveResizing()
{
    if (!m_liveResizing)
        return;
    m_liveResizing = false;
    endLiveResize();
}

void Window::peerActivationChanged(bool active)
{
    m_pressActivationPending = false;
    setActiveState(active);
    // Window managers that take the focus for a drag of the frame give it
    // back at the release: the size is final, and the resize need not wait
    // for the sizes to rest. It ends before the activation's paints are
    // drawn, so that one frame shows the window active and at its final
    // size: drawn active first and for the size in a second frame, the
    // window reached the screen later and took more CPU for the two.
    if (active && m_liveResizing && m_resizedTimer->mode() != Timer::Off) {
        m_resizedTimer->setMode(Timer::Off);
        endLiveResizing();
        Event_Resized();
    }
}

// The window and every one of its controls hear each change once, shown or
// not, so that whatever they draw from the window's state is drawn again.
void Window::setActiveState(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // A background colour of the active or the inactive look is repainted
    // after the controls' own repaints (see ContentWidget::holdBackground).
    struct BackgroundHold {
        ContentWidget* content;
        explicit BackgroundHold(ContentWidget* widget) : content(widget) { content->holdBackground(); }
        ~BackgroundHold() { content->releaseBackground(); }
    } hold(static_cast<ContentWidget*>(m_content));
    if (active)
        Event_Activate();
    else
        Event_Deactivate();
    for (Control* control : std::vector<Control*>(m_controls))
        control->windowActivationChanged(active);
}

void Window::activateForPress()
{
    if (m_active || !m_peer->isVisible())
        return;
    // The press activates the window as the window manager will: the
    // controls act on it as in an active window. Should the windowing system
    // not activate the window after all, the inactive state comes back.
    m_peer->activateWindow();
    setActiveState(true);
    m_pressActivationPending = true;
    QTimer::singleShot(kPressActivationCheckMs, m_peer, [this] {
        if (m_pressActivationPending && !m_peer->isActiveWindow())
            guarded([this] { setActiveState(false); });
        m_pressActivationPending = false;
    });
}

void Window::setMenuBar(std::shared_ptr<MenuBar> menuBar)
{
    // The content keeps its place and size: the frame grows by the bar.
    const QRect content(left(), top(), width(), height());
    m_menuBar = std::move(menuBar);
    buildMenus();
    measureMenuBar();
    applyFrameGeometry(content.x(), content.y(), content.width(), content.height());
    applySizeConstraints();
    updateMenuItems();
}

void Window::buildMenus()
{
    QMenuBar* bar = m_peer->menuBar();
    bar->clear();
    m_peer->actions.clear();
    if (!m_menuBar)
        return;
    for (const auto& menuItem : m_menuBar->children()) {
        QMenu* menu = bar->addMenu(menuItem->text);
        menu->setObjectName(menuItem->name);
        menu->installEventFilter(new MenuEscapeFilter(menu));
        menu->menuAction()->setVisible(menuItem->visible);
        QObject::connect(menu, &QMenu::aboutToShow, m_peer, [this] { guarded([this] { menuAboutToShow(); }); });
        for (const auto& item : menuItem->children()) {
            if (item->isSeparator()) {
                menu->addSeparator()->setObjectName(item->name);
                continue;
            }
            // The menus are the program's English texts, the names of their
            // keys included, in whatever language Qt's own texts are: the
            // keys are written beside the text, where Qt writes them in its
            // translation ("Strg+Z").
            const QKeySequence keys = toKeySequence(item->shortcut);
            QString text = item->text;
            if (!keys.isEmpty())
                text += QLatin1Char('\t') + keys.toString(QKeySequence::PortableText);
            QAction* action = menu->addAction(text);
            action->setObjectName(item->name);
            action->setShortcut(keys);
            action->setVisible(item->visible);
            action->setMenuRole(item->kind == MenuItem::Kind::Quit ? QAction::QuitRole : QAction::NoRole);
            const QString name = item->name;
            QObject::connect(action, &QAction::triggered, m_peer, [this, name] {
                guarded([this, &name] { triggerMenuItem(name); });
            });
            m_peer->actions[item->name] = action;
        }
    }
}

void Window::menuAboutToShow()
{
    updateMenuItems();
}

// Automatic items are enabled, except the editing commands, which are enabled
// only while something of this window can carry them out: a text field with
// the focus, or a control that registered them and says it can. Then the
// window enables what it handles itself.
void Window::updateMenuItems()
{
    if (!m_menuBar)
        return;
    std::function<void(MenuItem&)> reset = [&](MenuItem& item) {
        item.enabled = item.autoEnable && (!isEditCommand(item.name) || editCommandAvailable(item.name));
        for (const auto& child : item.children())
            reset(*child);
    };
    reset(*m_menuBar);
    Event_EnableMenuItems();
    for (auto& [name, action] : m_peer->actions) {
        if (auto item = m_menuBar->find(name))
            action->setEnabled(item->enabled);
    }
}

// The editing commands alone, as the focus moves (shortcuts follow the items).
void Window::updateEditItems()
{
    if (!m_menuBar)
        return;
    for (auto& [name, action] : m_peer->actions) {
        if (!isEditCommand(name))
            continue;
        if (auto item = m_menuBar->find(name)) {
            item->enabled = item->autoEnable && editCommandAvailable(name);
            action->setEnabled(item->enabled);
        }
    }
}

bool Window::editCommandAvailable(const QString& itemName) const
{
    if (auto enabler = m_menuEnablers.find(itemName); enabler != m_menuEnablers.end() && enabler->second) {
        if (enabler->second())
            return true;
    }
    QWidget* focus = editingFocusWidget();
    if (!focus || focus->window() != m_peer)
        return false;
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

void Window::addMenuHandler(const QString& itemName, std::function<bool()> handler, std::function<bool()> enabled)
{
    m_menuHandlers[itemName] = std::move(handler);
    m_menuEnablers[itemName] = std::move(enabled);
}

bool Window::triggerMenuItem(const QString& itemName)
{
    auto handler = m_menuHandlers.find(itemName);
    if (handler != m_menuHandlers.end() && handler->second && handler->second())
        return true;
    if (m_menuBar) {
        if (auto item = m_menuBar->find(itemName); item && item->kind == MenuItem::Kind::Quit) {
            if (quitRequestHandler())
                quitRequestHandler()();
            return true;
        }
    }
    return runEditCommand(itemName);
}

QWidget* editingFocusWidget()
{
    QWidget* focus = QApplication::focusWidget();
    return isMenu(focus) ? focusBeforeMenus().data() : focus;
}

void Window::setStyleMask(uint32_t mask)
{
    const bool visible = m_peer->isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (mask & 1u)
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (mask & 2u)
        flags |= Qt::WindowCloseButtonHint;
    if (mask & 4u)
        flags |= Qt::WindowMinimizeButtonHint;
    if (mask & 8u)
        flags |= Qt::WindowMaximizeButtonHint;
    m_peer->setWindowFlags(flags);
    setResizable(mask & 8u);
    if (visible)
        m_peer->show();
}

int Window::frameHeightAboveContent() const
{
    return std::max(0, top() - m_peer->frameGeometry().top());
}

void Window::reportFirstPaint(const QString& line)
{
    static_cast<ContentWidget*>(m_content)->firstPaintReport = line;
}

double Window::backingScaleFactor() const
{
    return m_peer->devicePixelRatioF();
}

} // namespace platform
