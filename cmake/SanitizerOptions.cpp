// Run-time options of the AddressSanitizer build, linked into the program and
// every test executable of that build (VEREVU_SANITIZE).
#include <dlfcn.h>

#ifdef VEREVU_WEB_ENGINE_HOST
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#endif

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
// fast_unwind_on_malloc=0: each allocation records its whole stack. The
// known leaks are left out by the functions of the libraries that make them
// (cmake/LeakSuppressions.txt), and the frame-pointer walk stops at the
// first library built without frame pointers (GLib, GMime, Qt...), before
// those functions and before the program's own code that called them; a
// leak made through such a library would then be reported without the
// program's function that made it.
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
    return "intercept_tls_get_addr=0:fast_unwind_on_malloc=0:new_delete_type_mismatch=0";
#else
    return "intercept_tls_get_addr=0:fast_unwind_on_malloc=0";
#endif
}

// The system libraries whose own leaks are known: cmake/LeakSuppressions.txt.
extern "C" const char* __lsan_default_suppressions()
{
    return
#include "sanitizer/LeakSuppressions.inc"
        ;
}

// What was left out, and by which line, is listed on standard error as the
// process ends (only where something was); the tests that read the
// program's standard error take that list out (testsupport::withoutLeftOutLeaks).
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=1";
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

// A code generator's frames (llvmpipe, the software OpenGL driver that draws
// the web pages' windows, compiles its shaders with LLVM) are not handed to
// the unwinder. Each allocation records its whole stack, walked by libgcc's
// unwinder (fast_unwind_on_malloc=0 above); once a frame has been registered
// so, that unwinder allocates while holding its own lock, and the
// allocation's walk then waits for that lock for ever. Without them nothing
// is lost but the frames of the generated code in a stack.
extern "C" void __register_frame(void*) noexcept
{
}

extern "C" void __deregister_frame(void*) noexcept
{
}

#ifdef VEREVU_WEB_ENGINE_HOST
// What the web engine's own code allocates is not checked for leaks. Its
// blocks stay reachable only from the memory its own allocators map (the
// pages' heaps), which the checker does not scan, so each would be
// reported; and its code carries no names a suppression could match (it
// exports its public API only). A block is the engine's where the engine's
// code itself called operator new: the program's blocks, made in its own
// code (or in Qt's) while the engine calls it back, are checked as any
// other.
namespace {

std::atomic<std::uintptr_t> g_engineCodeBegin {0};
std::atomic<std::uintptr_t> g_engineCodeEnd {0};

// Finds the engine's code once its library is loaded; modules are never
// unloaded (dlclose above), so the range stays valid.
void findEngineCode()
{
    if (g_engineCodeEnd.load(std::memory_order_relaxed) != 0)
        return;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libQt6WebEngineCore.so"))
                return 0;
            std::uintptr_t begin = UINTPTR_MAX;
            std::uintptr_t end = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
                    continue;
                begin = std::min<std::uintptr_t>(begin, info->dlpi_addr + segment.p_vaddr);
                end = std::max<std::uintptr_t>(end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
            }
            if (end == 0)
                return 0;
            g_engineCodeBegin.store(begin, std::memory_order_relaxed);
            g_engineCodeEnd.store(end, std::memory_order_release);
            return 1;
        },
        nullptr);
}

// A library linked into the executable is loaded before it starts.
[[maybe_unused]] const bool g_engineLinked = (findEngineCode(), true);

bool isEngineCode(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return at < g_engineCodeEnd.load(std::memory_order_acquire)
        && at >= g_engineCodeBegin.load(std::memory_order_relaxed);
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// Every module's dlopen and operator new (the executable exports them, see
// verevu_link_sanitizer_options); the runtime's own come next.
extern "C" void* dlopen(const char* file, int mode) noexcept
{
    static const auto open = next<void* (*)(const char*, int)>("dlopen");
    void* module = open(file, mode);
    if (module)
        findEngineCode();
    return module;
}

void* operator new(std::size_t size)
{
    static const auto allocate = next<void* (*)(std::size_t)>("_Znwm");
    void* block = allocate(size);
    if (isEngineCode(__builtin_return_address(0)))
        __lsan_ignore_object(block);
    return block;
}
#endif
