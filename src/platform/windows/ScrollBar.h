#pragma once

#include "platform/windows/Control.h"

#include <cstdint>
#include <functional>

namespace platform {

// A scroll bar: horizontal when wider than high, vertical otherwise. It keeps
// its own value, range and steps, so it works detached too; placed on a
// window it shows them through a QScrollBar. The value always lies within
// minimum and maximum (a new range moves it in), and every change of it,
// by the user or by code, raises "valueChanged" from within the call or
// the user's action that made it.
class ScrollBar : public Control {
public:
    using Control::Control;

    // Raised after each change of the value.
    std::function<void()> valueChanged;

    int32_t value() const { return m_value; }
    void setValue(int32_t value);
    int32_t minimum() const { return m_minimum; }
    // A minimum above the maximum raises the maximum to it.
    void setMinimum(int32_t minimum);
    int32_t maximum() const { return m_maximum; }
    // A maximum below the minimum lowers the minimum to it.
    void setMaximum(int32_t maximum);
    int32_t lineStep() const { return m_lineStep; }
    void setLineStep(int32_t step);
    int32_t pageStep() const { return m_pageStep; }
    void setPageStep(int32_t step);
    // Live scrolling: the value follows the thumb while it is dragged
    // (otherwise only when it is let go).
    bool liveScroll() const { return m_liveScroll; }
    void setLiveScroll(bool on);

    bool isHorizontal() const { return width() > height(); }

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;
    void sizeChanged() override;

private:
    void setRange(int32_t minimum, int32_t maximum);
    void changeValue(int32_t value);

    int32_t m_value { 0 };
    int32_t m_minimum { 0 };
    int32_t m_maximum { 100 };
    int32_t m_lineStep { 1 };
    int32_t m_pageStep { 20 };
    bool m_liveScroll { true };
};

} // namespace platform
