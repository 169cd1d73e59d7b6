#pragma once

#include <QString>

#include <memory>

// A rectangle of four Doubles on the pixel grid, y growing downwards. Edges
// are inclusive: 30 wide at x 10 covers the columns 10 to 39. A negative size
// covers the columns before the origin. Holders share rectangles through
// std::shared_ptr and see each other's changes.
class TAK_UI_Rect {
public:
    using Ptr = std::shared_ptr<TAK_UI_Rect>;

    TAK_UI_Rect(double x, double y, double w, double h) { Constructor(x, y, w, h); }
    virtual ~TAK_UI_Rect() = default;
    static Ptr make(double x, double y, double w, double h) { return std::make_shared<TAK_UI_Rect>(x, y, w, h); }

    double w = 0;
    double h = 0;
    double x = 0;
    double y = 0;

    // Computed edges and centres; a setter moves the rectangle, never resizes it.
    double x_med() const;
    void set_x_med(double v);
    double y_med() const;
    void set_y_med(double v);
    double x_max() const;
    void set_x_max(double v);
    double y_max() const;
    void set_y_max(double v);
    double x_min() const;
    void set_x_min(double v);
    double y_min() const;
    void set_y_min(double v);

    virtual QString toString() const;
    virtual void Constructor(double x, double y, double w, double h);
    virtual bool IsPointInside(double px, double py) const;
    virtual bool isIntersectingWithRect(const TAK_UI_Rect* other) const;
    virtual bool isIntersectingWithRect(double x, double y, double w, double h) const;
    virtual bool isGeometricallyVisible() const;
    virtual bool IsPointOnBorder(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnTopBorder(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnBottomBorder(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnLeftBorder(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnRightBorder(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnTopLeftCorner(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnTopRightCorner(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnBottomLeftCorner(double px, double py, double outer, double inner) const;
    virtual bool IsPointOnBottomRightCorner(double px, double py, double outer, double inner) const;
    // Anchor codes per axis: 0 origin, 1 minimum edge, 2 centre, 3 maximum edge.
    virtual void moveTo(double x, double y, int anchorH, int anchorV);
    virtual void moveBy(double dx, double dy);
    virtual void resizeTo(double w, double h, int anchorH, int anchorV);
    virtual void resizeBy(double dw, double dh, int anchorH, int anchorV);
    virtual Ptr copyRect() const;
    // The common part (normalised sizes), or null.
    virtual Ptr intersectionWithRect(const TAK_UI_Rect* other) const;

    static Ptr rectFromIntersectionOfRects(const TAK_UI_Rect* a, const TAK_UI_Rect* b);
    static Ptr rectFromRect(const TAK_UI_Rect* r);
};
