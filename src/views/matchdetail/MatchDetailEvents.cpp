/*
 * Paints one event row from fields that were filled beforehand. The row is cut into four columns
 * by share of its width, and texts and pictures are placed at column edges or centres on one
 * middle line. The surface width picks the text size and which of the supplied pictures is used.
 */
#include "views/matchdetail/MatchDetailEvents.h"

#include "views/matchdetail/MatchDetailLook.h"

using namespace matchdetail;
using platform::PicturePtr;

MatchDetailEvents::MatchDetailEvents(const QString& name)
    : TAK_UI_TableCellView(name)
{
}

void MatchDetailEvents::drawView(platform::Graphics& g, TAK_UI_Rect& r)
{
    if (!hasArea(g, r))
        return;
    const int32_t W = g.width();

    // Columns of the row's full height: time 12 %, symbol 8 %, flag 8 %,
    // text the rest.
    const auto [timeColumn, symbolColumn, flagColumn, textColumn] = columnsByShare(r, {0.12, 0.08, 0.08});
    const double middle = r.y + r.h / 2;

    // The background has to come first, since everything after it is painted on top.
    fillRowBackground(g, r, selected, alternateBackground);

    g.setTextSize(rowTextSize(W));
    g.setForeColor(kWhite);
    drawShadowedString(g, eventTime, timeColumn.x_max() - 8, middle, 3, 2);
    g.setForeColor(kWhite);
    drawShadowedString(g, eventText, textColumn.x_min() + 8, middle, 1, 2);

    // The medium class pairs the medium symbol with the small flag.
    const PicturePtr flag = byWidth(W, eventTeamFlag_S, eventTeamFlag_S, eventTeamFlag_M);
    const PicturePtr detail = byWidth(W, eventDetailSymbol_S, eventDetailSymbol_M, eventDetailSymbol_M);

    drawSymbol(g, W, eventSymbol_S, eventSymbol_M, symbolColumn.x_med(), symbolColumn.y_med());

    drawFramedFlag(g, flag, flagColumn.x_med(), flagColumn.y_med(), 2, 2);

    // The mark needs an address as well as a picture; it ends 16 pixels before the row's right
    // edge.
    if ((!eventMediaURL.isEmpty() || !eventPageURL.isEmpty()) && detail)
        TAK_UI_Module::drawPicture(&g, detail.get(), px(textColumn.x_max() - 16), px(middle),
                                   TAK_UI_Module::displayWidth(detail.get()),
                                   TAK_UI_Module::displayHeight(detail.get()), 3, 2, 0, 0);
}
