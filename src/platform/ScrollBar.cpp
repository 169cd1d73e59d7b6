#include "platform/ScrollBar.h"

#include "platform/Application.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The application's style, with a tall scroll bar drawn a band of rows at a
// time. The style fills and outlines the whole length of a vertical bar, and
// Qt's raster engine shares every fill of 96 spans or more (a span a row for
// a fill, two for an outline) out to its thread pool piece by piece and
// waits for it: on a double-resolution screen that handing over cost more
// than the drawing, at each paint of the bar. Each band is drawn into a
// picture of its own 40 device rows (the style sets clips of its own, so a
// clip could not confine it) and then onto the bar.
class BandedScrollBarStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const qreal ratio = painter && painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (control != CC_ScrollBar || !option || option->rect.height() * ratio <= kBandDeviceRows ||
            ratio < 1 || ratio != std::floor(ratio) || painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect area = option->rect;
        const int rows = std::max(1, int(kBandDeviceRows / ratio));
        for (int top = area.top(); top <= area.bottom(); top += rows) {
            const int height = std::min(rows, area.bottom() + 1 - top);
            QImage band(QSize(area.width(), height) * ratio, QImage::Format_ARGB32_Premultiplied);
            band.setDevicePixelRatio(ratio);
            band.fill(Qt::transparent);
            {
                QPainter bandPainter(&band);
                bandPainter.translate(-area.left(), -top);
                QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            }
            painter->drawImage(QPointF(area.left(), top), band);
        }
    }

private:
    static constexpr int kBandDeviceRows = 40;
};

// One style for every bar, made from the application's style when the first
// bar is made and gone with the application.
QStyle* scrollBarStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new BandedScrollBarStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void ScrollBar::setValue(int32_t value)
{
    changeValue(std::clamp(value, m_minimum, m_maximum));
}

void ScrollBar::setMinimum(int32_t minimum)
{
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
    bar->setStyle(scrollBarStyle());
    // The user's changes (thumb, arrows, track, keys, wheel over the bar).
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) {
        guarded([&] { changeValue(std::clamp<int32_t>(value, m_minimum, m_maximum)); });
    });
    return bar;
}

void ScrollBar::syncPeer()
{
    auto* bar = qobject_cast<QScrollBar*>(peer());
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
        bar->setOrientation(isHorizontal() ? Qt::Horizontal : Qt::Vertical);
    }
}

} // namespace platform
