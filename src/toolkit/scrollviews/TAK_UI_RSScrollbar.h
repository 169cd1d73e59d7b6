#pragma once

#include "platform/windows/ScrollBar.h"

#include <cstdint>
#include <functional>

// A scroll bar whose value, minimum and maximum can be written from code
// without the change coming back as "valueChanged", as if the user had moved
// the bar: a scroll view writes its bound bars at every paint and must not
// take that as a scroll request. The user's own changes always come through.
class TAK_UI_RSScrollbar : public platform::ScrollBar {
public:
    explicit TAK_UI_RSScrollbar(const QString& name = {});

    // Raised event.
    std::function<void()> valueChanged;

    // Handler of the platform bar's value change.
    void Event_ValueChanged();

    // Setters; suppress keeps this one change (and a value moved into a new
    // range) from raising valueChanged.
    void value(bool suppress, int32_t newValue);
    void maximum(bool suppress, int32_t newMaximum);
    void minimum(bool suppress, int32_t newMinimum);
    using platform::ScrollBar::maximum;
    using platform::ScrollBar::minimum;
    using platform::ScrollBar::value;

private:
    // Suppression lasts exactly one setter call.
    class Suppression;

    bool disableEvents = false;
};
