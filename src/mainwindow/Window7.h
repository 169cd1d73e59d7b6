#pragma once

#include "platform/StandardControls.h"
#include "platform/Window.h"

// The main window.
class Window7 : public platform::Window {
public:
    // The one main window, created (and opened) on the first call.
    static Window7& instance();
    static bool exists();
    static void destroyInstance();

    Window7();
    ~Window7() override;

    // Menus
    void AddMenuHandlers();
    bool _FileResetalldata_Action();
    void resetAllData();

    // The one refresh of every caption, table and view.
    void updateUILanguage();

    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;

private:
    void Layout();

    platform::Label m_placeholder { QStringLiteral("PlaceholderTitle") };
};
