#pragma once

#include "platform/system/WindowRaising.h"
#include "platform/windows/Control.h"

#include <QColor>
#include <QMargins>
#include <QMetaObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QMenuBar;
class QScrollArea;

namespace platform {

class MenuBar;
class MenuItem;
class WindowPeer;
class Timer;
class WindowManagerState;
enum class WindowManagerProperty;

// A top-level window. Top, Left, Width and Height mean the content area (below
// the menu bar), read and written symmetrically. Controls are placed on it
// in a fixed order; it raises open, resizing/resized, activate/deactivate and
// close to its subclass.
//
// A window placed on a screen (setBoundsWithinScreen) whose available area
// cannot hold its minimum size may be smaller than that minimum, as small
// as the screen holds: its content keeps the minimum size and scrolls within
// the window, so that every control stays within reach. Width and Height
// read the content's size then; set, they size the part in view.
class Window : public ControlHost {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Content-area geometry in screen coordinates.
    int top() const;
    int left() const;
    int width() const;
    int height() const;
    void setTop(int top);
    void setLeft(int left);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);
    // setBounds for a stored geometry: the size is brought within the
    // available area of the screen the window falls on (the main screen when
    // none) and within the window's size limits, the place within that area,
    // whatever the values (a damaged file may hold any number). The whole
    // frame the windowing system draws around the window, title bar
    // included, stays within the area: before the window is first shown, the
    // X window manager is asked for the frame it will draw (all but fluxbox
    // tell it), or else the frame last seen around a shown window is
    // assumed. When the window is shown and its frame, once the window
    // manager has told it (on fluxbox at times after the window is first
    // shown), turns out other than the one assumed, it is placed again from
    // the values given. A window manager may meanwhile have placed a window
    // too large for the area its own way (fluxbox: with its title bar above
    // the screen), or shown it maximised (mutter and xfwm4, a window that
    // covers most of the screen): maximised, it stays so. Given its normal
    // state back, it is placed again from the values given where its frame
    // was a guess, and brought within the screen where the window manager
    // gives it a place out of it (mutter, on a screen little taller than the
    // window), once the window manager is through with that change.
    // The window follows its screen from then on: where the screen cannot
    // hold its minimum size, the content scrolls (see above). A window the
    // window manager has maximised (on both axes or on one), made full
    // screen or tiled, or is still changing, keeps the size and place the
    // window manager gives it: the program moves and sizes a window of its
    // own accord only while the window manager holds it in its normal state
    // and has no change of it under way (see WindowManagerState::hold).
    void setBoundsWithinScreen(int left, int top, int width, int height);
    // The content area's geometry in the window's normal state, neither
    // maximised (on both axes or on one, as tiling to half the screen does
    // on most X window managers), tiled by a Wayland compositor nor full
    // screen, as setBounds takes it (where the content scrolls, its size is
    // the part in view: the size the window opens at again): its present
    // one while it is so, unless that may be a maximise's size whose state
    // is still on its way; while it is maximised, tiled or full screen
    // (minimised too), the one it had when it was last so, to which a
    // restore brings it back. Whichever order the window manager gives a
    // maximise's size and state in, and however late the program handles
    // them, it is a place and size the window stood at in its normal state:
    // on X11 one moment of the server's (see NormalGeometry).
    QRect normalBounds() const;
    // The same as far as the program has seen its window, without a request
    // to the window system (see NormalGeometry::valueAsSeen): for a look
    // taken often, not for what is saved.
    QRect normalBoundsAsSeen() const;

    QString title() const;
    void setTitle(const QString& title);
    // The content's background colour. Besides the background where no
    // opaque control covers it, it reaches the palettes of Qt's own controls
    // (scroll bars, text fields), which draw from them; canvases and bare
    // containers draw nothing from it and are not repainted for it.
    void setBackgroundColor(const QColor& color);
    // The colour set last (before any, the palette's window colour).
    QColor backgroundColor() const;
    // A new peer takes the background colour as the controls that were
    // there when it was set.
    void shareBackgroundColor(QWidget* peer) const override;
    void setMinimumSize(int width, int height);
    void setMaximumSize(int width, int height);
    // The bounds of the content area as last set.
    int minimumWidth() const { return m_minWidth; }
    int minimumHeight() const { return m_minHeight; }
    int maximumWidth() const { return m_maxWidth; }
    int maximumHeight() const { return m_maxHeight; }
    void setResizable(bool resizable);
    // Title-bar buttons.
    void setMinimizeButton(bool on);
    void setMaximizeButton(bool on);

