/*
 * Reads a whole file into memory and sorts the outcome into read, missing or unreadable. Every
 * failure except an absent file goes through setUnreadable, which drops the bytes and keeps the
 * error and its words together. A parser then reports back through verdict, or first through
 * ranOutOfMemory or readerMissing when the bytes were never judged. A lack of descriptors is also
 * kept in one process-wide atomic, which descriptorLackMet consults before it probes for itself.
 */
#include "platform/system/FileContents.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes a file descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

FileContents FileContents::read(const std::filesystem::path& file)
{
    FileContents contents;
    // Never blocks on a pipe or a device put in the file's place.
    const Descriptor in {::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (in.fd < 0) {
        // A dangling symlink, or a file where a folder of the path should be,
        // leaves nothing there either.
        if (errno == ENOENT || errno == ENOTDIR)
            contents.m_state = State::Missing;
        else
            contents.setUnreadable(errno);
        return contents;
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the one read
    // even if the path is replaced meanwhile.
    if (::fstat(in.fd, &st) != 0) {
        contents.setUnreadable(errno);
        return contents;
    }
    if (!S_ISREG(st.st_mode)) {
        contents.setUnreadable(0, S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
        return contents;
    }
    // O_NONBLOCK served only the open; a regular file is read in the ordinary blocking mode.
    const int flags = ::fcntl(in.fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(in.fd, F_SETFL, flags & ~O_NONBLOCK);
    try {
        // The size is a hint: a file that grows or shrinks meanwhile is read
        // to its end all the same.
        if (st.st_size > 0)
            contents.m_bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
        char buffer[64 * 1024];
        // One read may return less than the buffer holds, so only a return of 0 ends the file; a
        // signal's EINTR just repeats the call.
        for (;;) {
            const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                contents.setUnreadable(errno);
                return contents;
            }
            if (n == 0)
                break;
            contents.m_bytes.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        contents.setUnreadable(ENOMEM);
        return contents;
    }
    // Set last, so no early return can pass off part of a file as read.
    contents.m_state = State::Read;
    return contents;
}

// `parsed` counts only once the bytes were read: a missing file stays Missing even when true is
// passed.
FileContents::Verdict FileContents::verdict(bool parsed) const
{
    switch (m_state) {
    case State::Missing: return Verdict::Missing;
    case State::Unreadable: return Verdict::Unreadable;
    case State::Read: break;
    }
    return parsed ? Verdict::Parsed : Verdict::Damaged;
}

void FileContents::ranOutOfMemory()
{
    setUnreadable(ENOMEM);
}

void FileContents::readerMissing(std::string reason, int error)
{
    setUnreadable(error, std::move(reason));
    m_readerMissing = true;
}

// Also called on contents already read, so it assigns a fresh string instead of clearing, which
// lets the old buffer go. An empty reason is replaced by the system's words for the error.
void FileContents::setUnreadable(int error, std::string reason)
{
    noteOpenFailure(error);
    m_state = State::Unreadable;
    m_bytes = std::string();
    m_error = error;
    m_reason = reason.empty() ? readErrorInWords(error) : std::move(reason);
}

std::string readErrorInWords(int error)
{
    std::string words = std::strerror(error);
    struct rlimit limit {};
    if (error == EMFILE && ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        words += " (ulimit -n " + std::to_string(limit.rlim_cur) + ")";
    return words;
}

bool isLackOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}

namespace {
std::atomic<int> g_descriptorLackMet {0};
}

// Other errors leave the stored value alone, and nothing resets it: one lack met is remembered for
// the rest of the run.
void noteOpenFailure(int error)
{
    if (isLackOfDescriptors(error))
        g_descriptorLackMet.store(error);
}

int descriptorLackMet()
{
    if (const int met = g_descriptorLackMet.load())
        return met;
    // Duplicating standard error takes a descriptor without touching any file. A failure for
    // another reason, such as EBADF when standard error is closed, counts as no lack.
    const int probe = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (probe >= 0) {
        ::close(probe);
        return 0;
    }
    return isLackOfDescriptors(errno) ? errno : 0;
}

} // namespace platform
