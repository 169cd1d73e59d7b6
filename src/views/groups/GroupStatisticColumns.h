#pragma once

#include "views/groups/GroupRowCell.h"
#include "views/groups/GroupsSectionHeaderCell.h"

#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <iterator>

// The statistics columns of the group tables, left to right: the key of a
// team's figure (GroupStatistics) and, after "kGroupsView", of the column's
// caption; the header cell's caption and the row cell's figure; whether the
// column stands out in yellow. The table builder fills the cells, the cells
// draw them and GroupTableColumns lays them out from this one table.
struct GroupStatisticColumn {
    QLatin1StringView key;
    QString GroupsSectionHeaderCell::*caption;
    int32_t GroupRowCell::*figure;
    bool highlighted;
};

inline constexpr GroupStatisticColumn kGroupStatisticColumns[] = {
    {QLatin1StringView("MP"), &GroupsSectionHeaderCell::mp, &GroupRowCell::mp, false},
    {QLatin1StringView("MW"), &GroupsSectionHeaderCell::mw, &GroupRowCell::mw, false},
    {QLatin1StringView("MD"), &GroupsSectionHeaderCell::md, &GroupRowCell::md, false},
    {QLatin1StringView("ML"), &GroupsSectionHeaderCell::ml, &GroupRowCell::ml, false},
    {QLatin1StringView("GF"), &GroupsSectionHeaderCell::gf, &GroupRowCell::gf, false},
    {QLatin1StringView("GA"), &GroupsSectionHeaderCell::ga, &GroupRowCell::ga, false},
    {QLatin1StringView("PT"), &GroupsSectionHeaderCell::pt, &GroupRowCell::pt, true},
};

inline constexpr int kGroupStatisticColumnCount = int(std::size(kGroupStatisticColumns));
