#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Picture.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

#include <cstdint>

// One team's line in the group tables: flag, name and the figures of the
// statistics columns (GroupStatisticColumns.h, points in yellow), tinted in
// the group's colour; alternate rows carry a
// stronger tint and a selected row a blue one. The flag and text sizes
// follow the width of the surface.
class GroupRowCell : public TAK_UI_TableCellView {
public:
    explicit GroupRowCell(const QString& name = {});

    QString team;
    platform::PicturePtr flag_S;
    platform::Color stageColor;
    int32_t mp = 0;
    int32_t mw = 0;
    int32_t md = 0;
    int32_t ml = 0;
    int32_t gf = 0;
    int32_t ga = 0;
    int32_t pt = 0;
    platform::PicturePtr flag_L;
    platform::PicturePtr flag_M;

    // Text sizes for a surface width: small below 750, large above 1150.
    static int teamNameSize(int surfaceWidth);
    static int figureSize(int surfaceWidth);
    // The flag drawn at a surface width.
    const platform::PicturePtr& flagForWidth(int surfaceWidth) const;

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
};
