// A library with a general-dynamic thread-local variable: its block is made
// on the heap the first time a thread touches it after dlopen.
#include <cstdlib>

extern "C" {

thread_local void* heldBlock = nullptr;

// Keeps a new block, reachable only through the thread-local variable.
void* holdNewBlock()
{
    heldBlock = std::malloc(64);
    return heldBlock;
}
}
