#pragma once

// What the measured process holds in memory, read in the process itself:
// the bytes malloc has handed out and not had back (its heap arenas and the
// blocks it maps on their own), and the process's resident set. The first
// grows only with what the program keeps; the second also with the heap's
// free holes, the pages an image touched, shared memory and code paged in.
namespace windowbench {

struct MemoryUse {
    double inUse = 0;    // bytes
    double resident = 0; // bytes
};

MemoryUse memoryUse();

} // namespace windowbench
