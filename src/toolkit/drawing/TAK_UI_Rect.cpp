/*
 * Works out edges, hit tests, moves, resizes and intersections for a rectangle that stores only an
 * origin and a size per axis. Edges and centres are computed from these at each call, and their
 * setters solve the same formulas for the origin. Point and intersection tests use the computed
 * edges, so a negative size needs no special case there. Border tests build a temporary rectangle
 * and ask IsPointInside; corner tests combine two border tests.
 */
#include "toolkit/drawing/TAK_UI_Rect.h"

#include <algorithm>
#include <cmath>

namespace {
// The platform's default Double-to-text form: whole numbers without decimals.
QString number(double v)
{
    return QString::number(v, 'g', 15);
}
} // namespace

// With a negative size the origin is the column just after the rectangle: x 10 and w -30 cover -20
// to 9.
double TAK_UI_Rect::x_min() const { return w >= 0 ? x : x + w; }
void TAK_UI_Rect::set_x_min(double v) { x = w >= 0 ? v : v - w; }
double TAK_UI_Rect::x_med() const { return w >= 0 ? x + w / 2 : x + (w - 1) / 2; }
void TAK_UI_Rect::set_x_med(double v) { x = w >= 0 ? v - w / 2 : v - (w - 1) / 2; }
// The - 1 gives the last covered column. A width of 0 puts x_max below x_min, so such a rectangle
// contains no point and meets no other.
double TAK_UI_Rect::x_max() const { return w >= 0 ? x + w - 1 : x - 1; }
void TAK_UI_Rect::set_x_max(double v) { x = w >= 0 ? v - w + 1 : v + 1; }
double TAK_UI_Rect::y_min() const { return h >= 0 ? y : y + h; }
void TAK_UI_Rect::set_y_min(double v) { y = h >= 0 ? v : v - h; }
double TAK_UI_Rect::y_med() const { return h >= 0 ? y + h / 2 : y + (h - 1) / 2; }
void TAK_UI_Rect::set_y_med(double v) { y = h >= 0 ? v - h / 2 : v - (h - 1) / 2; }
double TAK_UI_Rect::y_max() const { return h >= 0 ? y + h - 1 : y - 1; }
void TAK_UI_Rect::set_y_max(double v) { y = h >= 0 ? v - h + 1 : v + 1; }

QString TAK_UI_Rect::toString() const
{
    return QStringLiteral("x: ") + number(x) + QStringLiteral(" y: ") + number(y) + QStringLiteral(" w: ") +
           number(w) + QStringLiteral(" h: ") + number(h) + QChar(13) + QStringLiteral("x_min: ") + number(x_min()) +
           QStringLiteral(" y_min: ") + number(y_min()) + QStringLiteral(" x_mid: ") + number(x_med()) +
           QStringLiteral(" y_mid: ") + number(y_med()) + QStringLiteral(" x_max: ") + number(x_max()) +
           QStringLiteral(" y_max: ") + number(y_max());
}

void TAK_UI_Rect::Constructor(double newX, double newY, double newW, double newH)
{
    x = newX;
    y = newY;
    w = newW;
    h = newH;
}

bool TAK_UI_Rect::IsPointInside(double px, double py) const
{
    // Both edges count, so columns 10 to 39 contain 39 but not 39.5.
    return x_min() <= px && px <= x_max() && y_min() <= py && py <= y_max();
}

bool TAK_UI_Rect::isIntersectingWithRect(const TAK_UI_Rect* other) const
{
    if (!other)
        return false;
    const double left = std::max(x_min(), other->x_min());
    const double right = std::min(x_max(), other->x_max());
    const double top = std::max(y_min(), other->y_min());
    const double bottom = std::min(y_max(), other->y_max());
    // Equality counts because edges are inclusive: 10 to 39 meets 39 to 50 in one column, but does
    // not meet 40 to 50.
    return right >= left && bottom >= top;
}

bool TAK_UI_Rect::isIntersectingWithRect(double ox, double oy, double ow, double oh) const
{
    const TAK_UI_Rect other(ox, oy, ow, oh);
    return isIntersectingWithRect(&other);
}

bool TAK_UI_Rect::isGeometricallyVisible() const
{
    // Sides are rounded to whole pixels first: a side of 0.4 becomes 0 and hides the rectangle,
    // 0.5 becomes 1.
    return std::round(w) * std::round(h) > 0;
}

// The band reaches outer pixels beyond the edge and inner + 1 pixels inwards, the edge pixel being
// the extra 1. Columns 10 to 39 with outer 2 and inner 3 give the bands 8 to 13 and 36 to 41.
bool TAK_UI_Rect::IsPointOnBorder(double px, double py, double outer, double inner) const
{
    const double W = x_max() - x_min() + 1;
    const double H = y_max() - y_min() + 1;
    const TAK_UI_Rect grown(x_min() - outer, y_min() - outer, W + 2 * outer, H + 2 * outer);
    // With bands wider than the rectangle the inner part is empty.
    const double innerW = W - 2 * (inner + 1);
    const double innerH = H - 2 * (inner + 1);
    // The size checks must come first: a negative size would stand for columns before the origin
    // and cut points out of the band.
    const bool insideShrunk = innerW > 0 && innerH > 0 &&
                              TAK_UI_Rect(x_min() + inner + 1, y_min() + inner + 1, innerW, innerH).IsPointInside(px, py);
    return grown.IsPointInside(px, py) && !insideShrunk;
}

