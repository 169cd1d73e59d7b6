#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

#include <cstdint>

// One match box of the knockout bracket: a passive cell that the main window
// fills and the bracket view sizes, places and draws. It is drawn as four
// regions: a top band with the date and the city, a number box in the stage's
// colour with the match number, the stage letter and the kick-off time, the
// two teams' flags and names one above the other, and a score box per side.
// Flag and name sizes follow the box's own whole-number size.
class Stage2Cell : public TAK_UI_TableCellView {
public:
    explicit Stage2Cell(const QString& name = {});

    QString city;
    QString stadium; // kept with the venue, never drawn
    QString team1;
    QString team2;
    QString result1;
    QString result2;
    QString time;
    QString date;
    QString stage_or_date;
    platform::PicturePtr flag1_M;
    platform::PicturePtr flag2_M;
    int32_t matchNumber = 0;
    platform::Color stageColor;
    platform::PicturePtr flag1_S;
    platform::PicturePtr flag1_L;
    platform::PicturePtr flag2_S;
    platform::PicturePtr flag2_L;

    // The size classes of a box of W x H whole pixels.
    enum class SizeClass { Small, Medium, Large };
    static SizeClass sizeClassOf(int32_t width, int32_t height);

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
