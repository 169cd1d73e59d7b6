/*
 * Works out where the program's data, resources and modules live, and opens files and creates
 * folders with exact control over flags and errors. Environment variables come first, with the
 * password database or the executable's place as fallback. The functions that look up a folder
 * only build a path and create nothing; createFolder does that, and reports its failures in words
 * through writeErrorInWords.
 */
#include "platform/system/Folders.h"

#include "platform/system/FileLimits.h"
#include "platform/text/UntrustedText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// An environment variable's bytes as a path; empty when unset or empty.
fs::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

fs::path homeFolder()
{
    const fs::path home = environmentPath("HOME");
    if (!home.empty())
        return home;
    // The entry's strings lie in this buffer, so pw_dir is copied into a path before the buffer
    // goes. A user without an entry yields success with `found` null, hence the separate test.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return fs::path(found->pw_dir);
    return fs::path("/");
}

} // namespace

fs::path applicationDataFolder()
{
    const fs::path dataHome = environmentPath("XDG_DATA_HOME");
    // A relative value is ignored, as is an unset one, since an empty path is not absolute.
    if (dataHome.is_absolute())
        return dataHome;
    return homeFolder() / ".local" / "share";
}

// For showing only: bytes that are not valid UTF-8 are replaced in the conversion, so the result
// may no longer name the file.
QString displayPath(const fs::path& path)
{
    return QString::fromUtf8(path.c_str());
}

bool openFile(QFile& file, const fs::path& path, QIODevice::OpenMode mode, fs::perms permissions)
{
    int flags = O_CLOEXEC | O_NOCTTY;
    if (mode.testFlag(QIODevice::ReadOnly) && mode.testFlag(QIODevice::WriteOnly))
        flags |= O_RDWR | O_CREAT;
    else if (mode.testFlag(QIODevice::WriteOnly))
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_RDONLY;
    // Truncation must be asked for: WriteOnly alone keeps the bytes an existing file holds.
    if (mode.testFlag(QIODevice::WriteOnly) && mode.testFlag(QIODevice::Truncate))
        flags |= O_TRUNC;
    if (mode.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    const mode_t bits = static_cast<mode_t>(permissions) & 07777;
    const int fd = ::open(path.c_str(), flags, bits);
    if (fd < 0)
        return false;
    // open() applies the umask, and gives its mode only to a file it creates. fchmod sets the
    // exact bits in both cases, so opening an existing file for writing changes its permissions
    // too.
    if ((flags & O_CREAT) && ::fchmod(fd, bits) != 0) {
        ::close(fd);
        return false;
    }
    // On success the QFile owns the descriptor and closes it; until then each failing path has to
    // close it here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

fs::path resourcesFolder()
{
    const fs::path overridden = environmentPath("VEREVU_RESOURCES_DIR");
    if (!overridden.empty())
        return overridden;
    std::error_code ec;
    const fs::path executableFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Installed: <prefix>/bin beside <prefix>/share/verevu2014. The build
    // tree keeps bin beside Resources.
    const fs::path installed = (executableFolder / ".." / "share" / "verevu2014").lexically_normal();
    // For /opt/x/bin/prog this tests /opt/x/share/verevu2014, and otherwise settles for
    // /opt/x/Resources without checking that it exists.
    if (fs::is_directory(installed, ec))
        return installed;
    return (executableFolder / ".." / "Resources").lexically_normal();
}

QString programModulePath(const QString& fileName)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral("../lib/verevu2014/") + fileName));
}

// Walks up to the nearest existing folder, then makes the missing ones from the outside in.
// Folders already there keep their permissions; a failure midway leaves those made so far in
// place.
bool createFolder(const fs::path& folder, fs::perms permissions, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const auto notAFolder = [&fail](const fs::path& path) {
        return fail(printableText(displayPath(path)) + QStringLiteral(" is not a folder"));
    };
    // The folders to make, the innermost first: up to the nearest one that
    // is there. A file on the way is found as the first thing that is there.
    std::vector<fs::path> missing;
    // With only /a there, /a/b/c collects /a/b/c and then /a/b, and stops at /a. If /a/b is a
    // file, /a/b/c gives ENOTDIR and is not collected, and the next step names /a/b as the
    // obstacle.
    for (fs::path probe = folder;; probe = probe.parent_path()) {
        struct stat st {};
        if (::stat(probe.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return notAFolder(probe);
            break;
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return fail(writeErrorInWords(errno));
        if (errno == ENOENT)
            missing.push_back(probe);
        if (probe.parent_path().empty() || probe.parent_path() == probe)
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the walk.
        if (::mkdir(it->c_str(), static_cast<mode_t>(permissions)) == 0 || errno == EEXIST)
            continue;
        return fail(writeErrorInWords(errno));
    }
    std::error_code ec;
    // EEXIST also comes from something that is no folder, such as a dangling symlink, which stat
    // reported as absent; this last check catches it.
    if (!fs::is_directory(folder, ec))
        return notAFolder(folder);
    return true;
}

// Failure is not reported, whether the file was absent or could not be removed. A symlink is
// removed itself, not what it points to.
void deleteFileIfExists(const fs::path& file)
{
    // unlink, which never takes a folder: one in a file's place is not the
    // program's to remove, empty or not.
    ::unlink(file.c_str());
}

} // namespace platform
