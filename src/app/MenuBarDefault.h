#pragma once

#include "platform/windows/Menu.h"

#include <memory>

// The one menu bar of the program: "File" with "Reset all data..." and
// "Quit", "Edit" with the standard editing commands. The application and the
// main window share it; the main window and the platform handle its items.
class MenuBarDefault : public platform::MenuBar {
public:
    // The single instance, built on the first call.
    static std::shared_ptr<MenuBarDefault> instance();

    MenuBarDefault();
    void Untitled0(); // the File menu
    void Untitled1(); // the Edit menu
};
