#pragma once

// The files artgen writes for the build to keep (the resources folder's
// pictures, the program's icons): each replaces its file whole (written
// beside it, then renamed into place) as an ordinary file, readable and
// writable as the umask allows a new file (with the usual umask 022,
// readable by every user, writable by its owner) and never executable,
// whatever the file it replaces was. Whoever runs or installs the build
// reads them; QSaveFile alone would keep the mode of the file it replaces,
// and giflib makes its files readable by their owner only.

#include <QSaveFile>
#include <QString>

namespace artgen {

// Opens the file for writing; false with error set when it cannot be.
bool openPictureFile(QSaveFile& file, QString& error);

// Gives the written file the ordinary mode and puts it into place; false
// with error set when it cannot be (the file is then left as it was).
bool commitPictureFile(QSaveFile& file, QString& error);

} // namespace artgen
