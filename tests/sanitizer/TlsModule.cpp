// A library with a general-dynamic thread-local variable: its block is made
// on the heap the first time a thread touches it after dlopen. It can also
// drop a block of its own.
#include <cstdlib>

extern "C" {

thread_local void* heldBlock = nullptr;

// Keeps a new block, reachable only through the thread-local variable.
void* holdNewBlock()
{
    heldBlock = std::malloc(64);
    return heldBlock;
}

// Drops a block (100 bytes) that nothing points to.
void dropBlock()
{
    static void* volatile last = nullptr;
    last = std::malloc(100);
    last = nullptr;
}
}
