#pragma once

#include "platform/graphics/Color.h"
#include "toolkit/scrollviews/TAK_UI_ScrollView.h"

// The knockout bracket: a scroll view of the 16 knockout match boxes
// (Stage2Cell, box k showing match index 48 + k), laid out from the view's
// size at every paint as a bracket read from both outer edges towards the
// middle: the round of 16 in the outermost columns, the quarter-finals and
// semi-finals further in, and the final above the match for third place in
// the middle column. Connector lines between the boxes are drawn under them.
//
// The view handles its own willPaintSubViews event; the window that places it
// uses open, didPaintBackground and subViewDoubleClicked.
class Stage2View : public TAK_UI_ScrollView {
public:
    explicit Stage2View(const QString& name = {});

    // Handler of willPaintSubViews: the connector lines of the bracket.
    void Event_willPaintSubViews(platform::Graphics& g);
    // One connector: an elbow from (x1, y1) and one from (x2, y2) to the
    // common end (x3, y3), all in content coordinates; reversed when the
    // common end lies to the left of the two ends.
    void drawConnection(platform::Graphics& g, double x1, double y1, double x2, double y2, double x3, double y3,
                        bool reversed, const platform::Color& color1, const platform::Color& color2);

    // Box geometry of a view of the given whole-pixel size. The box width is
    // a quarter of the view's width, kept between 290 and 370 unless the
    // bounds are lifted.
    struct Geometry {
        double boxWidth = 0;
        double boxHeight = 0;
        double columnGap = 0;
        double rowGap = 0;
    };
    static Geometry geometryFor(int32_t width, int32_t height, bool boundedWidth = true);
    // The position (content coordinates) of box k, 0 to 15, in that geometry.
    static void boxOrigin(const Geometry& geometry, int32_t box, double& x, double& y);

    static constexpr int32_t kBoxCount = 16;

protected:
    void layoutSubViews() override;
    // The same placement with boxes a quarter of the view wide, however
    // narrow or wide that is.
    void layoutSubViewsEUROSIZE();

private:
    void placeBoxes(const Geometry& geometry);
};
