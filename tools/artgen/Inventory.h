#pragma once

#include "Description.h"

#include <QString>

namespace artgen {

// The C++ header that lists every artwork file (normal pictures and twins)
// with its size, states and pairing, for the picture accessors and the tests.
QString inventoryHeader(const DescriptionList& list);

// The header of any kind of list: the artwork inventory above, or that of
// the flags or the symbols with the macros that wire codes to accessors.
// Empty, with error set, when a flag or symbol lacks a size the lookups need.
QString inventoryHeader(const DescriptionList& list, QString& error);

// Writes the header; leaves an identical file untouched so that nothing that
// includes it is rebuilt without need.
bool writeInventoryHeader(const DescriptionList& list, const QString& path, QString& error);

} // namespace artgen
