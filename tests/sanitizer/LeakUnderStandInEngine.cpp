// Runs a stand-in for the web engine's library (StandInEngine.cpp, loaded
// from the path given) and ends through the leak check. The structure it
// leaves behind of its own is left out, and listed so. Each other case
// drops something that must be reported:
//   --holding  the stand-in's structure holds a block of the program's
//              (named by holdInTheEnginesOwn);
//   --handed   the program drops an object of the stand-in's API, which
//              the stand-in made and handed to it (named by its make);
//   --called-back  the program drops a block it makes while the stand-in
//              calls it back (named by dropInCallBack).
// Given first, --as=NAME starts the program again with NAME as its argv[0]
// (which may be empty): how the program was started changes nothing.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace {

template <typename Function>
Function find(void* engine, const char* name)
{
    auto function = reinterpret_cast<Function>(::dlsym(engine, name));
    if (!function) {
        std::fprintf(stderr, "the stand-in has no %s\n", name);
        std::_Exit(2);
    }
    return function;
}

__attribute__((noinline)) void holdInTheEnginesOwn(void* engine)
{
    find<void (*)(void*)>(engine, "standInLeaveHolding")(::operator new(48));
}

void* volatile g_handed = nullptr;

__attribute__((noinline)) void dropHanded(void* engine)
{
    g_handed = find<void* (*)()>(engine, "_ZN23QWebEngineStandInObject4makeEv")();
    g_handed = nullptr;
}

void* volatile g_dropped = nullptr;

__attribute__((noinline)) void dropInCallBack()
{
    g_dropped = ::operator new(40);
    g_dropped = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--as=", 5) == 0) {
        argv[1] += 5;
        ::execv("/proc/self/exe", argv + 1);
        std::perror("/proc/self/exe");
        return 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--as=NAME] <stand-in library> [--holding | --handed | --called-back]\n",
                     argc > 0 ? argv[0] : "sanitizer_leak_under_stand_in_engine");
        return 2;
    }
    const char* dropped = argc > 2 ? argv[2] : "";
    void* engine = ::dlopen(argv[1], RTLD_NOW);
    if (!engine) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    // On a thread of its own, which has ended before the leak check: no
    // copy of a pointer is left on a stack or in a register the check reads.
    std::thread([&] {
        find<void (*)()>(engine, "standInLeaveItsOwn")();
        if (std::strcmp(dropped, "--holding") == 0)
            holdInTheEnginesOwn(engine);
        else if (std::strcmp(dropped, "--handed") == 0)
            dropHanded(engine);
        else if (std::strcmp(dropped, "--called-back") == 0)
            find<void (*)(void (*)())>(engine, "standInCallBack")(dropInCallBack);
    }).join();
    return 0;
}
