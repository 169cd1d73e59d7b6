/*
 * A canvas that follows its parent's size by its edge locks and within its bounds. initialize
 * takes over the locks and records the starting sizes; after that manageWidth and manageHeight
 * apply the parent's change since their last call and pass the step down to the child canvases.
 * The two axes are handled separately throughout. unmanagedWidth and unmanagedHeight hold the size
 * the canvas would have without bounds, which lets it come back from a limit without drifting.
 */
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"

#include "platform/windows/Window.h"
#include "toolkit/sizing/TAK_UI_RSContainerControl.h"
#include "toolkit/sizing/TAK_UI_RSWindow.h"

TAK_UI_SizeManagedCanvas::TAK_UI_SizeManagedCanvas(const QString& name)
    : TAK_UI_WindowsNoFlickerCanvas(name)
{
}

// ---- Bounds and setters -------------------------------------------------------

int32_t TAK_UI_SizeManagedCanvas::getBoundedWidth(int32_t value) const
{
    // A bound of 0 or less means no limit. With a minimum of 50 and a maximum of 200, 250 gives
    // 200 and 30 gives 50.
    if (!keepSizeInsideBounds() || !isHorizontalManagedResizeEnabled())
        return value;
    // With inconsistent bounds (minimum above maximum) a value above the
    // maximum takes the maximum; only values below both take the minimum.
    if (value > maxWidth() && maxWidth() > 0)
        return maxWidth();
    if (value < minWidth() && minWidth() > 0)
        return minWidth();
    return value;
}

int32_t TAK_UI_SizeManagedCanvas::getBoundedHeight(int32_t value) const
{
    if (!keepSizeInsideBounds() || !isVerticalManagedResizeEnabled())
        return value;
    if (value > maxHeight() && maxHeight() > 0)
        return maxHeight();
    if (value < minHeight() && minHeight() > 0)
        return minHeight();
    return value;
}

void TAK_UI_SizeManagedCanvas::setWidth(int32_t value)
{
    setScreenWidth(getBoundedWidth(value));
    // The width is read back after bounding, so later parent changes count from the size really
    // taken.
    unmanagedWidth = width();
    manageChildsWidth();
}

void TAK_UI_SizeManagedCanvas::setHeight(int32_t value)
{
    setScreenHeight(getBoundedHeight(value));
    unmanagedHeight = height();
    manageChildsHeight();
}

void TAK_UI_SizeManagedCanvas::setManagedResizeDirections(bool horizontal, bool vertical)
{
    managedResizeHorizontalDisabled = !horizontal;
    managedResizeVerticalDisabled = !vertical;
}

void TAK_UI_SizeManagedCanvas::resizeToBounds(bool flag)
{
    resizeToBoundWidth(flag);
    resizeToBoundHeight(flag);
}

void TAK_UI_SizeManagedCanvas::resizeToBoundWidth(bool)
{
    // This is a normal managed step, so it also applies a parent change not yet taken over.
    // Without a right lock the width stays as it is.
    manageWidth();
}

void TAK_UI_SizeManagedCanvas::resizeToBoundHeight(bool)
{
    manageHeight();
}

void TAK_UI_SizeManagedCanvas::resizeToDefaults()
{
    resizeToDefaultWidth();
    resizeToDefaultHeght();
}

// A default of -1 means none: there is nothing to take.
void TAK_UI_SizeManagedCanvas::resizeToDefaultWidth()
{
    if (defaultWidth >= 0 && width() != defaultWidth)
        setWidth(defaultWidth);
}

void TAK_UI_SizeManagedCanvas::resizeToDefaultHeght()
{
    if (defaultHeight >= 0 && height() != defaultHeight)
        setHeight(defaultHeight);
}

void TAK_UI_SizeManagedCanvas::setWidthByContent()
{
    // Goes straight to the screen width: no bounds are applied here, unmanagedWidth keeps its
    // value and the children are not managed.
    setScreenWidth(getWidthByContent());
}

