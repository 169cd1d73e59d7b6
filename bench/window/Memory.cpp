/*
 * Adds up malloc's own counters and reads the resident set from procfs.
 */
#include "Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace windowbench {

MemoryUse memoryUse()
{
    MemoryUse use;
    const struct mallinfo2 heap = ::mallinfo2();
    use.inUse = double(heap.uordblks + heap.hblkhd);
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, resident = 0;
        // The file counts pages: 1000 resident pages of 4096 bytes give 4096000; without a reading
        // the value stays 0.
        if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2)
            use.resident = double(resident) * double(::sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
    return use;
}

} // namespace windowbench
