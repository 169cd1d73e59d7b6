/*
 * Measures and raises this process's resource limits through getrlimit and setrlimit, /proc/self
 * and the pthread attributes. The raising calls share one path: raiseSoftLimitTo lifts a soft
 * limit within the hard one, raiseStackTo adds the default stack of new threads to that, and
 * roomForMoreOpenFiles counts the open descriptors first to know the need. Nothing is cached: each
 * call asks the system again, so an answer holds for that moment.
 */
#include "platform/system/ProcessLimits.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform {

namespace {
// The descriptors asked about one by one where they cannot be listed: past
// any that a limit on a desktop leaves in use.
constexpr int kHighestDescriptorAsked = 1 << 16;
} // namespace

// A getrlimit that fails gives nothing too, just as a resource without a limit does.
std::optional<unsigned long long> softLimit(int resource)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<unsigned long long>(limit.rlim_cur);
}

std::optional<unsigned long long> hardLimit(int resource)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_max == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<unsigned long long>(limit.rlim_max);
}

bool mayRaiseHardLimits()
{
    return ::geteuid() == 0;
}

bool raiseSoftLimitTo(int resource, unsigned long long need)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0)
        return false;
    // RLIM_INFINITY is tested by name, as it means no limit rather than an amount. A soft limit
    // above the need is left as it is, never lowered.
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= need)
        return true;
    // The hard limit is not touched, even for root: with a hard limit of 4096, a need of 5000
    // gives false and changes nothing.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < need)
        return false;
    limit.rlim_cur = need;
    return ::setrlimit(resource, &limit) == 0;
}

bool raiseStackTo(unsigned long long need)
{
    if (!raiseSoftLimitTo(RLIMIT_STACK, need))
        return false;
#if defined(__GLIBC__)
    // The raised limit alone does not reach new threads, whose default size was taken from it
    // earlier; a default that is already large enough stays.
    if (threadStackSize() < need) {
        pthread_attr_t attributes;
        if (pthread_getattr_default_np(&attributes) != 0)
            return false;
        const bool set = pthread_attr_setstacksize(&attributes, need) == 0 &&
                         pthread_setattr_default_np(&attributes) == 0;
        pthread_attr_destroy(&attributes);
        return set;
    }
#endif
    return true;
}

unsigned long long openFilesInUse()
{
    unsigned long long open = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error))
        ++open;
    // Not counting the one that lists them.
    if (!error && open > 0)
        return open - 1;
    // No descriptor left to list them with (the limit met, or lowered on the
    // running program below what it holds): each number is asked about,
    // which takes none.
    open = 0;
    // F_GETFD fails on a number that is not open, so each comparison adds 1 or 0.
    for (int fd = 0; fd < kHighestDescriptorAsked; ++fd)
        open += ::fcntl(fd, F_GETFD) >= 0;
    return open;
}

bool roomForMoreOpenFiles(unsigned long long more)
{
    // With 40 descriptors open and 100 more wanted, the soft limit has to be at least 140.
    return raiseSoftLimitTo(RLIMIT_NOFILE, openFilesInUse() + more);
}

MemoryInUse memoryInUse()
{
    MemoryInUse inUse;
    // Pages: total, resident, shared, text, (unused), data and stack.
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, unused = 0, data = 0;
    // The data size comes sixth, so the fields before it are read to reach it; if one cannot be
    // read, both results stay 0.
    if (statm >> size >> resident >> shared >> text >> unused >> data) {
        const auto page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
        inUse.addressSpace = size * page;
        inUse.data = data * page;
    }
    return inUse;
}

unsigned long long threadStackSize()
{
    // The answer where glibc cannot be asked: 8 MiB.
    size_t size = 8u << 20;
#if defined(__GLIBC__)
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
#endif
    return size;
}

int startWaitingThread(void* (*routine)(void*), void* argument)
{
    pthread_attr_t attributes;
    if (const int error = pthread_attr_init(&attributes); error != 0)
        return error;
    // Nobody joins this thread, so it must be detached for its stack to be released when it ends.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, routine, argument);
    pthread_attr_destroy(&attributes);
    return error;
}

} // namespace platform
