#include "platform/windows/WaylandCompositor.h"

#include "platform/system/Diagnostics.h"
#include "platform/windows/xdg-activation-v1-client-protocol.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <wayland-client.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Qt's connection to the compositor; null on another windowing system.
wl_display* qtDisplay()
{
    if (!onWayland())
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
}

// The compositor's xdg-activation, bound on a queue of the program's own so
// that Qt's dispatching never sees its events (it sends none the program
// needs). Looked up once, at the first use.
struct Activation {
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    xdg_activation_v1* activation = nullptr;
    // The round trips sent after activation requests that have not come
    // back yet.
    std::vector<wl_callback*> pendingRoundTrips;
};

Activation*& lookedUpActivation()
{
    static Activation* activation = nullptr;
    return activation;
}

// The program's objects go before Qt ends its connection (as the Qt
// application goes): each would otherwise be left behind in memory. The
// round trips still on their way go before their queue: Qt's event thread
// reads the answers as they come, and one that came for a round trip still
// there would be put on the queue after it was freed (or, with a newer
// Wayland library, end the process). Gone, its answer is dropped.
void forgetActivation()
{
    Activation*& activation = lookedUpActivation();
    if (!activation)
        return;
    for (wl_callback* roundTrip : activation->pendingRoundTrips)
        wl_callback_destroy(roundTrip);
    if (activation->activation)
        xdg_activation_v1_destroy(activation->activation);
    if (activation->registry)
        wl_registry_destroy(activation->registry);
    if (activation->queue)
        wl_event_queue_destroy(activation->queue);
    delete std::exchange(activation, nullptr);
}

void registryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* found = static_cast<Activation*>(data);
    if (!found->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        found->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void registryGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

void roundTripDone(void* data, wl_callback* callback, uint32_t)
{
    std::vector<wl_callback*>& pending = static_cast<Activation*>(data)->pendingRoundTrips;
    pending.erase(std::remove(pending.begin(), pending.end(), callback), pending.end());
    wl_callback_destroy(callback);
}

const wl_callback_listener kRoundTripListener = {roundTripDone};

// A proxy of Qt's connection whose objects' events come on the program's
// own queue; null when it cannot be made.
wl_display* displayOnQueue(wl_display* display, wl_event_queue* queue)
{
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (wrapper)
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    return wrapper;
}

// Kept while the Qt application lives.
Activation& compositorActivation(wl_display* display)
{
    Activation*& activation = lookedUpActivation();
    if (activation)
        return *activation;
    activation = new Activation;
    qAddPostRoutine(forgetActivation);
    activation->queue = wl_display_create_queue(display);
    wl_display* wrapper = activation->queue ? displayOnQueue(display, activation->queue) : nullptr;
    if (!wrapper)
        return *activation;
    activation->registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(activation->registry, &kRegistryListener, activation);
    // The compositor lists its globals in answer to the registry's creation:
    // they are in once this round trip is back.
    if (wl_display_roundtrip_queue(display, activation->queue) < 0)
        log(QStringLiteral("the Wayland compositor did not list what it offers"));
    if (!activation->activation)
        log(QStringLiteral("the Wayland compositor offers no xdg-activation: the program cannot bring its window "
                           "forward"));
    return *activation;
}

// Qt's window on a Wayland compositor (QtWaylandClient::QWaylandWindow)
// keeps the tiled states the compositor told it, and answers them through a
// member function its library exports, whose header Qt does not install:
// called with the window as its object, as a member function is, it answers
// the states as flags (left 1, right 2, top 4, bottom 8; 0 when none).
using TilingStates = int (*)(const void* waylandWindow);

TilingStates tilingStates()
{
    static const TilingStates read = [] {
        // The library is loaded with Qt's Wayland platform, on which alone
        // this is asked.
        void* library = dlopen("libQt6WaylandClient.so.6", RTLD_LAZY | RTLD_NOLOAD);
        void* symbol =
            library ? dlsym(library, "_ZNK15QtWaylandClient14QWaylandWindow26toplevelWindowTilingStatesEv") : nullptr;
        if (library)
            dlclose(library);
        if (!symbol)
            log(QStringLiteral("Qt's Wayland platform does not tell the compositor's tiling: a size the compositor "
                               "gives a window it tiles is taken for the window's own"));
        return reinterpret_cast<TilingStates>(symbol);
    }();
    return read;
}

} // namespace

bool onWayland()
{
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void sendWaylandRequests()
{
    if (wl_display* display = qtDisplay())
        wl_display_flush(display);
}

bool activateWithToken(QWindow* window, const QByteArray& token)
{
    wl_display* display = qtDisplay();
    if (!display || !window || token.isEmpty())
        return false;
    Activation& activation = compositorActivation(display);
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
    if (!activation.activation || !surface)
        return false;
    xdg_activation_v1_activate(activation.activation, token.constData(), surface);
    // The compositor handles requests in order: once it answers this round
    // trip, it has handled the activation (Qt's event thread reads the
    // answer; activationRequestsHandled takes it from the queue).
    if (wl_display* wrapper = displayOnQueue(display, activation.queue)) {
        if (wl_callback* roundTrip = wl_display_sync(wrapper)) {
            wl_callback_add_listener(roundTrip, &kRoundTripListener, &activation);
            activation.pendingRoundTrips.push_back(roundTrip);
        }
        wl_proxy_wrapper_destroy(wrapper);
    }
    wl_display_flush(display);
    return true;
}

bool tiledByCompositor(const QWindow* window)
{
    const QPlatformWindow* platformWindow = window && onWayland() ? window->handle() : nullptr;
    const TilingStates read = platformWindow ? tilingStates() : nullptr;
    // The whole object, whichever of its bases Qt hands out.
    const void* waylandWindow = read ? dynamic_cast<const void*>(platformWindow) : nullptr;
    return waylandWindow && read(waylandWindow) != 0;
}

bool activationRequestsHandled()
{
    wl_display* display = qtDisplay();
    Activation* activation = lookedUpActivation();
    if (!display || !activation || activation->pendingRoundTrips.empty())
        return true;
    if (wl_display_dispatch_queue_pending(display, activation->queue) < 0)
        return true;
    return activation->pendingRoundTrips.empty();
}

} // namespace platform
