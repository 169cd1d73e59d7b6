// Exits through the leak checker with a dynamic thread-local block placed
// 16 bytes past a page boundary, the layout that once crashed the checker's
// tracer. The block holds the only pointer to another one, which must not be
// reported: what thread-local blocks hold stays reachable. With "--leak" it
// also drops a block, which the checker must report; with "--unload-leak"
// the module drops one and is closed before the end, and the report must
// still name the module.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <module> [--leak]\n", argv[0]);
        return 2;
    }
    void* module = ::dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    auto holdNewBlock = reinterpret_cast<void* (*)()>(::dlsym(module, "holdNewBlock"));
    if (!holdNewBlock)
        return 2;

    // The allocator hands out chunks of one size class at rising addresses:
    // stop when the next small chunk starts 16 bytes past a page boundary,
    // so that the thread-local block (8 bytes) is made there.
    std::vector<void*> taken;
    taken.reserve(1 << 16);
    bool placed = false;
    for (int i = 0; i < (1 << 16) && !placed; ++i) {
        void* chunk = std::malloc(8);
        taken.push_back(chunk);
        placed = (reinterpret_cast<std::uintptr_t>(chunk) & 4095) == 4096 - 16;
    }
    if (!placed) {
        std::fprintf(stderr, "no chunk before a page boundary\n");
        return 2;
    }
    holdNewBlock();
    for (void* chunk : taken)
        std::free(chunk);

    if (argc > 2 && std::strcmp(argv[2], "--leak") == 0) {
        void* dropped = std::malloc(100);
        std::printf("dropped %p\n", dropped);
    }
    if (argc > 2 && std::strcmp(argv[2], "--unload-leak") == 0) {
        auto dropBlock = reinterpret_cast<void (*)()>(::dlsym(module, "dropBlock"));
        if (!dropBlock)
            return 2;
        dropBlock();
        ::dlclose(module);
    }
    return 0;
}
