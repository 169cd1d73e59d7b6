#include "platform/windows/WindowSystemLeftovers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace platform {

namespace {

// The longest span of requests (Qt's through XCB among them) whose handling
// Xlib may not have seen before a round trip: its notes of its own requests
// in it take a few dozen bytes each.
constexpr unsigned long kMostUnseenRequests = 512;

class LeftoverWatch final : public QObject {
public:
    LeftoverWatch(Display* display, QObject* parent)
        : QObject(parent)
        , m_display(display)
    {
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PlatformSurface:
            if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
                if (auto* window = qobject_cast<QWindow*>(receiver)) {
                    QObject::disconnect(window, SIGNAL(focusObjectChanged(QObject*)), qGuiApp,
                                        SLOT(_q_updateFocusObject(QObject*)));
                }
            }
            letXlibDropItsNotes();
            break;
        case QEvent::WindowTitleChange:
        case QEvent::IconTextChange:
            letXlibDropItsNotes();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void letXlibDropItsNotes()
    {
        // The reply to a round trip comes after the server has handled
        // every earlier request: Xlib drops its notes as it waits.
        if (m_display && XNextRequest(m_display) - 1 - XLastKnownRequestProcessed(m_display) > kMostUnseenRequests)
            XSync(m_display, False);
    }

    Display* m_display;
};

} // namespace

void watchWindowSystemLeftovers()
{
    static QPointer<QObject> watch;
    if (watch || !qGuiApp)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    watch = new LeftoverWatch(x11 ? x11->display() : nullptr, qGuiApp);
    qGuiApp->installEventFilter(watch);
}

} // namespace platform
