#pragma once

#include "Description.h"

#include <QString>

namespace artgen {

// The C++ header that lists every artwork file (normal pictures and twins)
// with its size, states and pairing, for the picture accessors and the tests.
QString inventoryHeader(const DescriptionList& list);

// Writes the header; leaves an identical file untouched so that nothing that
// includes it is rebuilt without need.
bool writeInventoryHeader(const DescriptionList& list, const QString& path, QString& error);

} // namespace artgen
