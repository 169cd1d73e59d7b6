#pragma once

#include <QString>

class TAK_UI_ToolbarEventSender;

// A container that hears of the completed presses of the controls placed in
// it directly: name is the pressed control's name. The toolbar implements it.
class TAK_UI_ToolbarEventReceiver {
public:
    virtual ~TAK_UI_ToolbarEventReceiver() = default;
    virtual void receiveEvent(const QString& name, TAK_UI_ToolbarEventSender* sender) = 0;
};