bool TAK_UI_Rect::IsPointOnTopBorder(double px, double py, double outer, double inner) const
{
    const double W = x_max() - x_min() + 1;
    return TAK_UI_Rect(x_min() - outer, y_min() - outer, W + 2 * outer, outer + inner + 1).IsPointInside(px, py);
}

bool TAK_UI_Rect::IsPointOnBottomBorder(double px, double py, double outer, double inner) const
{
    const double W = x_max() - x_min() + 1;
    return TAK_UI_Rect(x_min() - outer, y_max() - inner, W + 2 * outer, outer + inner + 1).IsPointInside(px, py);
}

bool TAK_UI_Rect::IsPointOnLeftBorder(double px, double py, double outer, double inner) const
{
    const double H = y_max() - y_min() + 1;
    return TAK_UI_Rect(x_min() - outer, y_min() - outer, outer + inner + 1, H + 2 * outer).IsPointInside(px, py);
}

bool TAK_UI_Rect::IsPointOnRightBorder(double px, double py, double outer, double inner) const
{
    const double H = y_max() - y_min() + 1;
    return TAK_UI_Rect(x_max() - inner, y_min() - outer, outer + inner + 1, H + 2 * outer).IsPointInside(px, py);
}

bool TAK_UI_Rect::IsPointOnTopLeftCorner(double px, double py, double outer, double inner) const
{
    // The corner is the square where the two bands cross, outer + inner + 1 on a side.
    return IsPointOnTopBorder(px, py, outer, inner) && IsPointOnLeftBorder(px, py, outer, inner);
}

bool TAK_UI_Rect::IsPointOnTopRightCorner(double px, double py, double outer, double inner) const
{
    return IsPointOnTopBorder(px, py, outer, inner) && IsPointOnRightBorder(px, py, outer, inner);
}

bool TAK_UI_Rect::IsPointOnBottomLeftCorner(double px, double py, double outer, double inner) const
{
    return IsPointOnBottomBorder(px, py, outer, inner) && IsPointOnLeftBorder(px, py, outer, inner);
}

bool TAK_UI_Rect::IsPointOnBottomRightCorner(double px, double py, double outer, double inner) const
{
    return IsPointOnBottomBorder(px, py, outer, inner) && IsPointOnRightBorder(px, py, outer, inner);
}

void TAK_UI_Rect::moveTo(double vx, double vy, int anchorH, int anchorV)
{
    switch (anchorH) {
    case 3: set_x_max(vx); break;
    case 2: set_x_med(vx); break;
    case 1: set_x_min(vx); break;
    // Code 0 sets the raw origin, which differs from code 1 only for a negative size: w -30 moved
    // to 10 covers -20 to 9 with code 0, but 10 to 39 with code 1.
    default: x = vx; break;
    }
    switch (anchorV) {
    case 3: set_y_max(vy); break;
    case 2: set_y_med(vy); break;
    case 1: set_y_min(vy); break;
    default: y = vy; break;
    }
}

void TAK_UI_Rect::moveBy(double dx, double dy)
{
    moveTo(x + dx, y + dy, 0, 0);
}

void TAK_UI_Rect::resizeTo(double nw, double nh, int anchorH, int anchorV)
{
    // The differences must be taken before w and h are overwritten. Going from x 10, w 30 to w 20,
    // anchor 3 moves x to 20 and keeps the edge 39; anchor 2 moves x to 15 and keeps the centre
    // 25.
    const double dw = nw - w;
    const double dh = nh - h;
    w = nw;
    h = nh;
    if (anchorH == 3)
        x -= dw;
    else if (anchorH == 2)
        x -= dw / 2;
    if (anchorV == 3)
        y -= dh;
    else if (anchorV == 2)
        y -= dh / 2;
}

void TAK_UI_Rect::resizeBy(double dw, double dh, int anchorH, int anchorV)
{
    resizeTo(w + dw, h + dh, anchorH, anchorV);
}

TAK_UI_Rect::Ptr TAK_UI_Rect::copyRect() const
{
    return make(x, y, w, h);
}

TAK_UI_Rect::Ptr TAK_UI_Rect::intersectionWithRect(const TAK_UI_Rect* other) const
{
    if (!other)
        return nullptr;
    const double left = std::max(x_min(), other->x_min());
    const double right = std::min(x_max(), other->x_max());
    const double top = std::max(y_min(), other->y_min());
    const double bottom = std::min(y_max(), other->y_max());
    // Inclusive edges need the + 1: 10 to 39 with 30 to 49 gives x 30 and w 10.
    if (right >= left && bottom >= top)
        return make(left, top, right - left + 1, bottom - top + 1);
    return nullptr;
}

TAK_UI_Rect::Ptr TAK_UI_Rect::rectFromIntersectionOfRects(const TAK_UI_Rect* a, const TAK_UI_Rect* b)
{
    if (!a || !b)
        return nullptr;
    return a->intersectionWithRect(b);
}

TAK_UI_Rect::Ptr TAK_UI_Rect::rectFromRect(const TAK_UI_Rect* r)
{
    return r ? r->copyRect() : nullptr;
}