void TAK_UI_SizeManagedCanvas::setHeightByContent()
{
    setScreenHeight(getHeightByContent());
}

void TAK_UI_SizeManagedCanvas::resizeToContentWidth(bool force)
{
    const int32_t content = getWidthByContent();
    // Without force the canvas only grows: with a content width of 120, a width of 100 is raised
    // and one of 150 stays.
    if (width() < content || force)
        setWidth(content);
}

void TAK_UI_SizeManagedCanvas::resizeToContentHeight(bool force)
{
    const int32_t content = getHeightByContent();
    if (height() < content || force)
        setHeight(content);
}

void TAK_UI_SizeManagedCanvas::resizeToContent(bool force)
{
    resizeToContentWidth(force);
    resizeToContentHeight(force);
}

// ---- Initialisation and paint ------------------------------------------------

void TAK_UI_SizeManagedCanvas::removeAllRealLocks()
{
    edgeLockTop = false;
    edgeLockBottom = false;
    edgeLockLeft = false;
    edgeLockRight = false;
}

void TAK_UI_SizeManagedCanvas::initialize()
{
    if (initialized)
        return;
    // Set before the handlers run, so a call back into initialize from one of them returns at
    // once.
    initialized = true;
    Initialize_PreOpen();
    if (open)
        open();
    Initialize_PostOpen();
    // Read after the open handler, which can therefore still change the locks. The real locks are
    // then cleared, and from here on the managed steps go by these copies.
    lockTopState = edgeLockTop;
    lockBottomState = edgeLockBottom;
    lockLeftState = edgeLockLeft;
    lockRightState = edgeLockRight;
    removeAllRealLocks();
    // Recorded before initialResize, whose managed steps would otherwise take the parent's whole
    // size as a change.
    prevParentWidth = getParentWidth();
    prevParentHeight = getParentHeight();
    unmanagedWidth = width();
    unmanagedHeight = height();
    initialResize();
    // Taken last, so the first paint does not report the initial resize as a change.
    prev_W = width();
    prev_H = height();
}

void TAK_UI_SizeManagedCanvas::initialResize()
{
    if (initialResizeToDefaultWidth)
        resizeToDefaultWidth();
    if (initialResizeToDefaultHeight)
        resizeToDefaultHeght();
    resizeToBounds(false);
}

void TAK_UI_SizeManagedCanvas::Event_open()
{
    initialize();
}

void TAK_UI_SizeManagedCanvas::paintContent(platform::Graphics& g)
{
    if (paint)
        paint(g);
}

void TAK_UI_SizeManagedCanvas::Event_paint(platform::Graphics& g)
{
    // Size changes are noticed at paint time, after the content is drawn. A change of both width
    // and height raises the resized event once, and several changes between two paints count as
    // one.
    paintContent(g);
    bool changed = false;
    if (prev_W != width()) {
        prev_W = width();
        changed = true;
    }
    if (prev_H != height()) {
        prev_H = height();
        changed = true;
    }
    if (changed)
        Event_resized();
}

void TAK_UI_SizeManagedCanvas::Event_resized()
{
    if (resized)
        resized();
}

// ---- Managed resizing ----------------------------------------------------------

void TAK_UI_SizeManagedCanvas::manageSize()
{
    // A resize can arrive before the open event; without this the locks and the parent's starting
    // size would not be known yet.
    initialize();
    manageWidth();
    manageHeight();
}

namespace {
// The window or container control that holds a control.
TAK_UI_RSContainerControl* holdingContainer(const platform::Control* control)
{
    // Starts at the parent, so the nearest container wins when containers are nested.
    for (platform::Control* p = control->parent(); p; p = p->parent()) {
        if (auto* container = dynamic_cast<TAK_UI_RSContainerControl*>(p))
            return container;
    }
    return nullptr;
}
} // namespace

