#pragma once

#include <optional>

namespace platform {

// The soft limit on one of this process's resources (RLIMIT_AS, ...), or
// nothing when it has none.
std::optional<unsigned long long> softLimit(int resource);

// The hard limit on one of this process's resources, or nothing when it
// has none.
std::optional<unsigned long long> hardLimit(int resource);

// Whether this process may raise its hard limits (root may; a user can only
// lower them): advice to raise a limit with ulimit is for root alone.
bool mayRaiseHardLimits();

// Raises the soft limit on the resource to the need, no further (the
// programs this one starts keep the limit it raised), where the hard limit
// allows it. True when the soft limit is that need or more now.
bool raiseSoftLimitTo(int resource, unsigned long long need);

// Raises the stack limit (ulimit -s, which the main thread's stack grows
// under) and the stack new threads get (sized from that limit as the
// process began) to the need, no further, where the hard limit allows it.
// True when both are that need or more now.
bool raiseStackTo(unsigned long long need);

// The files (descriptors) this process has open.
unsigned long long openFilesInUse();

// Whether the open-file limit (ulimit -n) leaves room for that many files
// more than this process has open, raising the soft limit so far where the
// hard limit allows it.
bool roomForMoreOpenFiles(unsigned long long more);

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

// Starts a detached thread that runs routine(argument) on a small stack
// (256 KB), for a thread that only waits: whatever stack the limit gives
// threads, it takes little room. 0 when it started, else the system's error.
int startWaitingThread(void* (*routine)(void*), void* argument);

} // namespace platform
