#include "platform/graphics/Styles.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
        QStyleOptionSlider lasting;
        if (const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr) {
            lasting = *bar;
            lasting.palette = lastingPalette(bar->palette);
            option = &lasting;
        }
        const qreal ratio = painter && painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (control != CC_ScrollBar || !option || !painter || option->rect.height() * ratio <= kBandDeviceRows ||
            ratio < 1 || ratio != std::floor(ratio) || painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect area = option->rect;
        // A band is drawn with only the parts of the bar that reach into it
        // (the track everywhere, the arrows at the ends, the thumb where it is).
        QStyleOptionSlider partial;
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        std::vector<std::pair<SubControl, QRect>> parts;
        if (slider) {
            partial = *slider;
            for (const SubControl part : {SC_ScrollBarGroove, SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarSubPage,
                                          SC_ScrollBarAddPage, SC_ScrollBarFirst, SC_ScrollBarLast, SC_ScrollBarSlider}) {
                if (slider->subControls & part)
                    parts.emplace_back(part, subControlRect(control, slider, part, widget));
            }
        }
        // Bands inside the track, away from its ends, the arrows and the
        // thumb, usually look alike: the first such band of a kind is kept,
        // and once a second one has been drawn and found the same, the
        // others of that kind are copies of it.
        constexpr SubControls kDistinct =
            SC_ScrollBarSubLine | SC_ScrollBarAddLine | SC_ScrollBarFirst | SC_ScrollBarLast | SC_ScrollBarSlider;
        struct Kind {
            int height;
            SubControls parts;
            QImage band;
            enum { Kept, Alike, Unlike } found;
        };
        std::vector<Kind> kinds;
        const int rows = std::max(1, int(kBandDeviceRows / ratio));
        for (int top = area.top(); top <= area.bottom(); top += rows) {
            const int height = std::min(rows, area.bottom() + 1 - top);
            const QStyleOptionComplex* drawn = option;
            Kind* kind = nullptr;
            if (slider) {
                const QRect bandArea(area.left(), top, area.width(), height);
                partial.subControls = SC_None;
                for (const auto& [part, rect] : parts) {
                    if (rect.intersects(bandArea))
                        partial.subControls |= part;
                }
                drawn = &partial;
                if (top > area.top() && top + height <= area.bottom() && !(partial.subControls & kDistinct)) {
                    const auto same = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& known) {
                        return known.height == height && known.parts == partial.subControls;
                    });
                    if (same != kinds.end() && same->found == Kind::Alike) {
                        painter->drawImage(QPointF(area.left(), top), same->band);
                        continue;
                    }
                    kind = same != kinds.end() ? &*same
                                               : &kinds.emplace_back(Kind{height, partial.subControls, {}, Kind::Kept});
                }
            }
            QImage band(QSize(area.width(), height) * ratio, QImage::Format_ARGB32_Premultiplied);
            band.setDevicePixelRatio(ratio);
            band.fill(Qt::transparent);
            {
                QPainter bandPainter(&band);
                bandPainter.translate(-area.left(), -top);
                QProxyStyle::drawComplexControl(control, drawn, &bandPainter, widget);
            }
            painter->drawImage(QPointF(area.left(), top), band);
            if (kind && kind->band.isNull())
                kind->band = band;
            else if (kind && kind->found == Kind::Kept)
                kind->found = band == kind->band ? Kind::Alike : Kind::Unlike;
        }
    }

private:
    // The style keeps pictures of a bar's parts (its arrows) in Qt's pixmap
    // cache under a name made of the palette's identity, and a palette set
    // anew has an identity of its own whatever its colours: a window whose
    // colour follows its activation would add the bar's pictures once more
    // at every change (until the cache's 10 MB are full, pushing
    // out what it held). A bar is drawn with the first palette of its
    // colours seen (of the last few), whose pictures are found again.
    QPalette lastingPalette(const QPalette& palette) const
    {
        const auto same = std::find(m_palettes.begin(), m_palettes.end(), palette);
        if (same != m_palettes.end()) {
            std::rotate(same, same + 1, m_palettes.end());
        } else {
            if (m_palettes.size() == kPalettesKept)
                m_palettes.erase(m_palettes.begin());
            m_palettes.push_back(palette);
        }
        QPalette lasting = m_palettes.back();
        lasting.setCurrentColorGroup(palette.currentColorGroup());
        return lasting;
    }

    static constexpr int kBandDeviceRows = 40;
    // The most recently used last.
    static constexpr std::size_t kPalettesKept = 8;
    mutable std::vector<QPalette> m_palettes;
};

// The application's style, without the animation of a widget's move: the
// main window moves its content area by an animation when the style has one,
// of no duration when not asked to animate, but an object made, started and
// thrown away at every size the window takes (each step of a live resize).
class StillContentStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Widget_Animation_Duration)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

template <typename Style>
QStyle* shared()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new Style(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

QStyle* bandedScrollBarStyle()
{
    return shared<BandedScrollBarStyle>();
}

QStyle* stillContentStyle()
{
    return shared<StillContentStyle>();
}

} // namespace platform
