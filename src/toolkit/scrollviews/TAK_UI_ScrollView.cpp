/*
 * Shows a list of sub-views through a scrollable window, with one rectangle kept per sub-view and
 * a content rectangle around them. Layout is lazy: list changes set needLayout, and layoutIfNeeded
 * rebuilds the rectangles before they are read. A paint redoes the layout, then aligns the
 * content, brings the bound bars into line and draws background, sub-views and border in that
 * order. Drawing, hit testing and partial refresh must share one mapping, scroll position plus
 * alignment offset, or clicks would miss what is on screen.
 */
#include "toolkit/scrollviews/TAK_UI_ScrollView.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/Diagnostics.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"

#include <algorithm>
#include <cmath>
#include <limits>

using platform::toInt32;

namespace {

// Takes a 64-bit sum so that adding a large wheel step to a bar value stops at the 32-bit limits
// and does not wrap round.
int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

TAK_UI_ScrollView::TAK_UI_ScrollView(const QString& name)
    : TAK_UI_View(name)
{
}

TAK_UI_ScrollView::~TAK_UI_ScrollView() = default;

// ---- Sub-view list --------------------------------------------------------------

void TAK_UI_ScrollView::addSubView(const ViewPtr& view)
{
    // A view drawing itself as its own sub-view would never end.
    if (!view || view.get() == this)
        return;
    // The two lists run in parallel: an index means the same sub-view in both, so they must grow
    // and shrink together.
    subViewsArray.push_back(view);
    subViewsRectArray.push_back(view->getViewRect());
    needLayout = true;
}

void TAK_UI_ScrollView::removeAllSubViews(bool redraw)
{
    subViewsArray.clear();
    subViewsRectArray.clear();
    needLayout = true;
    if (redraw)
        this->redraw();
}

TAK_UI_ScrollView::ViewPtr TAK_UI_ScrollView::getSubViewAtIndex(int32_t index) const
{
    // The find functions' -1 ends here as null, so their result can be passed in unchecked.
    if (index < 0 || index >= getSubViewCount())
        return nullptr;
    return subViewsArray[size_t(index)];
}

int32_t TAK_UI_ScrollView::findSubViewIndexByTag(const QVariant& tag) const
{
    // Searching from the end means that of several sub-views with the same tag the last one in the
    // list is found.
    for (int32_t i = getSubViewCount() - 1; i >= 0; --i) {
        const ViewPtr& view = subViewsArray[size_t(i)];
        if (view && view->tag == tag)
            return i;
    }
    return -1;
}

TAK_UI_ScrollView::ViewPtr TAK_UI_ScrollView::getSubViewWithTag(const QVariant& tag) const
{
    return getSubViewAtIndex(findSubViewIndexByTag(tag));
}

TAK_UI_ScrollView::ViewPtr TAK_UI_ScrollView::getSubViewAtPoint(int32_t x, int32_t y)
{
    return getSubViewAtIndex(findSubViewIndexByPoint(x, y));
}

const TAK_UI_Rect* TAK_UI_ScrollView::rectAt(size_t i) const
{
    // The pointer is borrowed from the list entry and must not be kept past a change of the list
    // or a new layout.
    return i < subViewsRectArray.size() ? subViewsRectArray[i].get() : nullptr;
}

void TAK_UI_ScrollView::refreshSubView(int32_t index)
{
    if (index < 0 || index >= getSubViewCount())
        return;
    const TAK_UI_Rect* rect = rectAt(size_t(index));
    // Without a rectangle or a finished layout the place on screen is unknown, so the whole
    // control is repainted.
    if (!rect || !contentSizeRect) {
        redraw();
        return;
    }
    // Where drawSubViews drew it, widened to whole pixels and by one more
    // for the edges of antialiased drawing.
    const double x = rect->x_min() - (double(scrollPositionX) + contentAlignOffsetX);
    const double y = rect->y_min() - (double(scrollPositionY) + contentAlignOffsetY);
    // The area is cut to the control. A sub-view at x 10.4 and 30 wide gives left 9 and right 42,
    // the right side being exclusive; one that is scrolled out of view leaves an empty area and
    // asks for no paint.
    const int left = std::max(0, int(std::floor(x)) - 1);
    const int top = std::max(0, int(std::floor(y)) - 1);
    const int right = std::min(width(), int(std::ceil(x + rect->w)) + 1);
    const int bottom = std::min(height(), int(std::ceil(y + rect->h)) + 1);
    if (right > left && bottom > top)
        refreshArea(left, top, right - left, bottom - top);
}

// ---- Layout -------------------------------------------------------------------

void TAK_UI_ScrollView::layoutSubViews()
{
    // Needs a rectangle list at least as long as the sub-view list, which layoutIfNeeded provides.
    // A null sub-view keeps the entry it had.
    for (size_t i = 0; i < subViewsArray.size(); ++i) {
        if (subViewsArray[i])
            subViewsRectArray[i] = subViewsArray[i]->getViewRect();
    }
}

// The flag is cleared only at the end, so layoutSubViews and layoutContentRect must not call
// anything that leads back here, such as scrollHNeeded or findSubViewIndexByPoint; that would
// recurse without end.
void TAK_UI_ScrollView::layoutIfNeeded()
{
    if (!needLayout)
        return;
    // One rectangle per sub-view, whatever a subclass did to the lists.
    subViewsRectArray.resize(subViewsArray.size());
    layoutSubViews();
    subViewsRectArray.resize(subViewsArray.size());
    layoutContentRect();
    needLayout = false;
}

// The bounds start at 0, so the content normally includes the origin; with
// scrollAreaUseRealContenSize they start at the first rectangle instead. A single sub-view
// covering 50 to 149 gives a width of 150 in the first case and 100 from x 50 in the second.
void TAK_UI_ScrollView::layoutContentRect()
{
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    for (size_t i = 0; i < subViewsRectArray.size(); ++i) {
        const TAK_UI_Rect* r = rectAt(i);
        if (!r)
            continue;
        if (i == 0 && scrollAreaUseRealContenSize) {
            minX = toInt32(r->x_min());
            minY = toInt32(r->y_min());
            maxX = toInt32(r->x_max());
            maxY = toInt32(r->y_max());
        }
        if (r->x_min() < minX)
            minX = toInt32(r->x_min());
        if (r->y_min() < minY)
            minY = toInt32(r->y_min());
        if (maxX < r->x_max())
            maxX = toInt32(r->x_max());
        if (maxY < r->y_max())
            maxY = toInt32(r->y_max());
    }
    // Here the content never starts before 0, so the part of a sub-view at negative coordinates
    // adds nothing to the scroll area.
    if (!scrollAreaUseRealContenSize) {
        minX = std::max(minX, 0);
        minY = std::max(minY, 0);
    }
    // Inclusive edges need the + 1, and the subtraction is done in double so that it cannot
    // overflow 32 bits. An empty list gives a 1 by 1 rectangle, not null.
    contentSizeRect = TAK_UI_Rect::make(minX, minY, double(maxX) - minX + 1, double(maxY) - minY + 1);
    if (platform::isLogging())
        platform::log(QStringLiteral("Content rect= ") + contentSizeRect->toString());
}

// ---- Content alignment ---------------------------------------------------------

int32_t TAK_UI_ScrollView::alignedOffset(int32_t mode, bool scrolls, double minEdge, double medEdge, double maxEdge,
                                         int32_t extent, int32_t current) const
{
    // Scrolling content is tied to its minimum edge whatever the mode, so that scroll position 0
    // shows its first pixel.
    if (scrolls)
        return toInt32(minEdge);
    // The result is subtracted when drawing, so a negative offset moves the content right or down.
    // Content 0 to 99 in a control of 300 gets -100 when centred, landing on 100 to 199, and -200
    // at the far edge, landing on 200 to 299. An unknown mode keeps the current offset.
    switch (mode) {
    case 0:
    case 1:
        return toInt32(minEdge);
    case 2:
        return toInt32(medEdge - extent / 2.0);
    case 3:
        return toInt32(maxEdge - extent + 1);
    default:
        return current;
    }
}

void TAK_UI_ScrollView::alignContent(bool redraw)
{
    // Must run before contentSizeRect is dereferenced below, since the layout creates it.
    layoutIfNeeded();
    const bool scrollsH = scrollHNeeded();
    const bool scrollsV = scrollVNeeded();
    const TAK_UI_Rect& c = *contentSizeRect;
    contentAlignOffsetX =
        alignedOffset(contentAlignModeH, scrollsH, c.x_min(), c.x_med(), c.x_max(), width(), contentAlignOffsetX);
    contentAlignOffsetY =
        alignedOffset(contentAlignModeV, scrollsV, c.y_min(), c.y_med(), c.y_max(), height(), contentAlignOffsetY);
    if (redraw)
        this->redraw();
}

// The offsets are recomputed at once, not at the next paint, so a hit test made in between already
// uses the new alignment.
void TAK_UI_ScrollView::setContentAlign(int32_t modeH, int32_t modeV, bool redraw)
{
    contentAlignModeH = modeH;
    contentAlignModeV = modeV;
    alignContent(redraw);
}

// ---- Paint ----------------------------------------------------------------------

bool TAK_UI_ScrollView::backgroundCoversOpaquely() const
{
    const platform::Picture* picture = backgroundImage.get();
    // Without a usable picture drawBackground fills the whole control with white, which is opaque.
    if (!picture || picture->width() < 1 || picture->height() < 1)
        return true;
    // These are the modes that reach both dimensions of the control; the others can leave strips
    // uncovered. The list must stay in step with the switch in drawBackground.
    const bool fills = backgroundImageScaleMode == 7 || backgroundImageScaleMode == 3 ||
        backgroundImageScaleMode < 0 || backgroundImageScaleMode > 7;
    return fills && picture->isOpaque();
}

void TAK_UI_ScrollView::Initialize_PostOpen()
{
    TAK_UI_View::Initialize_PostOpen();
    // The background is chosen by the "open" event.
    setOpaque(backgroundCoversOpaquely());
}

void TAK_UI_ScrollView::drawView(platform::Graphics& g, TAK_UI_Rect&)
{
    // Checked again for a background changed since (drawn over the whole
    // control at this paint whatever is answered).
    setOpaque(backgroundCoversOpaquely());
    // A sub-view's rectangle may have changed without this view being told, so each paint asks for
    // them again.
    needLayout = true;
    layoutIfNeeded();
    alignContent(false);
    // Must come before the drawing: syncing a bar can pull the scroll position back into range,
    // and drawSubViews reads that position.
    updateScrollBars();
    // The order of the slots decides what covers what: drawing done here lies under the
    // background, while drawing done in didPaintSubViews lies over the sub-views but under the
    // border.
    if (willPaintBackground)
        willPaintBackground(g);
    drawBackground(g);
    if (didPaintBackground)
        didPaintBackground(g);
    if (willPaintSubViews)
        willPaintSubViews(g);
    drawSubViews(g);
    if (didPaintSubViews)
        didPaintSubViews(g);
    drawBorder(g);
    // Marked stale again so that the next hit test or scroll check after this paint also fetches
    // fresh rectangles.
    needLayout = true;
}

void TAK_UI_ScrollView::drawBackground(platform::Graphics& g)
{
    const int gw = g.width();
    const int gh = g.height();
    if (gw < 1 || gh < 1)
        return;
    const platform::Picture* picture = backgroundImage.get();
    if (!picture || picture->width() < 1 || picture->height() < 1) {
        g.setForeColor(platform::Color::rgb(255, 255, 255));
        g.fillRect(0, 0, gw, gh);
        return;
    }
    const double pw = picture->width();
    const double ph = picture->height();
    // The scale each axis would need to fill the control. The early returns above keep both
    // divisors and both results above zero.
    const double widthRatio = gw / pw;
    const double heightRatio = gh / ph;
    double dw = gw;
    double dh = gh;
    auto byWidth = [&] {
        dw = gw;
        dh = std::round(ph * widthRatio);
    };
    auto byHeight = [&] {
        dw = std::round(pw * heightRatio);
        dh = gh;
    };
    switch (backgroundImageScaleMode) {
    case 0:
        dw = pw;
        dh = ph;
        break;
    case 1:
        dh = ph;
        break;
    case 2:
        dw = pw;
        break;
    case 4:
        byWidth();
        break;
    case 5:
        byHeight();
        break;
    case 6:
        // The smaller ratio fits the whole picture in, the larger one covers the control and lets
        // the rest run over. A 200 by 100 picture in a 400 by 300 control has the ratios 2 and 3:
        // mode 6 draws it 400 by 200, mode 7 600 by 300.
        widthRatio < heightRatio ? byWidth() : byHeight();
        break;
    case 7:
        widthRatio < heightRatio ? byHeight() : byWidth();
        break;
    default: // 3 and unknown modes: stretched to both
        break;
    }
    // Codes here are 0 centre, 2 far edge and any other near edge, unlike those of
    // setContentAlign. A picture wider than the control gets a negative x: 600 centred in 400
    // starts at -100 and loses 100 on each side.
    int x = 0;
    if (backgroundImageAlignH == 0)
        x = toInt32((gw - dw) / 2);
    else if (backgroundImageAlignH == 2)
        x = toInt32(gw - dw);
    int y = 0;
    if (backgroundImageAlignV == 0)
        y = toInt32((gh - dh) / 2);
    else if (backgroundImageAlignV == 2)
        y = toInt32(gh - dh);
    g.drawPicture(picture, x, y, toInt32(dw), toInt32(dh), 0, 0, picture->width(), picture->height());
}

void TAK_UI_ScrollView::drawSubViews(platform::Graphics& g)
{
    const int gw = g.width();
    const int gh = g.height();
    if (gw < 1 || gh < 1)
        return;
    // Added as doubles, so a large position plus an offset cannot overflow an integer.
    const double dx = double(scrollPositionX) + contentAlignOffsetX;
    const double dy = double(scrollPositionY) + contentAlignOffsetY;
    int32_t drawn = 0;
    int32_t notDrawn = 0;
    // By index, checked again at each step: a sub-view's drawing handlers may
    // change the list; the view and its rectangle are held while it draws.
    for (size_t i = 0; i < subViewsArray.size() && i < subViewsRectArray.size(); ++i) {
        const ViewPtr view = subViewsArray[i];
        const TAK_UI_Rect::Ptr rect = subViewsRectArray[i];
        if (!view || !rect) {
            ++notDrawn;
            continue;
        }
        // The shift is made on a copy because the listed rectangle stays in content coordinates
        // for hit testing; moving it in place would shift it further with each pass.
        TAK_UI_Rect::Ptr moved = rect->copyRect();
        moved->set_x_min(rect->x_min() - dx);
        moved->set_y_min(rect->y_min() - dy);
        if (!moved->isIntersectingWithRect(0, 0, gw, gh)) {
            ++notDrawn;
            continue;
        }
        if (clipSubViews) {
            // The clipped surface has its own origin at the sub-view's corner, so the rectangle is
            // set back to 0, 0 before drawing into it. Without clipping the sub-view gets the
            // control's own surface and a position on it.
            std::unique_ptr<platform::Graphics> clipped =
                g.clip(toInt32(moved->x_min()), toInt32(moved->y_min()), toInt32(moved->w), toInt32(moved->h));
            moved->set_x_min(0);
            moved->set_y_min(0);
            view->drawIntoGraphicsRect(clipped.get(), moved);
        } else {
            view->drawIntoGraphicsRect(&g, moved);
        }
        ++drawn;
    }
    if (platform::isLogging()) {
        platform::log(QStringLiteral("Cell draw count: Drawed=") + QString::number(drawn) +
                      QStringLiteral(" Not drawed=") + QString::number(notDrawn));
    }
}

void TAK_UI_ScrollView::drawBorder(platform::Graphics& g)
{
    const int w = g.width();
    const int h = g.height();
    if (w < 1 || h < 1)
        return;
    g.setForeColor(platform::Color::rgb(95, 95, 95));
    g.drawLine(0, 0, w - 1, 0);
    g.drawLine(w - 1, 0, w - 1, h - 1);
    g.drawLine(w - 1, h - 1, 0, h - 1);
    g.drawLine(0, h - 1, 0, 0);

    // The shadow strips without 20 pixels at each side, at half their height;
    // a strip too narrow to cut is drawn whole.
    auto sourceX = [](const platform::Picture& p) { return p.width() > 40 ? 20 : 0; };
    // A strip 100 wide gives 60 source columns, 20 to 79, stretched over the control's full width.
    auto sourceW = [](const platform::Picture& p) { return p.width() > 40 ? p.width() - 40 : p.width(); };
    if (const platform::PicturePtr up = shadow_bg_up_80()) {
        const int ph = up->height();
        g.drawPicture(up.get(), 0, 0, w, toInt32(ph / 2.0), sourceX(*up), 0, sourceW(*up), ph);
    }
    if (const platform::PicturePtr down = shadow_bg_down_80()) {
        // Placed so that the halved strip ends at the lower edge: with a height of 16 in a control
        // of 200 it starts at 192 and is 8 high.
        const int ph = down->height();
        g.drawPicture(down.get(), 0, toInt32(h - ph / 2.0), w, toInt32(ph / 2.0), sourceX(*down), 0, sourceW(*down),
                      ph);
    }
}

void TAK_UI_ScrollView::redraw()
{
    Refresh(false);
}

// ---- Scrolling -------------------------------------------------------------------

bool TAK_UI_ScrollView::scrollHNeeded()
{
    layoutIfNeeded();
    // Content exactly as wide as the control does not scroll.
    return double(width()) < contentSizeRect->w;
}

bool TAK_UI_ScrollView::scrollVNeeded()
{
    layoutIfNeeded();
    return double(height()) < contentSizeRect->h;
}

// Range first, then the value, which the bar keeps within the range; the
// position reads the value back, so it ends within the range too. None of
// these writes is reported by the bar.
void TAK_UI_ScrollView::syncBar(TAK_UI_RSScrollbar& bar, bool scrolls, double contentExtent, int32_t controlExtent,
                                int32_t& position)
{
    if (scrolls) {
        bar.setEnabled(true);
        bar.minimum(true, 0);
        // The last position at which the control is still full: content of 1000 in a control of
        // 300 gives 700, which shows 700 to 999.
        bar.maximum(true, toInt32(contentExtent - controlExtent));
        bar.setPageStep(controlExtent);
        bar.value(true, position);
    } else {
        bar.setEnabled(false);
        bar.minimum(true, 0);
        bar.maximum(true, 0);
        bar.setPageStep(0);
        // Content that fits goes back to the start, since the position is read from the bar below.
        bar.value(true, 0);
    }
    position = bar.value();
}

// Call it only after a layout: the arguments read contentSizeRect, and C++ does not promise that
// scrollHNeeded runs before that read. An axis with no bar, or with its bar disabled, keeps its
// position untouched.
void TAK_UI_ScrollView::updateScrollBars()
{
    if (hScrollBar && !disableHScrollbar)
        syncBar(*hScrollBar, scrollHNeeded(), contentSizeRect->w, width(), scrollPositionX);
    if (vScrollBar && !disableVScrollbar)
        syncBar(*vScrollBar, scrollVNeeded(), contentSizeRect->h, height(), scrollPositionY);
}

void TAK_UI_ScrollView::vScrollChanged(bool redraw)
{
    if (!vScrollBar || disableVScrollbar)
        return;
    // The bar is the source here and its own range limits the value, so no clamping is needed.
    scrollPositionY = vScrollBar->value();
    if (redraw)
        this->redraw();
}

void TAK_UI_ScrollView::hScrollChanged(bool redraw)
{
    if (!hScrollBar || disableHScrollbar)
        return;
    scrollPositionX = hScrollBar->value();
    if (redraw)
        this->redraw();
}

// ---- Pointer input -----------------------------------------------------------------

int32_t TAK_UI_ScrollView::findSubViewIndexByPoint(int32_t x, int32_t y)
{
    layoutIfNeeded();
    // The reverse of the shift in drawSubViews: with a position of 100 and no offset, x 5 on the
    // control is 105 in the content.
    const double px = double(x) + scrollPositionX + contentAlignOffsetX;
    const double py = double(y) + scrollPositionY + contentAlignOffsetY;
    // Backwards, because later sub-views are drawn over earlier ones and the topmost should be
    // hit.
    for (int32_t i = static_cast<int32_t>(subViewsRectArray.size()) - 1; i >= 0; --i) {
        const TAK_UI_Rect* r = rectAt(size_t(i));
        if (r && r->IsPointInside(px, py))
            return i;
    }
    return -1;
}

void TAK_UI_ScrollView::Event_MouseMove(int x, int y)
{
    // The move only feeds the diagnostic log.
    if (!platform::isLogging())
        return;
    layoutIfNeeded();
    platform::log(QStringLiteral("Move: X=") + QString::number(x) + QStringLiteral(" Y=") + QString::number(y) +
                  QStringLiteral(" itemIndex=") + QString::number(findSubViewIndexByPoint(x, y)));
}

bool TAK_UI_ScrollView::Event_MouseDown(int x, int y)
{
    // The keyboard focus comes with the press: the platform canvas takes it
    // on a click.
    clickX = x;
    clickY = y;
    lastX = x;
    lastY = y;
    // Kept until the release, where Event_MouseUp compares it with the sub-view then under the
    // pointer; -1 means the press hit none.
    mouseDownClickSubViewindex = findSubViewIndexByPoint(x, y);
    return true;
}

int32_t TAK_UI_ScrollView::dragStep(int32_t position, int32_t pointer, int32_t press, double contentMin,
                                    double contentExtent, int32_t controlExtent)
{
    // Adds a quarter of the distance from the press point, which stays fixed during the drag. The
    // step therefore repeats with each drag event: a pointer held around 40 pixels away moves the
    // content by 10 each time.
    int32_t p = toInt32(position + (double(pointer) - press) / 4);
    const double lowest = contentMin;
    // For content that starts at 0 these limits match the bar's range: 1000 in a control of 300
    // allows 0 to 700.
    const double highest = contentExtent - controlExtent + contentMin;
    if (p < lowest)
        p = toInt32(lowest);
    else if (p > highest)
        p = toInt32(highest);
    return p;
}

void TAK_UI_ScrollView::Event_MouseDrag(int x, int y)
{
    layoutIfNeeded();
    bool scrolled = false;
    // Each axis moves only if its content is larger than the control. The bars are not written
    // here; updateScrollBars carries the new position over at the next paint.
    if (scrollHNeeded()) {
        lastX = x;
        scrollPositionX = dragStep(scrollPositionX, x, clickX, contentSizeRect->x_min(), contentSizeRect->w, width());
        scrolled = true;
    }
    if (scrollVNeeded()) {
        lastY = y;
        scrollPositionY = dragStep(scrollPositionY, y, clickY, contentSizeRect->y_min(), contentSizeRect->h, height());
        scrolled = true;
    }
    if (scrolled)
        redraw();
}

void TAK_UI_ScrollView::Event_MouseUp(int x, int y)
{
    const int32_t index = findSubViewIndexByPoint(x, y);
    const int32_t pressed = mouseDownClickSubViewindex;
    mouseDownClickSubViewindex = -1;
    // The check for -1 is needed because a press and a release that both miss would otherwise
    // compare equal. A drag that ends on the sub-view it began on still counts as a click.
    if (index != -1 && index == pressed)
        clickSubView(index);
}

void TAK_UI_ScrollView::Event_DoubleClick(int x, int y)
{
    const int32_t index = findSubViewIndexByPoint(x, y);
    if (index != -1)
        doubleClickSubView(index);
}

bool TAK_UI_ScrollView::Event_MouseWheel(int, int, int deltaX, int deltaY)
{
    bool used = false;
    if (hScrollBar && deltaX != 0) {
        // The wheel moves the bar, not the position. Passing false lets the bar raise
        // valueChanged, the only notice of this change; a delta of 3 with a line step of 20 adds
        // 60.
        hScrollBar->value(false, clampToInt32(int64_t(hScrollBar->value()) + int64_t(deltaX) * hScrollBar->lineStep()));
        used = true;
    }
    if (vScrollBar && deltaY != 0) {
        vScrollBar->value(false, clampToInt32(int64_t(vScrollBar->value()) + int64_t(deltaY) * vScrollBar->lineStep()));
        used = true;
    }
    // True once a bar was addressed, even if it already stood at its end.
    return used;
}

// ---- Selection ---------------------------------------------------------------------

void TAK_UI_ScrollView::clickSubView(int32_t index)
{
    if (index < 0 || index >= getSubViewCount())
        return;
    // In single selection the others are cleared first; the clicked one is left out so that
    // toggling below still sees its old state.
    if (!allowMultipleSelection) {
        for (size_t i = 0; i < subViewsArray.size(); ++i) {
            if (int32_t(i) != index && subViewsArray[i])
                subViewsArray[i]->selected = false;
        }
    }
    // With toggleSelection a second click deselects; otherwise the clicked sub-view stays
    // selected.
    if (TAK_UI_View* view = subViewsArray[size_t(index)].get())
        view->selected = toggleSelection ? !view->selected : true;
    redraw();
    // Raised last, so the handler sees the finished selection and may change the list, as nothing
    // here uses it afterwards.
    if (subViewClicked)
        subViewClicked(index);
}

void TAK_UI_ScrollView::doubleClickSubView(int32_t index)
{
    if (index < 0 || index >= getSubViewCount())
        return;
    // Leaves the selection as it is; only the slot is raised.
    if (subViewDoubleClicked)
        subViewDoubleClicked(index);
}
