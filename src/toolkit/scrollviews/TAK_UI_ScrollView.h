#pragma once

#include "toolkit/drawing/TAK_UI_Rect.h"
#include "toolkit/sizing/TAK_UI_View.h"

#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAK_UI_RSScrollbar;

// A custom-drawn control that shows a list of drawn views, its sub-views,
// over a background picture and under a 1-pixel frame with inner shadows.
// The sub-views are not controls of the window: the scroll view draws them
// itself, each into its own rectangle (content coordinates), and turns the
// pointer into clicks, double-clicks and a selection of them. Content larger
// than the control on an axis scrolls on that axis (by dragging, and through
// the bound scroll bars); smaller content is placed at the start, the centre
// or the end of the control.
//
// A content point (x, y) shows at (x - scrollPositionX - contentAlignOffsetX,
// y - scrollPositionY - contentAlignOffsetY) of the control.
//
// The layout is lazy: everything that needs it calls layoutIfNeeded first,
// and every paint lays the view out afresh.
class TAK_UI_ScrollView : public TAK_UI_View {
public:
    using ViewPtr = std::shared_ptr<TAK_UI_View>;

    explicit TAK_UI_ScrollView(const QString& name = {});
    ~TAK_UI_ScrollView() override;

    // Raised events.
    std::function<void(int32_t index)> subViewClicked;
    std::function<void(platform::Graphics& g)> willPaintBackground;
    std::function<void(platform::Graphics& g)> didPaintBackground;
    std::function<void(platform::Graphics& g)> willPaintSubViews;
    std::function<void(platform::Graphics& g)> didPaintSubViews;
    std::function<void(int32_t index)> subViewDoubleClicked;

    // Configuration values that nothing reads.
    int32_t defaultSubViewItemHeight = 48;
    int32_t defaultSubViewItemWidth = 48;
    // The bound scroll bars: controls of the window, held by reference; the
    // view writes their range, page step, enabled flag and value at every
    // paint. Whoever binds one handles its valueChanged by calling
    // vScrollChanged(true) or hScrollChanged(true).
    TAK_UI_RSScrollbar* vScrollBar = nullptr;
    TAK_UI_RSScrollbar* hScrollBar = nullptr;
    // Drawn behind the sub-views (none: white), placed in the control's
    // coordinates. Align: 0 centre, 2 right (bottom), other values left
    // (top). Scale modes 0 to 7: own size, stretched in width, in height, in
    // both, scaled by the width ratio, by the height ratio, fit, fill.
    platform::PicturePtr backgroundImage;
    int32_t backgroundImageAlignH = 0;
    int32_t backgroundImageAlignV = 0;
    int32_t backgroundImageScaleMode = 0;
    // Selection rules of a click.
    bool allowMultipleSelection = false;
    bool toggleSelection = true;
    bool needLayout = true;
    // A disabled axis leaves its bound bar alone and ignores its changes.
    bool disableHScrollbar = false;
    bool disableVScrollbar = false;
    // Set by alignContent.
    int32_t contentAlignOffsetX = 0;
    int32_t contentAlignOffsetY = 0;
    // false: the content rectangle starts at 0,0; true: it is the true
    // bounding box of the sub-view rectangles.
    bool scrollAreaUseRealContenSize = false;

    // Handlers of the platform's pointer events; they always run.
    void Event_MouseMove(int x, int y) final;
    bool Event_MouseDown(int x, int y) final;
    void Event_MouseDrag(int x, int y) final;
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY) final;
    void Event_MouseUp(int x, int y) final;
    void Event_DoubleClick(int x, int y) final;

    // Appends the view (with a rectangle of its own position and size);
    // marks the layout as needed, does not redraw. No view, or the scroll
    // view itself, is refused.
    void addSubView(const ViewPtr& view);
    void removeAllSubViews(bool redraw);
    // None outside 0 to count - 1.
    ViewPtr getSubViewAtIndex(int32_t index) const;
    int32_t getSubViewCount() const { return static_cast<int32_t>(subViewsArray.size()); }
    ViewPtr getSubViewWithTag(const QVariant& tag) const;
    // The sub-view under a point of the control, or none.
    ViewPtr getSubViewAtPoint(int32_t x, int32_t y);

    // Redraws the area of the sub-view at index where the last paint placed
    // it, when any of it shows; before any paint, the whole view.
    void refreshSubView(int32_t index);

    // Take the bound bar's value as the scroll position.
    void vScrollChanged(bool redraw);
    void hScrollChanged(bool redraw);

    // Computes the content alignment offsets.
    void alignContent(bool redraw);
    // Modes per axis: 0 or 1 start, 2 centre, 3 end, other values keep the
    // offset.
    void setContentAlign(int32_t modeH, int32_t modeV, bool redraw);

    // A click (selection, redraw, subViewClicked) and a double-click
    // (subViewDoubleClicked) on the sub-view at index. An index outside the
    // list does nothing.
    virtual void clickSubView(int32_t index);
    virtual void doubleClickSubView(int32_t index);

protected:
    // The paint: layout, alignment, scroll bars, background, sub-views, frame,
    // with the four paint events; always covers the whole of g.
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
    virtual void drawBackground(platform::Graphics& g);
    // Whether drawBackground covers the whole control with opaque pixels:
    // white without a picture, or an opaque picture stretched or scaled to
    // fill it (modes 3 and 7). Such a view is marked opaque, so that what
    // lies behind it is not drawn first.
    virtual bool backgroundCoversOpaquely() const;
    void Initialize_PostOpen() override;
    virtual void drawSubViews(platform::Graphics& g);
    virtual void drawBorder(platform::Graphics& g);

    // Writes one rectangle per sub-view into subViewsRectArray; the base
    // takes each sub-view's own position and size. A subclass that replaces
    // it writes entry i for every sub-view i and adds or removes none.
    virtual void layoutSubViews();
    void layoutIfNeeded();
    void layoutContentRect();

    virtual int32_t findSubViewIndexByPoint(int32_t x, int32_t y);
    int32_t findSubViewIndexByTag(const QVariant& tag) const;
    virtual bool scrollVNeeded();
    virtual bool scrollHNeeded();
    virtual void updateScrollBars();
    // Asks for a repaint without erasing.
    virtual void redraw();

    int32_t scrollPositionY = 0;
    int32_t scrollPositionX = 0;
    // The sub-views in drawing order, and their rectangles at the same index.
    std::vector<ViewPtr> subViewsArray;
    std::vector<TAK_UI_Rect::Ptr> subViewsRectArray;
    // Bounding box of the sub-view rectangles; none before the first layout.
    TAK_UI_Rect::Ptr contentSizeRect;
    int32_t contentAlignModeH = -1;
    int32_t contentAlignModeV = -1;

private:
    int32_t clickX = 0;
    int32_t clickY = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    int32_t mouseDownClickSubViewindex = -1;

    // The rectangle of sub-view i, or null (a subclass's layout may leave
    // an entry empty).
    const TAK_UI_Rect* rectAt(size_t i) const;
    int32_t alignedOffset(int32_t mode, bool scrolls, double minEdge, double medEdge, double maxEdge, int32_t extent,
                          int32_t current) const;
    // The scroll position after one drag step on one axis: a quarter of the
    // pointer's distance from the press point, kept within the content.
    static int32_t dragStep(int32_t position, int32_t pointer, int32_t press, double contentMin, double contentExtent,
                            int32_t controlExtent);
    static void syncBar(TAK_UI_RSScrollbar& bar, bool scrolls, double contentExtent, int32_t controlExtent,
                        int32_t& position);
};
