#include "platform/system/ProcessLimits.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace platform {

std::optional<unsigned long long> softLimit(int resource)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<unsigned long long>(limit.rlim_cur);
}

bool raiseSoftLimitTo(int resource, unsigned long long need)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0)
        return false;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= need)
        return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < need)
        return false;
    limit.rlim_cur = need;
    return ::setrlimit(resource, &limit) == 0;
}

unsigned long long openFilesInUse()
{
    unsigned long long open = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error))
        ++open;
    // Not counting the one that lists them.
    return open > 0 ? open - 1 : 0;
}

MemoryInUse memoryInUse()
{
    MemoryInUse inUse;
    // Pages: total, resident, shared, text, (unused), data and stack.
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, unused = 0, data = 0;
    if (statm >> size >> resident >> shared >> text >> unused >> data) {
        const auto page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
        inUse.addressSpace = size * page;
        inUse.data = data * page;
    }
    return inUse;
}

unsigned long long threadStackSize()
{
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

} // namespace platform
