/*
 * Shows one slice of a picture strip. On drawing, drawView settles the current state, drawState
 * fetches that state's slice from getImageForState, and the inherited drawBackground draws it with
 * the caps. Slices are cut on first use and kept until the strip, the number of states or the
 * layout changes.
 */
#include "toolkit/sizing/TAK_UI_MultiStateImageView.h"

#include "toolkit/drawing/TAK_UI_Module.h"

TAK_UI_MultiStateImageView::TAK_UI_MultiStateImageView(const QString& name)
    : TAK_UI_ImageView(name)
{
}

void TAK_UI_MultiStateImageView::setCurrentStateProperty(int32_t state)
{
    // setCurrentState may wrap the value, so the state shown can differ from the argument.
    setCurrentState(state);
    invalidate(true);
}

void TAK_UI_MultiStateImageView::setNumberOfStatesProperty(int32_t count)
{
    setNumberOfStates(count);
    invalidate(true);
}

// The cut slice belongs to the strip, the count and the layout it was cut
// with; any change of them drops it.
void TAK_UI_MultiStateImageView::dropCachedSlice()
{
    cachedImageForState.reset();
    prev_state = -1;
    m_sliceOfState.clear();
}

void TAK_UI_MultiStateImageView::setSourceImageLayout(int32_t layout)
{
    if (layout != m_sourceImageLayout)
        dropCachedSlice();
    m_sourceImageLayout = layout;
}

void TAK_UI_MultiStateImageView::setSourceImage(const platform::PicturePtr& picture)
{
    TAK_UI_ImageView::setSourceImage(picture);
    // Dropped without comparing, even when the same picture is set again.
    dropCachedSlice();
}

void TAK_UI_MultiStateImageView::setCurrentState(int32_t state)
{
    const int32_t n = _numberOfStates;
    // With three states, 0 goes to 3 and 4 goes to 1, so stepping past either end carries on at
    // the other.
    if (state < 1)
        _currentState = n;
    else if (state > n)
        _currentState = 1;
    else
        _currentState = state;
}

void TAK_UI_MultiStateImageView::setNumberOfStates(int32_t count)
{
    const int32_t newCount = count >= 1 ? count : 1;
    if (newCount != _numberOfStates)
        dropCachedSlice();
    _numberOfStates = newCount;
    // Lowering the count clamps the current state to the last one; it does not wrap to 1 as
    // setCurrentState does.
    if (_numberOfStates < _currentState)
        _currentState = _numberOfStates;
}

int32_t TAK_UI_MultiStateImageView::Event_getState()
{
    return getState ? getState() : 0;
}

void TAK_UI_MultiStateImageView::drawView(platform::Graphics& g, TAK_UI_Rect& rect)
{
    const int32_t answer = Event_getState();
    // An answer out of range keeps the state last shown. It is not wrapped, so the 0 given without
    // a handler does not select the last state.
    if (answer >= 1 && answer <= _numberOfStates)
        _currentState = answer;
    drawState(g, rect, _currentState);
}

void TAK_UI_MultiStateImageView::drawState(platform::Graphics& g, TAK_UI_Rect& rect, int32_t state)
{
    const platform::PicturePtr picture = getImageForState(state);
    // The slice stands in for the whole picture, so caps and resize modes are measured against the
    // slice's size.
    drawBackground(g, rect, picture.get(), topCapHeight, leftCapWidth, rightCapWidth, bottomCapHeight);
}

platform::PicturePtr TAK_UI_MultiStateImageView::getImageForState(int32_t state)
{
    const platform::PicturePtr& strip = sourceImage();
    if (!strip || _numberOfStates <= 0)
        return nullptr;
    // The last slice is tried first, then the slices kept by state. A null slice counts as not
    // cached and is cut again at the next request.
    if (cachedImageForState && state == prev_state)
        return cachedImageForState;
    prev_state = state;
    const bool known = state >= 1 && state <= _numberOfStates;
    if (known && size_t(state) <= m_sliceOfState.size() && m_sliceOfState[size_t(state) - 1]) {
        cachedImageForState = m_sliceOfState[size_t(state) - 1];
        return cachedImageForState;
    }
    // The slice size stays a double until the offset is worked out, so fractions are not lost
    // before multiplying. A strip 90 high with three states gives state 2 the offset 30 and the
    // height 30.
    const double n = _numberOfStates;
    const int32_t W = strip->width(), H = strip->height();
    int32_t x = 0, y = 0, w = W, h = H;
    if (m_sourceImageLayout == 0) {
        y = platform::toInt32((H / n) * (state - 1));
        h = platform::toInt32(H / n);
    } else {
        x = platform::toInt32((W / n) * (state - 1));
        w = platform::toInt32(W / n);
    }
    cachedImageForState = TAK_UI_Module::getPictureRectCopy(strip, x, y, w, h, false);
    // Only states in 1..count are kept, since state - 1 is the index into the vector.
    if (known) {
        if (m_sliceOfState.size() < size_t(state))
            m_sliceOfState.resize(size_t(state));
        m_sliceOfState[size_t(state) - 1] = cachedImageForState;
    }
    return cachedImageForState;
}
