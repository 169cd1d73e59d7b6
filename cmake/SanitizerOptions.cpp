// Run-time options of the AddressSanitizer build, linked into the program and
// every test executable of that build (VEREVU_SANITIZE).
#include <dlfcn.h>

#ifdef VEREVU_WEB_ENGINE_HOST
#include <cxxabi.h>
#include <link.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>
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
// report_objects=1, only in the executables that show web pages: each
// report names the leaked blocks, which the web engine's exclusion below
// reads.
extern "C" const char* __lsan_default_options()
{
#ifdef VEREVU_WEB_ENGINE_HOST
    return "print_suppressions=1:report_objects=1";
#else
    return "print_suppressions=1";
#endif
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
// The web engine leaves blocks of its own as the process ends (about 4 KB,
// and 1.8 KB more for each page it has shown): nothing points to them, so
// each would be reported, and its code carries no names a suppression could
// match (it exports its public API only). They are left out as wholes,
// never block by block: just before the leak check, the blocks it would
// report are read (from a check of its own, which reports nowhere), and
// each is joined with every leaked block it points to or is pointed to by.
// Such a whole is left out only where every block of it was made by the
// engine's own code (the innermost frame of its allocation that is the
// engine's or the program's is the engine's) and none by the engine's API
// (that frame a function of a QWebEngine... class): an object of the API
// the program created, or one the engine handed it (a notification), and
// whatever is joined to it or to a block the program made, is reported
// whole, as what the program made and dropped is. Ignoring what is left out
// hides nothing else: nothing else leaked is reachable from it. It is
// listed with its counts, beside the suppressions.
namespace {

bool isEngineModule(const char* path)
{
    return path && std::strstr(path, "/libQt6WebEngineCore.so");
}

// The system's libraries (Qt's other modules, the C library, the sanitizer
// runtime's allocator) and code of no module: neither the engine's nor the
// program's, whose frames are passed over.
bool isSystemModule(const char* path)
{
    if (!path || !*path)
        return true;
    for (const char* prefix : {"/lib/", "/lib64/", "/usr/lib/", "/usr/lib64/"}) {
        if (std::strncmp(path, prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

// The file of the module that holds the code at pc: for the program itself
// its real file, as /proc/self/exe names it (dladdr names the program by its
// argv[0], which may be empty or anything its starter chose).
const char* moduleFile(const void* pc)
{
    // Read once, into storage that no exit-time destructor frees.
    static char program[4096];
    if (!program[0]) {
        const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
        if (length > 0)
            program[length] = '\0';
        else // without /proc, the program is still its own, no system's library
            std::strcpy(program, "/proc/self/exe");
    }
    Dl_info info {};
    link_map* module = nullptr;
    if (!::dladdr1(pc, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) || !module)
        return nullptr;
    // The program's own entry in the list of modules is the first, and its
    // name is empty.
    if (module->l_prev == nullptr && module->l_name[0] == '\0')
        return program;
    return info.dli_fname;
}

bool engineLoaded()
{
    return ::dl_iterate_phdr([](dl_phdr_info* info, std::size_t, void*) { return isEngineModule(info->dlpi_name) ? 1 : 0; },
                             nullptr)
        != 0;
}

// The name of the function that holds the code at pc, where the module
// exports it (the nearest exported symbol below pc, only when pc lies
// within it).
std::string functionAt(const void* pc)
{
    Dl_info info {};
    void* entry = nullptr;
    if (!::dladdr1(pc, &info, &entry, RTLD_DL_SYMENT) || !info.dli_sname || !entry)
        return {};
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    const auto at = reinterpret_cast<std::uintptr_t>(pc);
    const auto begin = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    if (at < begin || at >= begin + symbol->st_size)
        return {};
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

// Whether a block was made by the engine's own code, and not by its API.
bool madeByTheEngineItself(void* block)
{
    void* trace[64];
    int thread = 0;
    const std::size_t frames = __asan_get_alloc_stack(block, trace, 64, &thread);
    // Each frame but the innermost by its call (its return address may lie
    // past the end of a function that does not return).
    const auto call = [&](std::size_t i) { return static_cast<const char*>(trace[i]) - (i > 0 ? 1 : 0); };
    for (std::size_t i = 0; i < frames; ++i) {
        const char* file = moduleFile(call(i));
        if (!file)
            continue;
        if (isEngineModule(file)) {
            // Its innermost named frame says whether the API made it.
            for (std::size_t j = i; j < frames; ++j) {
                if (!isEngineModule(moduleFile(call(j))))
                    break;
                const std::string name = functionAt(call(j));
                if (!name.empty())
                    return name.rfind("QWebEngine", 0) != 0;
            }
            return true;
        }
        if (!isSystemModule(file))
            return false;
    }
    return false;
}

struct Leaked {
    std::uintptr_t begin;
    std::uintptr_t end;
};

// The blocks the leak check would report now, read from a report of its
// own written to a file of its own.
std::vector<Leaked> leakedBlocks()
{
    std::vector<Leaked> blocks;
    const int file = ::memfd_create("leak-report", 0);
    if (file < 0)
        return blocks;
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(file)));
    const int found = __lsan_do_recoverable_leak_check();
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(2)));
    if (found) {
        std::string report;
        char buffer[65536];
        ssize_t got = 0;
        ::lseek(file, 0, SEEK_SET);
        while ((got = ::read(file, buffer, sizeof buffer)) > 0)
            report.append(buffer, std::size_t(got));
        // "Objects leaked above:", then a line "0x... (N bytes)" for each.
        std::size_t line = 0;
        while (line < report.size()) {
            std::size_t next = report.find('\n', line);
            if (next == std::string::npos)
                next = report.size();
            unsigned long long address = 0;
            unsigned long long size = 0;
            char after = 0;
            if (std::sscanf(report.c_str() + line, "0x%llx (%llu bytes%c", &address, &size, &after) == 3 && after == ')')
                blocks.push_back({std::uintptr_t(address), std::uintptr_t(address + size)});
            line = next + 1;
        }
    }
    ::close(file);
    std::sort(blocks.begin(), blocks.end(), [](const Leaked& a, const Leaked& b) { return a.begin < b.begin; });
    return blocks;
}

std::size_t root(std::vector<std::size_t>& parent, std::size_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

void leaveOutTheEnginesOwnLeaks()
{
    if (!engineLoaded())
        return;
    const std::vector<Leaked> blocks = leakedBlocks();
    if (blocks.empty())
        return;
    // The wholes: blocks joined by every pointer from one to another
    // (to its start or within it).
    std::vector<std::size_t> parent(blocks.size());
    std::iota(parent.begin(), parent.end(), std::size_t {0});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::uintptr_t at = blocks[i].begin; at + sizeof(void*) <= blocks[i].end; at += sizeof(void*)) {
            const std::uintptr_t value = *reinterpret_cast<const std::uintptr_t*>(at);
            auto to = std::upper_bound(blocks.begin(), blocks.end(), value,
                                       [](std::uintptr_t v, const Leaked& block) { return v < block.begin; });
            if (to == blocks.begin() || value >= std::prev(to)->end)
                continue;
            parent[root(parent, i)] = root(parent, std::size_t(std::prev(to) - blocks.begin()));
        }
    }
    std::vector<bool> enginesOwn(blocks.size(), true);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!madeByTheEngineItself(reinterpret_cast<void*>(blocks[i].begin)))
            enginesOwn[root(parent, i)] = false;
    }
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::size_t wholes = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!enginesOwn[root(parent, i)])
            continue;
        __lsan_ignore_object(reinterpret_cast<void*>(blocks[i].begin));
        ++count;
        bytes += blocks[i].end - blocks[i].begin;
        wholes += root(parent, i) == i;
    }
    if (count == 0)
        return;
    char list[512];
    const int length = std::snprintf(list, sizeof list,
        "-----------------------------------------------------\n"
        "Left out as the web engine's own (cmake/SanitizerOptions.cpp):\n"
        "  count      bytes   wholes\n"
        "%7zu %10zu %8zu\n"
        "-----------------------------------------------------\n\n",
        count, bytes, wholes);
    if (length > 0)
        [[maybe_unused]] const auto written = ::write(2, list, std::size_t(length));
}

// Called as the process ends just before the leak check (which the runtime
// asked for at its start, before this): after the exit-time destructors of
// every library, which register theirs as they are loaded, after this.
void checkBeforeTheLeakCheck(int, char**, char**)
{
    std::atexit(leaveOutTheEnginesOwnLeaks);
}

[[maybe_unused]] __attribute__((section(".preinit_array"), used)) void (*const g_beforeTheLeakCheck)(int, char**, char**)
    = checkBeforeTheLeakCheck;

} // namespace
#endif
