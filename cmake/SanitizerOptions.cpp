// Run-time options of the AddressSanitizer build, linked into the program and
// every test executable of that build (VEREVU_SANITIZE).
#include <dlfcn.h>

// intercept_tls_get_addr=0: the runtime of g++ 12 (and of clang before 17)
// records the dynamic thread-local block of a library loaded with dlopen
// (libjpeg's, loaded with Qt's JPEG reader for the backdrop) by guessing its
// size: a block that starts 16 bytes past a page boundary is taken for one
// preceded by an old glibc header, and what it reads there is the allocator's
// own chunk header. The leak checker then scans a range at a small garbage
// address and its tracer dies with SIGSEGV ("LeakSanitizer has encountered a
// fatal error"). Whether a block lands there depends only on how many small
// allocations came before it, so the failure follows the machine, not the
// code. Without the interception nothing is lost to the leak check: glibc
// allocates these blocks on the heap and points to them from the thread's
// vector of thread-local blocks, which the checker reaches through the
// thread's static TLS, so what they hold still counts as reachable.
//
// new_delete_type_mismatch=0, only in the executables that show web pages:
// Qt WebEngine's own code (the engine's web contents, made and freed inside
// libQt6WebEngineCore when a page goes away) frees an object through a
// sized delete of another size than it was made with. The report lies wholly
// inside the library and would end every such run; our code keeps the check
// everywhere else, and -Wall's -Wdelete-non-virtual-dtor guards the usual
// cause of the mismatch in our own classes.
extern "C" const char* __asan_default_options()
{
#ifdef VEREVU_WEB_ENGINE_HOST
    return "intercept_tls_get_addr=0:new_delete_type_mismatch=0";
#else
    return "intercept_tls_get_addr=0";
#endif
}

// The system libraries whose own leaks are known: cmake/LeakSuppressions.txt.
extern "C" const char* __lsan_default_suppressions()
{
    return
#include "sanitizer/LeakSuppressions.inc"
        ;
}

// The count of what was left out is not written on standard error, which
// carries the program's own lines.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

// Modules stay loaded until the leak check as the process ends. A library
// that another one loads and unloads again (the display's OpenGL driver, a
// loader of pictures) would otherwise leave what it held without a name
// ("<unknown module>"), which no suppression can match; kept loaded, each
// such block is named by its library. This executable's definition comes
// first in the lookup of every module (it is exported, see
// verevu_link_sanitizer_options), the runtime's own interceptor included.
extern "C" int dlclose(void*) noexcept
{
    return 0;
}
