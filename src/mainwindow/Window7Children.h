#pragma once

// The per-control classes of the main window: the filter field, the
// download socket and the two timers are each an instance of a class of its
// own, so that each stands on the window as a named control like the others.
// They add only what a control needs to belong to a window and no behaviour:
// the window's handlers receive them as their base classes.
#include "mainwindow/Window7.h"
#include "platform/network/HTTPSocket.h"
#include "platform/system/Timer.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"

template <class Base>
class Window7::WindowChild : public Base {
public:
    using Base::Base;

    // The object's index within a control array (0: none given).
    int32_t Index = 0;

    void _SetWindow(platform::Window* window) { ownerWindow = window; }
    platform::Window* Window() const { return ownerWindow; }
    int32_t _Index() const { return Index; }
    void _SetIndex(int32_t index) { Index = index; }

private:
    platform::Window* ownerWindow = nullptr;
};

class Window7::TeamFilterFieldControl : public Window7::WindowChild<TAK_UI_SearchField> {
public:
    using WindowChild::WindowChild;
};

class Window7::HTTPSocketUpdateControl : public Window7::WindowChild<platform::HTTPSocket> {
};

class Window7::TimerAudioEffectsIconHandlerControl : public Window7::WindowChild<platform::Timer> {
};

class Window7::TimerSyncButtonRestoreControl : public Window7::WindowChild<platform::Timer> {
};
