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

// Deletes a file when it exists; missing files are not an error.
void deleteFileIfExists(const std::filesystem::path& file);

} // namespace platform
