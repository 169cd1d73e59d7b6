#pragma once

// One description list cut into the descriptions of what one build step
// draws: each block of the artwork list on its own, each design of a design
// list after the list's header block ([flags] or [symbols]). Each piece is a
// list of its own that makes exactly that block's files, so the build draws
// a picture again only when its own description changed.

#include <QList>
#include <QPair>
#include <QString>

namespace artgen {

// (block name, description) in list order, without comment and blank lines.
QList<QPair<QString, QString>> splitDescriptionList(const QString& text);

// Writes "<block name>.txt" into the folder for every block of the list at
// the path, leaving a file untouched when it already holds that text. The
// list is read whole first: a list that does not parse writes nothing.
bool writeSplitDescriptions(const QString& listPath, const QString& folder, QString& error);

} // namespace artgen
