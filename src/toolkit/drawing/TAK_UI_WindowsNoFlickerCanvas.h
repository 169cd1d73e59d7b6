#pragma once

#include "platform/graphics/Picture.h"
#include "platform/windows/Canvas.h"

#include <functional>

// The root of every custom-drawn control: it handles the platform's open and
// paint events, writes one diagnostic line per paint and raises "open" and
// "paint".
//
// Each raised event has one slot for the whole class chain. A layer above
// that handles an event before the window hears it overrides that event's
// handler (Event_open, Event_paint, Event_resized) and raises the same slot
// from its own steps, so a handler assigned through any base type runs at
// its place in the chain and cannot replace a layer's handling.
class TAK_UI_WindowsNoFlickerCanvas : public platform::Canvas {
public:
    explicit TAK_UI_WindowsNoFlickerCanvas(const QString& name = {});

    // Raised events.
    std::function<void()> open;
    std::function<void(platform::Graphics& g)> paint;

    bool defaultCanvasBehavior() const { return _defaultCanvasBehavior; }
    void setDefaultCanvasBehavior(bool on) { _defaultCanvasBehavior = on; }

    // Handlers of the platform's events; they always run, whatever a
    // subclass declares, and go on to Event_open and Event_paint.
    void Event_Open() final;
    void Event_Paint(platform::Graphics& g) final;

    // Asks for a repaint of the control: it is drawn once the current event
    // is done, with every other change asked for meanwhile in the same paint.
    virtual void Refresh(bool eraseBackground);

protected:
    // The handlers of this layer's own events: here they raise them. The
    // size-managed canvas overrides both.
    virtual void Event_open();
    virtual void Event_paint(platform::Graphics& g);

    // A blank picture of the child's size (no off-screen drawing is kept).
    platform::PicturePtr getBackgroundOfObject(const platform::Control* child) const;

private:
    bool _defaultCanvasBehavior { false };
};
