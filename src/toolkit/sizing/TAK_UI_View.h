#pragma once

#include "toolkit/drawing/TAK_UI_Rect.h"
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"

#include <QVariant>

#include <functional>

// The base of every drawn view: a size-managed control whose drawing runs
// through one pipeline (willDrawView, drawView, didDrawView, paint) into a
// rectangle of any surface: its own canvas, a picture, or a container view
// that draws it as part of its own drawing (the cells of a table). A
// platform paint runs the pipeline in place of the size-managed canvas's
// own "paint" (the same slot, raised last) and then the size check.
class TAK_UI_View : public TAK_UI_SizeManagedCanvas {
public:
    explicit TAK_UI_View(const QString& name = {});

    // Raised events, besides the bases' "open", "paint" and "resized".
    std::function<void(platform::Graphics& g, TAK_UI_Rect& rect)> willDrawView;
    std::function<void(platform::Graphics& g, TAK_UI_Rect& rect)> didDrawView;

    bool selected = false;
    QVariant tag;
    int32_t zIndex = 0;
    bool clipSubViews = false;
    TAK_UI_Rect::Ptr boundsRect;

    // A new picture (of depth 32, or with an alpha channel for any other
    // depth) filled with the window background colour, with the view drawn in.
    platform::PicturePtr getAsPicture(int32_t width, int32_t height, int32_t depth);
    void drawIntoGraphicsRect(platform::Graphics* g, const TAK_UI_Rect::Ptr& rect);
    void drawIntoGraphics(platform::Graphics* g);
    // The view's position and size in its parent.
    TAK_UI_Rect::Ptr getViewRect() const;

protected:
    // The drawing step; drawing subclasses override it.
    virtual void drawView(platform::Graphics& g, TAK_UI_Rect& rect);
    // A platform paint: the pipeline with no rectangle.
    void paintContent(platform::Graphics& g) final;

private:
    void draw(platform::Graphics* g, TAK_UI_Rect::Ptr rect);
};
