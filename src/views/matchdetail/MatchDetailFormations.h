#pragma once

#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

// A row of the "formations" pane: the k-th player of each line-up, team 1
// on the left half and team 2 mirrored on the right, each with shirt
// number, role symbol and name, the names running towards the middle.
class MatchDetailFormations : public TAK_UI_TableCellView {
public:
    explicit MatchDetailFormations(const QString& name = {});

    QString team1PlayerId;
    platform::PicturePtr team1PlayerRoleSymbol_S;
    QString team2PlayerId;
    platform::PicturePtr team2PlayerRoleSymbol_S;
    QString team1PlayerName;
    QString team2PlayerName;
    platform::PicturePtr team1PlayerRoleSymbol_M;
    platform::PicturePtr team2PlayerRoleSymbol_M;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
