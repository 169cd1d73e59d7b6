#pragma once

#include <QIODevice>
#include <QString>

#include <filesystem>
#include <string>

class QFile;

namespace platform {

// Paths that come from the environment are kept byte for byte, whatever
// their encoding: a folder whose name is not UTF-8 is that folder, never
// one whose name a text conversion made up.

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute
// path (a relative one is ignored, as the base-directory rules say), else
// ~/.local/share of $HOME (or, without one, of the account's home folder).
std::filesystem::path applicationDataFolder();

// A path as a text for messages: its bytes read as UTF-8, what is not shown
// as a replacement character. Never used to reach the file.
QString displayPath(const std::filesystem::path& path);

// Opens the file at the path, byte for byte, into `file` (which owns the
// descriptor from then on). Writing creates it with the given permissions,
// which a file that is there is given too; WriteOnly with Truncate empties it.
bool openFile(QFile& file, const std::filesystem::path& path, QIODevice::OpenMode mode,
              std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);

// The folder of the pictures and sounds: $VEREVU_RESOURCES_DIR, else
// <folder of the executable>/../share/verevu2014 when it exists (installed),
// else <folder of the executable>/../Resources (the build tree).
std::filesystem::path resourcesFolder();

// Where one of the program's own modules (a library it loads when it is
// first needed: the web engine's, the mail library's) stands:
// <folder of the executable>/../lib/verevu2014/<fileName>, in the build tree
// as installed.
QString programModulePath(const QString& fileName);

// Creates the folder and its missing ancestors; new folders get the given
// permissions. False when the folder does not exist afterwards; `why` then
// says why in plain words ("permission denied", "read-only file system",
// "the disk is full", "/a/b is not a folder").
bool createFolder(const std::filesystem::path& folder,
                  std::filesystem::perms permissions = std::filesystem::perms::owner_all, QString* why = nullptr);

// Deletes a file when it exists (a symbolic link itself, never a folder);
// missing files are not an error.
void deleteFileIfExists(const std::filesystem::path& file);

} // namespace platform
