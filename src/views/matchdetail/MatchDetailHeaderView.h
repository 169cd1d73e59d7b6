#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

#include <cstdint>

// The band across the top of the match detail page: match number, stage
// letter on the stage's colour, kick-off, venue, both flags and team names,
// and a score box per side. A passive view: the main window fills the public
// fields for the shown match, and every paint lays the band out afresh from
// the width of its surface, in four width classes (steps at 500, 850 and
// 1000 pixels) that choose text sizes, the flag size and where flags and
// names stand.
class MatchDetailHeader : public TAK_UI_TableCellView {
public:
    explicit MatchDetailHeader(const QString& name = {});

    QString city;
    QString stadium;
    QString team1;
    QString team2;
    // The score strings as shown: empty, "2", or "1(4)" after a shoot-out.
    QString result1;
    QString result2;
    QString time;
    QString date;
    // The stage letter: A to H, 8, 4, 2, T or F.
    QString stage_or_date;
    // The match number shown to users: match index + 1.
    int32_t matchNumber = 0;
    platform::Color stageColor { 0, 0, 0 };
    platform::PicturePtr flag1_S;
    platform::PicturePtr flag1_L;
    platform::PicturePtr flag2_S;
    platform::PicturePtr flag2_L;
    platform::PicturePtr flag1_M;
    platform::PicturePtr flag2_M;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
