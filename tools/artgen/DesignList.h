#pragma once

// Design lists: the team flags (flags.txt) and the event, role and statistic
// symbols (symbols.txt). Where the artwork list has one block per file, a
// design list has one block per flag or symbol, which the generator draws in
// every size of the list, each with its double-resolution twin:
//
//   [flags]                               the kind of list, first block
//   sizes  = L 48 x 32, M 36 x 24         size codes and 1x pixel sizes
//   format = gif                          file type: gif or png
//   twin   = @2x                          twin marker, or none
//
//   [ALG]                                 the design's name: the stem of its files
//   role   = Algeria                      what it shows (also "country")
//   twin-M = @2X                          another twin marker for one size
//   layer  = vstripes colours=#006233,#ffffff
//   layer  = crescent at=0.5,0.5 r=0.25 cut=0.2 offset=0.06,0 colour=#d21034
//
// A design may set format and twin for itself. Its files are named
// <name>_<size code>.<format> and <name>_<size code><marker>.<format>.
// Layers are drawn in order; their shapes and parameters are those of
// layerShapeParameters() (RecipesLayers.cpp).

#include "Description.h"

#include <QString>
#include <QStringList>

namespace artgen {

// Whether the text's first block is [flags] or [symbols].
bool isDesignList(const QString& text);

// Parses a design list into one picture per design and size. On failure
// returns false and sets error to a message that names the line.
bool parseDesignList(const QString& text, DescriptionList& list, QString& error);

// The parameters a layer shape takes, or null when there is no such shape.
const QStringList* layerShapeParameters(const QString& shape);

// The family of a symbol stem and the code the lookups compare: "kEventGA"
// is the event code "GA", "kRoleGK" the role code "GK", "kStatGoals" the
// statistic key "kStatGoals". Empty family for any other stem.
struct SymbolFamily {
    QString family; // "event", "role" or "stat"
    QString code;
};
SymbolFamily symbolFamilyOf(const QString& stem);

} // namespace artgen
