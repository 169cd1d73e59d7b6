#pragma once

#include "platform/Canvas.h"
#include "platform/Picture.h"

#include <functional>

// The root of every custom-drawn control: it handles the platform's open and
// paint events, writes one diagnostic line per paint and raises its own
// "open" and "paint". Each toolkit layer above binds its handlers to the slots
// of the layer below and declares slots of its own under the same names.
class TAK_UI_WindowsNoFlickerCanvas : public platform::Canvas {
public:
    explicit TAK_UI_WindowsNoFlickerCanvas(const QString& name = {});

    // Raised events.
    std::function<void()> open;
    std::function<void(platform::Graphics& g)> paint;

    bool defaultCanvasBehavior() const { return _defaultCanvasBehavior; }
    void setDefaultCanvasBehavior(bool on) { _defaultCanvasBehavior = on; }

    // Handlers of the platform's events; they always run, whatever a
    // subclass declares.
    void Event_Open() final;
    void Event_Paint(platform::Graphics& g) final;

    // Repaints the control now; asked for while it paints, the repaint is
    // deferred instead of recursive.
    virtual void Refresh(bool eraseBackground);

protected:
    // A blank picture of the child's size (no off-screen drawing is kept).
    platform::PicturePtr getBackgroundOfObject(const platform::Control* child) const;

private:
    bool _defaultCanvasBehavior { false };
};