    void show();
    void hide();
    bool isVisible() const;
    // Whether the windowing system shows the window: mapped and exposed
    // (on the screen, though perhaps behind others), not minimized.
    bool isShownOnScreen() const;
    // Closes the window as the user's close button does: Event_CancelClose
    // may refuse, then Event_Close runs. Returns whether it closed.
    bool close();
    // Whether the window is active, as its controls were last told.
    bool isActive() const override;
    void activate();
    using Raising = WindowRaising;
    // Shows the window, restored when it was minimized, above the others and
    // active; a window the windowing system reports as unmapped is mapped
    // again, whatever the toolkit holds. On Wayland only the compositor
    // brings a window forward, and only with a token a launcher made for it
    // (xdg-activation): without one, or on a compositor without the
    // protocol, there is no way to ask it.
    Raising bringToFront(const QByteArray& activationToken = {});
    // Whether the window is in front, as far as the program can tell: on
    // the screen (X11), or active (Wayland, where a client cannot tell
    // whether other windows cover its own).
    bool isInFront() const;
    // Whether top() and left() say where the window is on the screen: not on
    // Wayland, where the compositor places windows and tells no client
    // where (they hold only the place last asked for).
    bool knowsItsPlace() const;
    // A press on a part of the window that moves it: where only the
    // windowing system moves windows (Wayland), the drag that this press
    // begins is handed to it, and true is answered; the window then follows
    // the pointer by itself until the release. False where the program
    // moves the window itself (X11).
    bool moveBySystemFromPress();
    // A press arrived on the window: an inactive window becomes active at
    // once, as the window manager makes it, so the press acts.
    void activateForPress();

    // Raises the open events: every control's in control order, then the window's.
    void open();
    bool isOpen() const { return m_opened; }

    // Places a control (with parent null: directly on the window; with a
    // page panel as parent: on the given page).
    void addControl(Control* control, Control* parent = nullptr, int panelIndex = -1);
    void removeControl(Control* control) override;
    // Every control at any depth, in the order they were placed.
    const std::vector<Control*>& controls() const { return m_controls; }
    Control* control(const QString& name) const;

    // Sets the keyboard focus order (Tab and Shift+Tab) to the controls' tab
    // indexes: the controls of the window, then each control's own children
    // before the next, each level by tab index, creation order among equals.
    // Called once the controls are placed.
    void applyTabOrder();

    // Menus: the window shows the menu bar model; handlers answer items by name.
    void setMenuBar(std::shared_ptr<MenuBar> menuBar);
    const std::shared_ptr<MenuBar>& menuBar() const { return m_menuBar; }
    // enabled, when given, tells whether the handler can act now (the editing
    // commands are enabled only then, or while a text field has the focus).
    void addMenuHandler(const QString& itemName, std::function<bool()> handler, std::function<bool()> enabled = {});
    // Runs the item as if the user chose it; false when nobody handled it.
    bool triggerMenuItem(const QString& itemName);

    // The title-bar style as a bit mask: 1 titled, 2 closable, 4 can be
    // minimized, 8 resizable; other bits (such as a textured look) are ignored.
    void setStyleMask(uint32_t mask);
    // How far the window reaches above its content area: its title bar (as
    // far as the windowing system tells) and its menu bar.
    int frameHeightAboveContent() const;

    // The backing scale factor of the window's screen (2 on a high-density display).
    double backingScaleFactor() const;

    QWidget* peer() const;
    QWidget* contentWidget() const override;
    // Deletes the window object after it closed (for windows reached through
    // an accessor that creates a fresh one next time).
    void setDeleteOnClose(bool on) { m_deleteOnClose = on; }
    // Prints the line on standard error at the content's first paint (start-up
    // measurements and tests of the real executable wait for it).
    void reportFirstPaint(const QString& line);

