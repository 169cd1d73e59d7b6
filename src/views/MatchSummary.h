#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"

#include <QString>

#include <cstdint>

struct ViewData;

// What the calendar row, the bracket box and the match detail header show of
// one match, gathered once from the tournament queries in the language and
// the kick-off zone of the moment. Each of the three takes the pieces it
// draws; none of them asks the queries itself.
struct MatchSummary {
    int32_t matchIndex = 0;
    // The number shown to users: the match index + 1.
    int32_t matchNumber = 0;
    // The fixed colour of the match's stage (black for an unknown stage).
    platform::Color stageColor;
    // A to H for the groups; 8, 4, 2 for the knockout rounds; T, F.
    QString stageLetter;

    // The kick-off in the zone the user chose, as the platform's texts in
    // the user's locale, and as month/day (6/12) whatever the locale. All
    // empty for a match without a kick-off.
    QString kickOffTime;
    QString kickOffShortDate;
    QString kickOffLongDate;
    QString kickOffMonthDay;

    // The sides' names as displayed: a knockout side not yet known shows
    // its team placeholder ("1A", "W49").
    QString team1;
    QString team2;
    // The score strings as displayed: empty while the match has no events,
    // "2", or "1(4)" after a shoot-out.
    QString result1;
    QString result2;

    QString city;
    QString stadium;

    // Each side's flag in the small, medium and large sizes; the placeholder
    // flag for a side not yet known.
    platform::PicturePtr flag1_S;
    platform::PicturePtr flag1_M;
    platform::PicturePtr flag1_L;
    platform::PicturePtr flag2_S;
    platform::PicturePtr flag2_M;
    platform::PicturePtr flag2_L;
};

// The summary of the match at that index, from what the views are given.
MatchSummary summaryOfMatch(const ViewData& data, int32_t matchIndex);
