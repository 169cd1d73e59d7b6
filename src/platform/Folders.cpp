/*
 * Finds the program's folders and prepares them on disk. The two lookups only compute a path, so a
 * caller checks a folder and creates it separately. Filesystem errors come back as false or are
 * dropped, through error codes instead of exceptions.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace platform {

fs::path applicationDataFolder()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return fs::path(location.toStdString());
}

fs::path resourcesFolder()
{
    const QString overridden = qEnvironmentVariable("VEREVU_RESOURCES_DIR");
    if (!overridden.isEmpty())
        return fs::path(overridden.toStdString());
    fs::path executableFolder;
    // applicationDirPath needs an application object; before one exists, the executable's own link
    // in /proc gives the folder.
    if (QCoreApplication::instance())
        executableFolder = QCoreApplication::applicationDirPath().toStdString();
    else {
        std::error_code ec;
        executableFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    }
    // Installed: <prefix>/bin beside <prefix>/share/verevu2014. The build
    // tree keeps bin beside Resources.
    const fs::path installed = (executableFolder / ".." / "share" / "verevu2014").lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed, ec))
        return installed;
    return (executableFolder / ".." / "Resources").lexically_normal();
}

bool folderIsWritableOrCreatable(const fs::path& folder)
{
    std::error_code ec;
    fs::path probe = folder;
    while (!probe.empty()) {
        const fs::file_status status = fs::status(probe, ec);
        if (fs::exists(status)) {
            if (!fs::is_directory(status))
                return false;
            // Adding an entry to a folder takes both write and search permission. For /home/u/a/b
            // with only /home/u present, the loop ends here testing /home/u.
            return ::access(probe.c_str(), W_OK | X_OK) == 0;
        }
        if (!probe.has_parent_path() || probe.parent_path() == probe)
            break;
        probe = probe.parent_path();
    }
    return false;
}

bool createFolder(const fs::path& folder, fs::perms permissions)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    // Ancestors come first, since mkdir makes one level. The recursive result is ignored because a
    // failure there makes the mkdir below fail too.
    if (folder.has_parent_path() && folder.parent_path() != folder && !fs::exists(folder.parent_path(), ec))
        createFolder(folder.parent_path(), permissions);
    // EEXIST may mean another process was quicker, or that a file has the name; the last check
    // decides.
    if (::mkdir(folder.c_str(), static_cast<mode_t>(permissions)) != 0 && errno != EEXIST)
        return false;
    return fs::is_directory(folder, ec);
}

void deleteFileIfExists(const fs::path& file)
{
    std::error_code ec;
    fs::remove(file, ec);
}

} // namespace platform
