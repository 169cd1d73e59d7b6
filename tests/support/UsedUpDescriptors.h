#pragma once

// The process's file descriptors used up while the object lives, as a low
// open-file limit (ulimit -n) leaves a program: the soft limit lowered to a
// little above the descriptors open, every one below it taken, and `spare`
// of them given back. The limit and the descriptors are restored at the end.
// A test holds it only around the reads it checks: other threads of the
// process find no descriptor meanwhile either.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

// Why the sanitizer build runs nothing with its descriptors used up.
constexpr const char* kNoDescriptorLimitsUnderTheSanitizer =
    "the sanitizer build checks the type of an object by writing its table of virtual functions to a pipe: with no "
    "file descriptor left, it takes a good object for a wrong one and ends the process";

class UsedUpDescriptors {
public:
    explicit UsedUpDescriptors(int spare = 0)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        struct rlimit lowered = m_before;
        lowered.rlim_cur = static_cast<rlim_t>(highestOpen() + 16);
        if (lowered.rlim_cur < m_before.rlim_cur)
            ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            m_taken.push_back(fd);
        }
        for (int i = 0; i < spare && !m_taken.empty(); ++i) {
            ::close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~UsedUpDescriptors()
    {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_before);
    }
    UsedUpDescriptors(const UsedUpDescriptors&) = delete;
    UsedUpDescriptors& operator=(const UsedUpDescriptors&) = delete;

    // The soft limit while the descriptors are used up.
    static rlim_t limit()
    {
        struct rlimit now {};
        ::getrlimit(RLIMIT_NOFILE, &now);
        return now.rlim_cur;
    }

private:
    static int highestOpen()
    {
        int highest = 2;
        for (int fd = 0; fd < 4096; ++fd) {
            if (::fcntl(fd, F_GETFD) >= 0)
                highest = fd;
        }
        return highest;
    }

    struct rlimit m_before {};
    std::vector<int> m_taken;
};

} // namespace testsupport
