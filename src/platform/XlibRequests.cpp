#include "platform/XlibRequests.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace platform {

namespace {

// Requests that Xlib may keep notes of (a few dozen bytes each) before a
// round trip lets it drop them: a round trip every so many page switches.
constexpr int kRequestsBetweenRoundTrips = 64;

Display* xlibDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

void xlibRequestSent()
{
    static int sent = 0;
    if (++sent < kRequestsBetweenRoundTrips)
        return;
    sent = 0;
    // Its reply comes after the server has handled every earlier request:
    // Xlib drops its notes of them as it waits for it.
    if (Display* display = xlibDisplay())
        XSync(display, False);
}

} // namespace platform
