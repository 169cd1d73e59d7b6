#pragma once

#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

// The one cell of the "scorers" pane: the two teams' scorer lists either
// side of a ball at the top centre, and the two coaches under them. The look
// does not change with selection or position.
class MatchDetailScorers : public TAK_UI_TableCellView {
public:
    explicit MatchDetailScorers(const QString& name = {});

    QString coachLabel;
    QString coach1;
    QString coach2;
    // One line per goal or shoot-out kick, each ended by a line feed.
    QString result1;
    QString result2;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
