#pragma once

#include <optional>

namespace platform {

// The soft limit on one of this process's resources (RLIMIT_AS, ...), or
// nothing when it has none.
std::optional<unsigned long long> softLimit(int resource);

// The address space and the data the process has in use, in bytes: its
// libraries, its heap, its stacks.
struct MemoryInUse {
    unsigned long long addressSpace = 0;
    unsigned long long data = 0;
};
MemoryInUse memoryInUse();

// The stack a new thread gets (its address space and data), unless it asks
// for another size.
unsigned long long threadStackSize();

} // namespace platform
