// Asks the Wayland compositor that WAYLAND_DISPLAY names for an activation
// token (xdg-activation), as a launcher does before it starts a program,
// and prints it: the token a desktop hands a program it starts.
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Holds what the callbacks learn, for main to read. Its address goes to both listeners as their
// data, so it must live as long as events are dispatched: global fills activation during the
// roundtrip, tokenDone fills token and done in the loop after it.
struct Found {
    xdg_activation_v1* activation = nullptr;
    std::string token;
    bool done = false;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* found = static_cast<Found*>(data);
    // The first match is kept and a later one ignored, so one object at most is bound.
    if (!found->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        found->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

// Does nothing, but must exist: libwayland aborts on an event whose listener entry is null.
void globalRemove(void*, wl_registry*, uint32_t) {}

void tokenDone(void* data, xdg_activation_token_v1*, const char* token)
{
    auto* found = static_cast<Found*>(data);
    // Copied, because the argument is valid only while the callback runs.
    found->token = token;
    found->done = true;
}

const wl_registry_listener kRegistryListener = {global, globalRemove};
const xdg_activation_token_v1_listener kTokenListener = {tokenDone};

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("no Wayland compositor to ask\n", stderr);
        return 1;
    }
    Found found;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    // Waits until the registry's announcements have arrived; before that, activation is still
    // null.
    wl_display_roundtrip(display);
    if (!found.activation) {
        std::fputs("the compositor offers no xdg-activation\n", stderr);
        return 1;
    }
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(found.activation);
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &found);
    xdg_activation_token_v1_commit(token);
    // Dispatching also sends the commit. A broken connection returns -1 and ends the loop with
    // done still false.
    while (!found.done && wl_display_dispatch(display) >= 0) {
    }
    if (!found.done) {
        std::fputs("the compositor gave no token\n", stderr);
        return 1;
    }
    std::printf("%s\n", found.token.c_str());
    xdg_activation_token_v1_destroy(token);
    xdg_activation_v1_destroy(found.activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
