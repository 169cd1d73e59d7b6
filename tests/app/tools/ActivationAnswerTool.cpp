// Shows a window on the Wayland compositor that WAYLAND_DISPLAY names, asks
// the compositor to activate it as a second start makes the program do, and
// lets the program's objects on Qt's connection go (as they go when the Qt
// application ends) while the answer to that request's round trip is still
// on its way: the test that runs it holds the compositor stopped meanwhile,
// and lets it answer once they are gone. Each step is said on standard
// output, and each next one waits for a line on standard input:
//   shown      the window is on the screen, the compositor's objects looked up
//   forgotten  an activation asked for, then the program's objects gone
//   read       the compositor's answers since then read from the connection
#include "platform/windows/WaylandCompositor.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstdio>
#include <iostream>
#include <string>

// Qt's own: runs the routines that go as the Qt application ends.
void qt_call_post_routines();

namespace {

void say(const char* step)
{
    std::printf("%s\n", step);
    std::fflush(stdout);
}

bool nextLine()
{
    std::string line;
    return bool(std::getline(std::cin, line));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QWindow window;
    window.resize(200, 150);
    window.show();
    while (!window.isExposed())
        QGuiApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto* display = static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    // A first activation looks up what the compositor offers, and is
    // answered.
    if (!display || !platform::activateWithToken(&window, "a-token-of-no-launcher")) {
        std::fputs("the compositor cannot be asked to activate a window\n", stderr);
        return 1;
    }
    while (!platform::activationRequestsHandled())
        QGuiApplication::processEvents(QEventLoop::AllEvents, 50);
    say("shown");
    if (!nextLine())
        return 1;
    platform::activateWithToken(&window, "a-token-of-no-launcher");
    qt_call_post_routines();
    say("forgotten");
    if (!nextLine())
        return 1;
    // Every answer the compositor sent is read from the connection here, if
    // not by Qt's own reading before.
    wl_display_roundtrip(display);
    say("read");
    return 0;
}
