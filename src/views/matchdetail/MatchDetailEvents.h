#pragma once

#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

// A row of the "events" pane: the minute, the event's symbol, the flag of
// the event's side, the player or phase text and, at the right end, a mark
// when the event has a detail page or media. The main window reads the two
// addresses, the minute and the text when the row is double-clicked.
class MatchDetailEvents : public TAK_UI_TableCellView {
public:
    explicit MatchDetailEvents(const QString& name = {});

    QString eventTime;
    QString eventText;
    platform::PicturePtr eventSymbol_S;
    platform::PicturePtr eventTeamFlag_S;
    platform::PicturePtr eventSymbol_M;
    platform::PicturePtr eventTeamFlag_M;
    QString eventMediaURL;
    platform::PicturePtr eventDetailSymbol_M;
    platform::PicturePtr eventDetailSymbol_S;
    QString eventPageURL;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
