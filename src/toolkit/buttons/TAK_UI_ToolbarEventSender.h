#pragma once

// A control that can be pressed and tells the control it is placed in
// directly about each completed press, when that control listens
// (TAK_UI_ToolbarEventReceiver). The buttons implement it.
class TAK_UI_ToolbarEventSender {
public:
    virtual ~TAK_UI_ToolbarEventSender() = default;
    virtual void sendAction() = 0;
};
