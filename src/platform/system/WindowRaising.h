#pragma once

namespace platform {

// What asking the windowing system to bring a window to the front came to.
enum class WindowRaising {
    Done,             // the window manager does it (X11), or the window is in front already
    LeftToTheDesktop, // the compositor was asked, and decides (Wayland's xdg-activation)
    NoWay,            // there is no way to ask the compositor (no token, or no xdg-activation)
};

} // namespace platform