    // Events for subclasses.
    virtual void Event_Open() {}
    virtual bool Event_CancelClose() { return false; }
    virtual void Event_Close() {}
    virtual void Event_Resizing() {}
    virtual void Event_Resized() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_EnableMenuItems() {}

protected:
    // A control left the window (it was destroyed or detached).
    virtual void controlRemoved(Control* control) { (void)control; }

private:
    friend class WindowPeer;
    // A normal geometry of the whole window as bounds of its view (the menu
    // bar's height taken off); where none was seen, the window as it stands.
    QRect boundsWithoutMenuBar(const QRect& normal) const;
    // The content area has its new size: edge locks, then resizing/resized.
    void contentResized(int newWidth, int newHeight, bool byCode);
    // The user's drag of the window's size is over (see LiveResize.h).
    void endLiveResizing();
    void peerActivationChanged(bool active);
    // The window manager maximised the window, made it full-screen or
    // brought it back to its size: the size it gives for that is final.
    void peerSizeStateChanged();
    // The window system moved or sized the window or changed its state.
    void peerGeometryOrStateChanged();
    // The X window manager changed one of its properties of the window: its
    // states (a maximise on one axis, which Qt does not tell) or the frame
    // it draws around the window.
    void peerWindowManagerPropertyChanged(WindowManagerProperty property);
    // The window is about to be taken off the screen (hidden, closed): the
    // window manager may drop its state of the window once it is.
    void peerLeavingTheScreen();
    void setActiveState(bool active);
    bool peerCloseRequested();
    void menuAboutToShow();
    void updateMenuItems();
    void updateEditItems();
    bool editCommandAvailable(const QString& itemName) const;
    int menuBarHeight() const;
    void measureMenuBar();
    void buildMenus();
    void applyFrameGeometry(int left, int top, int width, int height);
    void applySizeConstraints();
    // The part of the content area in view: the window less its menu bar.
    int viewWidth() const;
    int viewHeight() const;
    // The content's size for a view of the given size.
    QSize contentSizeFor(int viewWidth, int viewHeight) const;
    // The place and size within the available area of the screen the
    // values fall on (see setBoundsWithinScreen) for a window with the frame
    // given; the area's room is taken into the window's limits.
    QRect placeWithinScreen(int left, int top, int width, int height, const QMargins& frame);
    // Asks the X window manager for the frame it will draw around the
    // window, once, before the window is first mapped.
    void askFrameBeforeMapping();
    // Takes the room the screen's available area holds for the content
    // (the area less the frame and the menu bar) into the window's limits.
    void fitToScreenArea(const QRect& area, const QMargins& frame);
    void followScreen();
    void ensureContentScroller();
    // The frame around the window: its own once shown; before that the one
    // the window manager told for it, or else the one last seen around a
    // shown window.
    QMargins frameMargins() const;
    void watchExposure();
    // The window manager holds the window in its normal state and is
    // through with its change (see WindowManagerState): the window is placed
    // for its frame where a place awaits it, brought within a new screen
    // that cannot hold it, or, given its normal state back, brought within
    // the screen where the window manager put it out of it.
    void windowManagerIsThrough(bool restored);
    // Placed again for its frame once that is known (see
    // setBoundsWithinScreen); whether it was.
    bool placeForItsFrame();
    // Its frame told while the window manager holds a state of its own.
    void followItsFrameInAState();
    // Given its normal state back (see setBoundsWithinScreen).
    void keepRestoredOnScreen();

    WindowPeer* m_peer { nullptr };
    QWidget* m_content { nullptr };
    std::optional<QColor> m_backgroundColor; // none: the palette's
    std::vector<Control*> m_controls;
    std::shared_ptr<MenuBar> m_menuBar;
    std::map<QString, std::function<bool()>> m_menuHandlers;
    std::map<QString, std::function<bool()>> m_menuEnablers;
    std::unique_ptr<Timer> m_resizedTimer;
    QMetaObject::Connection m_focusConnection;
    int m_minWidth { 0 };
    int m_minHeight { 0 };
    int m_maxWidth { 32000 };
    int m_maxHeight { 32000 };
    bool m_opened { false };
    bool m_resizingByCode { false };
    bool m_liveResizing { false };
    bool m_deleteOnClose { false };
    bool m_closing { false };
    bool m_active { false };
    bool m_pressActivationPending { false };
    // A window manager's maximise or its undoing whose size has yet to come.
    bool m_sizeStateChangePending { false };
    // What the window manager holds the window in, and its normal geometry.
    std::unique_ptr<WindowManagerState> m_windowManagerState;
    QSize m_expectedContentSize;
    QSize m_contentSize; // as last seen; invalid before the first
    int m_menuBarHeight { 0 };
    // The frame the last setBoundsWithinScreen assumed, and the place and
    // size it was asked for when that was before this window's own frame
    // was known.
    QMargins m_frameAssumed;
    struct PlaceAsked {
        int left;
        int top;
        int width;
        int height;
    };
    std::optional<PlaceAsked> m_placeAwaitingFrame;
    // The frame the window manager told before the window was mapped, and
    // whether it was asked.
    std::optional<QMargins> m_frameBeforeMapping;
    bool m_frameAsked { false };
    QObject* m_exposureWatch { nullptr };
    // The screen's room for the content (invalid until the window is placed
    // on a screen), the least size the view may take within it, and the
    // scroller that holds the content once the room is short of the minimum.
    QSize m_screenRoom;
    QSize m_leastView;
    // A window larger than its new screen's room awaits the window manager's
    // being through to be brought within it.
    bool m_refitAwaited { false };
    QScrollArea* m_scroller { nullptr };
    QMetaObject::Connection m_screenConnection;
    QMetaObject::Connection m_screenAreaConnection;
};

// The widget the Edit menu's commands act on: the one with the keyboard
// focus or, while the menus hold it for the keyboard's way through them
// (after Alt), the one they give it back to.
QWidget* editingFocusWidget();

// What the File menu's quit item (and Ctrl+Q) does: set by the application.
void setQuitRequestHandler(std::function<void()> handler);

// Takes every window of the program off the screen at once (windows,
// dialogs, menus), as a quit begins: the windowing system (the X server or
// the Wayland compositor) hears of it before this returns, so none stays on
// the screen, unanswered, while the quit waits for the disk.
void hideAllWindows();

} // namespace platform
