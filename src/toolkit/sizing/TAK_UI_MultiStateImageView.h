#pragma once

#include "toolkit/sizing/TAK_UI_ImageView.h"

#include <functional>
#include <vector>

// A view that shows one state of a state strip: one picture holding every
// look in equal slices, stacked top to bottom (layout 0) or side by side.
// States count from 1. Before each drawing it asks its "getState" event for
// the state to show.
class TAK_UI_MultiStateImageView : public TAK_UI_ImageView {
public:
    explicit TAK_UI_MultiStateImageView(const QString& name = {});

    // Raised on every drawing; an answer outside 1..numberOfStates is ignored.
    std::function<int32_t()> getState;

    int32_t currentState() const { return _currentState; }
    // Sets the state (wrapping around) and redraws.
    void setCurrentStateProperty(int32_t state);
    int32_t numberOfStates() const { return _numberOfStates; }
    // Sets the number of states (at least 1) and redraws.
    void setNumberOfStatesProperty(int32_t count);

    int32_t sourceImageLayout() const { return m_sourceImageLayout; }
    void setSourceImageLayout(int32_t layout);
    void setSourceImage(const platform::PicturePtr& picture) override;

protected:
    // The handler of "getState", asked on every drawing: here it raises the
    // event (0 without a handler). A subclass that decides its state itself
    // overrides it, and the event is no longer raised.
    virtual int32_t Event_getState();
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
    virtual void drawState(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state);
    virtual platform::PicturePtr getImageForState(int32_t state);
    // Without redraw.
    virtual void setCurrentState(int32_t state);
    virtual void setNumberOfStates(int32_t count);

    platform::PicturePtr cachedImageForState;

private:
    void dropCachedSlice();

    int32_t m_sourceImageLayout = 0;
    int32_t _currentState = 0;
    int32_t _numberOfStates = 0;
    int32_t prev_state = -1;
    // Every state's slice once cut, by state: a view going back to a state
    // (the active look after a dialog, say) shows the same picture again,
    // with what that picture kept of its stretches.
    std::vector<platform::PicturePtr> m_sliceOfState;
};
