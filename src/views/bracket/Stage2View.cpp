#include "views/bracket/Stage2View.h"

#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <array>

using platform::Color;
using platform::toInt32;

namespace {

// Two thirds as a multiplier: a quarter-final box sits this far down its
// first feeder's height, so that it is centred between its two feeders.
constexpr double kTwoThirds = 0.6666666666666666;

enum class Edge { Left, Right };

struct Connector {
    int first;
    Edge firstEdge;
    int second;
    Edge secondEdge;
    int common;
    Edge commonEdge;
    bool reversed;
    Color color1;
    Color color2;
};

constexpr Color kGrey = Color::rgb(128, 128, 128);
constexpr Color kGold = Color::rgb(230, 190, 0);
constexpr Color kDarkGrey = Color::rgb(120, 120, 120);

// By box index: the left half runs rightwards to the centre, the right half
// leftwards; the last two join the semi-finals to the final (gold) and to the
// match for third place (dark grey).
constexpr std::array<Connector, 8> kConnectors { {
    { 0, Edge::Right, 1, Edge::Right, 8, Edge::Left, false, kGrey, kGrey },
    { 2, Edge::Left, 3, Edge::Left, 10, Edge::Right, true, kGrey, kGrey },
    { 4, Edge::Right, 5, Edge::Right, 9, Edge::Left, false, kGrey, kGrey },
    { 6, Edge::Left, 7, Edge::Left, 11, Edge::Right, true, kGrey, kGrey },
    { 8, Edge::Right, 9, Edge::Right, 12, Edge::Left, false, kGrey, kGrey },
    { 10, Edge::Left, 11, Edge::Left, 13, Edge::Right, true, kGrey, kGrey },
    { 15, Edge::Left, 14, Edge::Left, 12, Edge::Right, true, kGold, kDarkGrey },
    { 15, Edge::Right, 14, Edge::Right, 13, Edge::Left, false, kGold, kDarkGrey },
} };

void line(platform::Graphics& g, double x1, double y1, double x2, double y2)
{
    g.drawLine(toInt32(x1), toInt32(y1), toInt32(x2), toInt32(y2));
}

} // namespace

Stage2View::Stage2View(const QString& name)
    : TAK_UI_ScrollView(name)
{
    // The connectors belong to the bracket itself: the view consumes the
    // event instead of offering it to the window.
    willPaintSubViews = [this](platform::Graphics& g) { Event_willPaintSubViews(g); };
}

// ---- Layout -------------------------------------------------------------------

Stage2View::Geometry Stage2View::geometryFor(int32_t width, int32_t height, bool boundedWidth)
{
    Geometry geometry;
    // A quarter of the width, and a fifth of the height less a 36-pixel
    // margin; a view too small for that margin gets flat boxes, never boxes
    // of a negative height.
    const double quarter = (2.0 * width) / 8;
    geometry.boxHeight = std::max(0.0, (double(height) - 36) / 5);
    geometry.columnGap = quarter / 7;
    geometry.rowGap = geometry.boxHeight / 3;
    double boxWidth = quarter;
    if (boundedWidth && boxWidth < 290)
        boxWidth = 290;
    if (boundedWidth && boxWidth > 370)
        boxWidth = 370;
    geometry.boxWidth = boxWidth;
    return geometry;
}

void Stage2View::boxOrigin(const Geometry& geometry, int32_t box, double& x, double& y)
{
    const double cw = geometry.boxWidth;
    const double ch = geometry.boxHeight;
    const double pitchX = cw + geometry.columnGap;
    const double pitchY = ch + geometry.rowGap;
    switch (box) {
    case 0: x = 0; y = 0; break;
    case 1: x = 0; y = pitchY; break;
    case 2: x = pitchX * 6; y = 0; break;
    case 3: x = pitchX * 6; y = pitchY; break;
    case 4: x = 0; y = pitchY * 2; break;
    case 5: x = 0; y = pitchY * 3; break;
    case 6: x = pitchX * 6; y = pitchY * 2; break;
    case 7: x = pitchX * 6; y = pitchY * 3; break;
    case 8: x = pitchX; y = ch * kTwoThirds; break;
    case 9: x = pitchX; y = pitchY * 2 + ch * kTwoThirds; break;
    case 10: x = pitchX * 5; y = ch * kTwoThirds; break;
    case 11: x = pitchX * 5; y = pitchY * 2 + ch * kTwoThirds; break;
    case 12: x = pitchX * 2; y = 2 * ch; break;
    case 13: x = pitchX * 4; y = 2 * ch; break;
    case 14: x = pitchX * 3; y = 3 * ch; break;
    case 15: x = pitchX * 3; y = ch; break;
    default: x = 0; y = 0; break;
    }
}

