#pragma once

#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

// The only row of a pane that has nothing else to show: a text centred on
// the row background of the other rows.
class MatchTextInfoCell : public TAK_UI_TableCellView {
public:
    explicit MatchTextInfoCell(const QString& name = {});

    QString textInfo;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
