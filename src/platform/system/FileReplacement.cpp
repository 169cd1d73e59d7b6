#include "platform/system/FileReplacement.h"

#include "platform/system/FileContents.h"

#include <utility>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view kSiblingSuffix = ".tmp";
constexpr std::size_t kRandomLength = 6;

fs::path folderOf(const fs::path& file)
{
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A new, empty sibling "." + name + ".XXXXXX.tmp" of the target, private
// until its permissions are set; -1 when it cannot be made.
int createSibling(const fs::path& target, fs::path& sibling)
{
    std::string name = target.filename().string();
    // Room for the dot, the random part and the suffix within a file name.
    if (name.size() > 200)
        name.resize(200);
    std::string pattern = (folderOf(target) / ("." + name + "." + std::string(kRandomLength, 'X') +
                                               std::string(kSiblingSuffix)))
                              .string();
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(kSiblingSuffix.size()), O_CLOEXEC);
    if (fd >= 0)
        sibling = pattern;
    return fd;
}

mode_t modeFor(const fs::path& target, std::optional<fs::perms> permissions)
{
    if (permissions)
        return static_cast<mode_t>(*permissions) & 07777;
    struct stat st {};
    // A symlink is replaced, so its own target's permissions do not count.
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return S_IRUSR | S_IWUSR;
}

void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The rename has happened; a folder that cannot be synced keeps it anyway.
    (void)::fsync(fd);
    ::close(fd);
}

bool isRandomPart(std::string_view text)
{
    if (text.size() != kRandomLength)
        return false;
    for (const char c : text) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum)
            return false;
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a file name is one a replacement of this program (or of an
// earlier version) gives its sibling.
bool isReplacementSibling(std::string_view name)
{
    // ".<name>.XXXXXX.tmp"
    if (name.size() > 1 + 1 + kRandomLength + kSiblingSuffix.size() && name[0] == '.' &&
        endsWith(name, kSiblingSuffix)) {
        const std::string_view rest = name.substr(0, name.size() - kSiblingSuffix.size());
        if (rest[rest.size() - kRandomLength - 1] == '.' && isRandomPart(rest.substr(rest.size() - kRandomLength)))
            return true;
    }
    // Earlier versions: ".<name>.xml.XXXXXX" and ".<name>.xml temp.XXXXXX"
    // for the preferences, "<name>.xml.saving" for the other data files.
    if (name.size() > 1 + kRandomLength + 1 && name[0] == '.' && isRandomPart(name.substr(name.size() - kRandomLength)) &&
        name[name.size() - kRandomLength - 1] == '.') {
        const std::string_view base = name.substr(1, name.size() - kRandomLength - 2);
        if (endsWith(base, ".xml") || endsWith(base, ".xml temp"))
            return true;
    }
    return endsWith(name, ".xml.saving") && name.size() > std::string_view(".xml.saving").size();
}

// Renames without replacing an existing file: 0, or the errno of the failure.
int renameWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Opens without following a symlink at the last step (unless asked), and
// without waiting on a pipe or a device in the path's place.
bool makePrivate(const fs::path& path, bool folder)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (folder ? O_DIRECTORY : O_NOFOLLOW));
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode));
    if (ok && (st.st_mode & 077) != 0)
        ok = ::fchmod(fd, st.st_mode & 07700) == 0;
    ::close(fd);
    return ok;
}

} // namespace

FileReplacement::FileReplacement(fs::path target, std::optional<fs::perms> permissions)
    : m_target(std::move(target))
    , m_underWay(m_target)
{
    const mode_t mode = modeFor(m_target, permissions);
    m_fd = createSibling(m_target, m_sibling);
    if (m_fd < 0)
        noteOpenFailure(errno);
    if (m_fd < 0 || ::fchmod(m_fd, mode) != 0)
        fail();
}

void FileReplacement::fail()
{
    m_failed = true;
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
}

FileReplacement::~FileReplacement()
{
    discard();
}

std::FILE* FileReplacement::stream()
{
    if (!m_stream && m_fd >= 0) {
        m_stream = ::fdopen(m_fd, "wb");
        if (!m_stream)
            fail();
    }
    return m_stream;
}

bool FileReplacement::write(std::string_view bytes)
{
    if (m_fd < 0 || m_failed)
        return false;
    if (m_stream) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_stream) != bytes.size())
            fail();
        return !m_failed;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail();
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool FileReplacement::commit(Durability durability)
{
    if (m_fd < 0)
        return false;
    // A write through the stream that failed before (a full disk, the
    // file-size limit) leaves its mark on the stream even once the buffer
    // is empty.
    if (!m_failed && m_stream && (std::fflush(m_stream) != 0 || std::ferror(m_stream)))
        fail();
    if (!m_failed && durability == Durability::Durable && ::fsync(m_fd) != 0)
        fail();
    if (m_stream) {
        if (std::fclose(m_stream) != 0 && !m_failed)
            fail();
        m_stream = nullptr;
    } else if (::close(m_fd) != 0 && !m_failed) {
        fail();
    }
    m_fd = -1;
    if (!m_failed) {
        m_underWay.landing();
        if (::rename(m_sibling.c_str(), m_target.c_str()) != 0)
            fail();
    }
    // Said before the save counts as done: a stop that ends the program
    // from then on says of the file what it holds.
    m_underWay.landed(!m_failed, m_error);
    if (m_failed) {
        ::unlink(m_sibling.c_str());
        m_sibling.clear();
        m_underWay.end();
        return false;
    }
    m_sibling.clear();
    if (durability == Durability::Durable)
        syncFolder(folderOf(m_target));
    m_underWay.end();
    return true;
}

void FileReplacement::discard()
{
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
        m_fd = -1;
    } else if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_sibling.empty()) {
        ::unlink(m_sibling.c_str());
        m_sibling.clear();
    }
    m_underWay.end();
}

bool replaceFile(const fs::path& target, std::string_view bytes, std::optional<fs::perms> permissions,
                 FileReplacement::Durability durability)
{
    FileReplacement replacement(target, permissions);
    return replacement.isOpen() && replacement.write(bytes) && replacement.commit(durability);
}

void removeStaleReplacements(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isReplacementSibling(name))
            continue;
        std::error_code statusError;
        if (fs::is_regular_file(it->symlink_status(statusError)))
            ::unlink(it->path().c_str());
    }
}

fs::path moveAside(const fs::path& file, std::string_view suffix)
{
    for (int n = 1; n <= 1000; ++n) {
        fs::path candidate = file;
        candidate += std::string(suffix);
        if (n > 1)
            candidate += "." + std::to_string(n);
        const int error = renameWithoutReplacing(file, candidate);
        if (error == 0) {
            makePrivate(candidate, false);
            return candidate;
        }
        if (error != EEXIST)
            return {};
    }
    return {};
}

bool makePrivateFolder(const fs::path& folder)
{
    return makePrivate(folder, true);
}

bool makePrivateFile(const fs::path& file)
{
    return makePrivate(file, false);
}

bool folderTakesNewFiles(const fs::path& folder, int* error)
{
    // A write like any other: a stop waits for it.
    const SaveUnderWay underWay(folder, "a test file in " + folder.filename().string());
    fs::path probe;
    const int fd = createSibling(folder / "probe", probe);
    if (fd < 0) {
        const int failure = errno;
        noteOpenFailure(failure);
        if (error)
            *error = failure;
        return false;
    }
    // A full disk still makes empty files: write a byte as well.
    const bool ok = ::write(fd, "x", 1) == 1;
    if (!ok && error)
        *error = errno != 0 ? errno : EIO;
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

} // namespace platform
