#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"

TAK_UI_RSScrollbar::TAK_UI_RSScrollbar(const QString& name)
    : platform::ScrollBar(name)
{
    platform::ScrollBar::valueChanged = [this] { Event_ValueChanged(); };
}

void TAK_UI_RSScrollbar::Event_ValueChanged()
{
    if (!disableEvents && valueChanged)
        valueChanged();
}

// The platform bar reports a change from within the call that makes it, so
// the flag covers exactly the change this call makes; it is cleared however
// the call ends.
class TAK_UI_RSScrollbar::Suppression {
public:
    Suppression(bool& flag, bool on)
        : m_flag(flag)
    {
        m_flag = on;
    }
    ~Suppression() { m_flag = false; }
    Suppression(const Suppression&) = delete;
    Suppression& operator=(const Suppression&) = delete;

private:
    bool& m_flag;
};

void TAK_UI_RSScrollbar::value(bool suppress, int32_t newValue)
{
    const Suppression scope(disableEvents, suppress);
    setValue(newValue);
}

void TAK_UI_RSScrollbar::maximum(bool suppress, int32_t newMaximum)
{
    const Suppression scope(disableEvents, suppress);
    setMaximum(newMaximum);
}

void TAK_UI_RSScrollbar::minimum(bool suppress, int32_t newMinimum)
{
    const Suppression scope(disableEvents, suppress);
    setMinimum(newMinimum);
}
