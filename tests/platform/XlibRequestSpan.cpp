/*
 * Subtracts two of Xlib's own counters, so asking costs no round trip to the server.
 */
#include "XlibRequestSpan.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace testsupport {

unsigned long xlibRequestsNotSeenHandled()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return 0;
    // Next 11 and last handled 7 give 3: requests 8, 9 and 10.
    return XNextRequest(display) - 1 - XLastKnownRequestProcessed(display);
}

} // namespace testsupport
