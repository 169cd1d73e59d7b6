#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The user's application-data folder ($XDG_DATA_HOME, by default ~/.local/share).
std::filesystem::path applicationDataFolder();

// The folder of the pictures and sounds: $VEREVU_RESOURCES_DIR, else
// <folder of the executable>/../share/verevu2014 when it exists (installed),
// else <folder of the executable>/../Resources (the build tree).
std::filesystem::path resourcesFolder();

// Whether a folder at this path exists or could be created: true when the
// path is a folder, or when it does not exist and its nearest existing
// ancestor is a writable folder. A path that exists as something other than
// a folder is unusable.
bool folderIsWritableOrCreatable(const std::filesystem::path& folder);

// Creates the folder and its missing ancestors; new folders get the given
// permissions. False when the folder does not exist afterwards.
bool createFolder(const std::filesystem::path& folder,
                  std::filesystem::perms permissions = std::filesystem::perms::owner_all);

// Writes bytes to a temporary sibling and renames it over the file, so the
// file is either the old one or the complete new one.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& bytes,
                         std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);

// The same for a file that is read back at once and deleted: the file is
// still either absent or complete, but it is not flushed to the disk first,
// which would only make the start slower.
bool writeTransientFile(const std::filesystem::path& file, const std::string& bytes,
                        std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);

// Deletes a file when it exists; missing files are not an error.
void deleteFileIfExists(const std::filesystem::path& file);

} // namespace platform
