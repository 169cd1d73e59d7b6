#pragma once

#include "Description.h"

#include <QString>

namespace artgen {

// The C++ header that names every artwork file (normal pictures and twins):
// their count, index and one macro over them, for the picture accessors. It
// holds no size, look or role, so only adding, removing or renaming a file
// changes it.
QString inventoryHeader(const DescriptionList& list);

// The inventory of any kind of list: the artwork inventory above, or that of
// the flags or the symbols with the macros that wire codes to accessors.
// Empty, with error set, when a flag or symbol lacks a size the lookups need.
QString inventoryHeader(const DescriptionList& list, QString& error);

// The catalogue of any kind of list: every file with its size, states or
// size code, pairing and role, for the tests that check the files. It
// includes the list's inventory.
QString catalogueHeader(const DescriptionList& list);

// Write the headers; each leaves an identical file untouched so that nothing
// that includes it is rebuilt without need.
bool writeInventoryHeader(const DescriptionList& list, const QString& path, QString& error);
bool writeCatalogueHeader(const DescriptionList& list, const QString& path, QString& error);

} // namespace artgen
