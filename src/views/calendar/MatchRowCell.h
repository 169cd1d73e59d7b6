#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

#include <cstdint>

// One match of the calendar: a number box in the stage's colour (match
// number, stage letter or date, kick-off time), the venue line, the two flags
// and names, and the two score boxes around a "-". The calendar fills the
// properties; the cell only draws them, sized by the width of the surface
// (see MatchRowLook).
class MatchRowCell : public TAK_UI_TableCellView {
public:
    explicit MatchRowCell(const QString& name = {});

    QString city;
    QString stadium;
    QString team1;
    QString team2;
    QString result1;
    QString result2;
    QString time;
    QString stage_or_date;
    platform::PicturePtr flag1;
    platform::PicturePtr flag2;
    int32_t matchNumber = 0;
    platform::Color stageColor;
    // Filled by the calendar like the others; the row never draws the small flags.
    platform::PicturePtr flag1_S;
    platform::PicturePtr flag1_L;
    platform::PicturePtr flag2_S;
    platform::PicturePtr flag2_L;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};

// Text sizes and placements of a match row for a surface width: small below
// 750, medium to 1150, large above, with the flags moving beside the names
// from 984 (kFlagsBesideNamesWidth) and the large flags and names taken from
// 1150 on.
struct MatchRowLook {
    int numberSize = 0;
    int shortStageOrDateSize = 0; // texts of 1 or 2 characters
    int longStageOrDateSize = 0;  // 3 or more
    int timeSize = 0;             // one less for a time text longer than 5
    int venueSize = 0;
    bool largeFlags = false;
    bool flagsBesideNames = false;
    int flagShift = 0; // d: vertical shift of flags and names above the names
    int teamSize = 0;
    int scoreLineShift = 0; // sy - cy

    static MatchRowLook forWidth(int surfaceWidth);
};
