/*
 * Keeps value, range and steps in its own fields and mirrors them in a QScrollBar while a peer
 * exists. Changes by code and by the user both end in changeValue, which stores the value, updates
 * the bar and raises the callback. Signals of the bar are blocked whenever code writes its range
 * or value, so that only real user input comes back through the connection made in createPeer.
 */
#include "platform/windows/ScrollBar.h"

#include "platform/graphics/Styles.h"
#include "platform/system/UnhandledExceptions.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace platform {

void ScrollBar::setValue(int32_t value)
{
    changeValue(std::clamp(value, m_minimum, m_maximum));
}

void ScrollBar::setMinimum(int32_t minimum)
{
    // With a range of 0 to 100, a minimum of 150 gives 150 to 150.
    setRange(minimum, std::max(m_maximum, minimum));
}

void ScrollBar::setMaximum(int32_t maximum)
{
    setRange(std::min(m_minimum, maximum), maximum);
}

void ScrollBar::setRange(int32_t minimum, int32_t maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    if (auto* bar = qobject_cast<QScrollBar*>(peer())) {
        const QSignalBlocker blocker(bar);
        bar->setRange(m_minimum, m_maximum);
    }
    // Comes after the new limits are stored. A value of 80 in a range cut to 0 to 50 becomes 50
    // and is reported as a change.
    changeValue(std::clamp(m_value, m_minimum, m_maximum));
}

void ScrollBar::setLineStep(int32_t step)
{
    m_lineStep = step;
    if (auto* bar = qobject_cast<QScrollBar*>(peer()))
        bar->setSingleStep(std::max(0, step));
}

void ScrollBar::setPageStep(int32_t step)
{
    m_pageStep = step;
    if (auto* bar = qobject_cast<QScrollBar*>(peer()))
        bar->setPageStep(std::max(0, step));
}

void ScrollBar::setLiveScroll(bool on)
{
    m_liveScroll = on;
    if (auto* bar = qobject_cast<QScrollBar*>(peer()))
        bar->setTracking(on);
}

// The one place where the value changes: the peer follows without echoing
// the change back, and the change is reported before the call returns.
void ScrollBar::changeValue(int32_t value)
{
    if (value == m_value)
        return;
    // Stored before the callback runs, so a handler reads the new value, and setting the same
    // value again from there ends at the check above.
    m_value = value;
    if (auto* bar = qobject_cast<QScrollBar*>(peer()); bar && bar->value() != value) {
        const QSignalBlocker blocker(bar);
        bar->setValue(value);
    }
    if (valueChanged)
        valueChanged();
}

QWidget* ScrollBar::createPeer(QWidget* parentPeer)
{
    auto* bar = new QScrollBar(isHorizontal() ? Qt::Horizontal : Qt::Vertical, parentPeer);
    bar->setStyle(bandedScrollBarStyle());
    // The user's changes (thumb, arrows, track, keys, wheel over the bar).
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) {
        guarded([&] { changeValue(std::clamp<int32_t>(value, m_minimum, m_maximum)); });
    });
    return bar;
}

void ScrollBar::syncPeer()
{
    auto* bar = qobject_cast<QScrollBar*>(peer());
    // A new QScrollBar starts at value 0. Without the blocker, a range of 10 to 50 would move it
    // to 10 and report that, overwriting a stored value of 30 before it is applied below.
    const QSignalBlocker blocker(bar);
    bar->setOrientation(isHorizontal() ? Qt::Horizontal : Qt::Vertical);
    bar->setRange(m_minimum, m_maximum);
    bar->setValue(m_value);
    bar->setSingleStep(std::max(0, m_lineStep));
    bar->setPageStep(std::max(0, m_pageStep));
    bar->setTracking(m_liveScroll);
}

void ScrollBar::sizeChanged()
{
    if (auto* bar = qobject_cast<QScrollBar*>(peer())) {
        const QSignalBlocker blocker(bar);
        // The shape decides the orientation, so a resize can turn the bar; equal width and height
        // give a vertical one.
        bar->setOrientation(isHorizontal() ? Qt::Horizontal : Qt::Vertical);
    }
}

} // namespace platform