void Stage2View::layoutSubViews()
{
    placeBoxes(geometryFor(width(), height()));
}

void Stage2View::layoutSubViewsEUROSIZE()
{
    placeBoxes(geometryFor(width(), height(), false));
}

void Stage2View::placeBoxes(const Geometry& geometry)
{
    const size_t count = std::min<size_t>(subViewsArray.size(), kBoxCount);
    for (size_t k = 0; k < count; ++k) {
        double x = 0;
        double y = 0;
        boxOrigin(geometry, int32_t(k), x, y);
        subViewsRectArray[k] = TAK_UI_Rect::make(x, y, geometry.boxWidth, geometry.boxHeight);
        if (TAK_UI_View* box = subViewsArray[k].get()) {
            box->setLeft(toInt32(x));
            box->setTop(toInt32(y));
            box->setWidth(toInt32(geometry.boxWidth));
            box->setHeight(toInt32(geometry.boxHeight));
        }
    }
    // A sub-view beyond the bracket's sixteen has no place in it and keeps
    // its own position and size, as in any scroll view.
    for (size_t k = count; k < subViewsArray.size(); ++k) {
        if (subViewsArray[k])
            subViewsRectArray[k] = subViewsArray[k]->getViewRect();
    }
}

// ---- Connector lines ------------------------------------------------------------

void Stage2View::Event_willPaintSubViews(platform::Graphics& g)
{
    if (subViewsArray.empty())
        return;
    const int restoredPenWidth = g.penWidth();
    for (const Connector& c : kConnectors) {
        // Only between boxes that the view holds and has placed.
        const int highest = std::max({ c.first, c.second, c.common });
        if (size_t(highest) >= subViewsRectArray.size())
            continue;
        const TAK_UI_Rect* first = subViewsRectArray[size_t(c.first)].get();
        const TAK_UI_Rect* second = subViewsRectArray[size_t(c.second)].get();
        const TAK_UI_Rect* common = subViewsRectArray[size_t(c.common)].get();
        if (!first || !second || !common)
            continue;
        auto edgeX = [](const TAK_UI_Rect& r, Edge edge) { return edge == Edge::Left ? r.x_min() : r.x_max(); };
        drawConnection(g, edgeX(*first, c.firstEdge), first->y_med(), edgeX(*second, c.secondEdge), second->y_med(),
                       edgeX(*common, c.commonEdge), common->y_med(), c.reversed, c.color1, c.color2);
    }
    // The frame drawn after the boxes keeps its own 1-pixel lines.
    g.setPenWidth(restoredPenWidth);
}

void Stage2View::drawConnection(platform::Graphics& g, double x1, double y1, double x2, double y2, double x3,
                                double y3, bool reversed, const Color& color1, const Color& color2)
{
    const double ox = double(contentAlignOffsetX) + scrollPositionX;
    const double oy = double(contentAlignOffsetY) + scrollPositionY;
    const TAK_UI_Rect a(x1 - ox, y1 - oy, x3 - x1 + 1, y3 - y1 + 1);
    const TAK_UI_Rect b(x2 - ox, y2 - oy, x3 - x2 + 1, y3 - y2 + 1);

    g.setPenWidth(2);
    g.setForeColor(color1);
    // From the first end along its row, down (or up) at the middle, along
    // the common end's row.
    const double aStart = reversed ? a.x_max() : a.x_min();
    const double aEnd = reversed ? a.x_min() : a.x_max();
    line(g, aStart, a.y_min(), a.x_med(), a.y_min());
    line(g, a.x_med(), a.y_min(), a.x_med(), a.y_max());
    line(g, a.x_med(), a.y_max(), aEnd, a.y_max());

    g.setForeColor(color2);
    // The second end lies below: from its row up to the common end's.
    const double bStart = reversed ? b.x_max() : b.x_min();
    const double bEnd = reversed ? b.x_min() : b.x_max();
    line(g, bStart, b.y_max(), b.x_med(), b.y_max());
    line(g, b.x_med(), b.y_max(), b.x_med(), b.y_min());
    line(g, b.x_med(), b.y_min(), bEnd, b.y_min());
}
