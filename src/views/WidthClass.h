#pragma once

#include <cstdint>

// The width classes of the tables and their cells: small below 750, medium
// from 750 to 1150, large above 1150 (the width of the table or surface).
enum class WidthClass { Small, Medium, Large };

inline WidthClass widthClassOf(int32_t width)
{
    if (width < 750)
        return WidthClass::Small;
    if (width <= 1150)
        return WidthClass::Medium;
    return WidthClass::Large;
}

// A step within the medium class: from this width the calendar's match rows
// stand their flags beside the team names instead of above them, with
// larger names, and the match detail's scorer lists take a larger text.
inline constexpr int32_t kFlagsBesideNamesWidth = 984;

// The value of a width's class.
template <typename T>
T byWidth(int32_t width, T small, T medium, T large)
{
    switch (widthClassOf(width)) {
    case WidthClass::Small: return small;
    case WidthClass::Medium: return medium;
    case WidthClass::Large: break;
    }
    return large;
}
