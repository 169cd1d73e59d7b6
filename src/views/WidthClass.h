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
