/*
 * Keeps one program-wide resize flag and a list of widgets painted from a copy of another size.
 * Paints add to the list through noteDrawnFromNearestSize, and endLiveResize empties it, asking
 * each surviving widget to repaint.
 */
#include "platform/graphics/LiveResize.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct LiveResizeState {
    bool inProgress = false;
    // A QPointer turns null when its widget is destroyed, so entries may outlive their widgets.
    std::vector<QPointer<QWidget>> drawnFromNearestSize;
};

LiveResizeState& state()
{
    static LiveResizeState live;
    return live;
}

} // namespace

bool liveResizeInProgress()
{
    return state().inProgress;
}

void beginLiveResize()
{
    state().inProgress = true;
}

void endLiveResize()
{
    LiveResizeState& live = state();
    // Cleared before the updates, so the repaints see the resize as over.
    live.inProgress = false;
    const std::vector<QPointer<QWidget>> widgets = std::move(live.drawnFromNearestSize);
    live.drawnFromNearestSize.clear();
    for (const QPointer<QWidget>& widget : widgets) {
        if (widget)
            widget->update();
    }
}

void noteDrawnFromNearestSize(QPaintDevice* device)
{
    auto* widget = dynamic_cast<QWidget*>(device);
    if (!widget)
        return;
    auto& widgets = state().drawnFromNearestSize;
    if (std::find(widgets.begin(), widgets.end(), widget) == widgets.end())
        widgets.emplace_back(widget);
}

} // namespace platform