int32_t TAK_UI_SizeManagedCanvas::getParentWidth() const
{
    if (parent())
        return parent()->width();
    return window() ? window()->width() : 0;
}

int32_t TAK_UI_SizeManagedCanvas::getParentHeight() const
{
    if (parent())
        return parent()->height();
    return window() ? window()->height() : 0;
}

void TAK_UI_SizeManagedCanvas::manageWidth()
{
    const int32_t d = getParentWidth() - prevParentWidth;
    // Updated at once, so a second call in the same step, from the window's pass or a parent
    // canvas, sees a difference of 0.
    prevParentWidth = getParentWidth();
    if (lockLeftState && lockRightState) {
        // Take a width of 180, a maximum of 200 and a parent that grows by 50: unmanagedWidth
        // becomes 230 and the width stops at 200. When the parent shrinks by 50 again,
        // unmanagedWidth is back at 180 and so is the width; subtracting from the bounded width
        // would give 150.
        unmanagedWidth += d;
        int32_t w;
        if ((maxWidth() < unmanagedWidth && d > 0) || (unmanagedWidth < minWidth() && d < 0))
            w = getBoundedWidth(width() + d);
        else
            w = unmanagedWidth;
        setScreenWidth(getBoundedWidth(w));
        manageChildsWidth();
    } else if (lockRightState) {
        // Locked on the right alone, the canvas moves instead of stretching: a parent going from
        // 400 to 430 moves left from 100 to 130, which keeps the distance to the right edge.
        setLeft(left() + d);
        setScreenWidth(getBoundedWidth(getBoundedWidth(width())));
        manageChildsWidth();
    }
}

void TAK_UI_SizeManagedCanvas::manageHeight()
{
    const int32_t d = getParentHeight() - prevParentHeight;
    prevParentHeight = getParentHeight();
    // The same steps as in manageWidth, with top and bottom in place of left and right.
    if (lockTopState && lockBottomState) {
        unmanagedHeight += d;
        int32_t h;
        if ((maxHeight() < unmanagedHeight && d > 0) || (unmanagedHeight < minHeight() && d < 0))
            h = getBoundedHeight(height() + d);
        else
            h = unmanagedHeight;
        setScreenHeight(getBoundedHeight(h));
        manageChildsHeight();
    } else if (lockBottomState) {
        setTop(top() + d);
        setScreenHeight(getBoundedHeight(getBoundedHeight(height())));
        manageChildsHeight();
    }
}

void TAK_UI_SizeManagedCanvas::setChilds()
{
    // A container takes precedence over the window. Without either, an empty list is used, so the
    // loops over the children need no null check.
    TAK_UI_SizeManagedControlHolder* holder = holdingContainer(this);
    if (!holder)
        holder = dynamic_cast<TAK_UI_RSWindow*>(window());
    childs = holder ? holder->getSizeManagedControlChildsOfItem(this) : std::make_shared<TAK_UI_SizeManagedControlList>();
}

void TAK_UI_SizeManagedCanvas::manageChildsWidth()
{
    setChilds();
    // Holds the list itself, not a copy of its items. It stays alive if a nested call replaces
    // childs, and the index loop reads the size anew at each step.
    const auto list = childs;
    for (size_t i = 0; i < list->size(); ++i) {
        // Size-managed controls of another class are skipped, as the step for a single axis is
        // called on the canvas type.
        if (auto* child = dynamic_cast<TAK_UI_SizeManagedCanvas*>((*list)[i]))
            child->manageWidth();
    }
}

void TAK_UI_SizeManagedCanvas::manageChildsHeight()
{
    // Looked up again for each step, so a tree rebuilt since the last one is taken into account.
    setChilds();
    const auto list = childs;
    for (size_t i = 0; i < list->size(); ++i) {
        if (auto* child = dynamic_cast<TAK_UI_SizeManagedCanvas*>((*list)[i]))
            child->manageHeight();
    }
}
