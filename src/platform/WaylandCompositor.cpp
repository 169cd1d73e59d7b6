#include "platform/WaylandCompositor.h"

#include "platform/Diagnostics.h"
#include "platform/xdg-activation-v1-client-protocol.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>
#include <utility>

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
};

Activation*& lookedUpActivation()
{
    static Activation* activation = nullptr;
    return activation;
}

// The program's objects go before Qt ends its connection (as the Qt
// application goes): each would otherwise be left behind in memory.
void forgetActivation()
{
    Activation*& activation = lookedUpActivation();
    if (!activation)
        return;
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

// Kept while the Qt application lives.
const Activation& compositorActivation(wl_display* display)
{
    Activation*& activation = lookedUpActivation();
    if (activation)
        return *activation;
    activation = new Activation;
    qAddPostRoutine(forgetActivation);
    activation->queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!activation->queue || !wrapper) {
        if (wrapper)
            wl_proxy_wrapper_destroy(wrapper);
        return *activation;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), activation->queue);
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
    const Activation& activation = compositorActivation(display);
    auto* surface = static_cast<wl_surface*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window));
    if (!activation.activation || !surface)
        return false;
    xdg_activation_v1_activate(activation.activation, token.constData(), surface);
    wl_display_flush(display);
    return true;
}

} // namespace platform
