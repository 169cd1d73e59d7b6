// A stand-in for the web engine's library, built under its file name
// (libQt6WebEngineCore.so) in a folder of its own, so that the sanitizer
// build's options take it for the engine: it leaves a structure of its own
// behind, as the engine does, and hands the program an object of its API.
#include <new>

namespace {

struct Part {
    Part* other;
    void* held;
};

void* volatile g_last = nullptr;

} // namespace

extern "C" {

// Two parts that point to each other, which nothing else points to.
__attribute__((noinline, visibility("default"))) void standInLeaveItsOwn()
{
    auto* first = new Part {nullptr, nullptr};
    first->other = new Part {first, nullptr};
    g_last = first;
    g_last = nullptr;
}

// The same, holding a block of the program's.
__attribute__((noinline, visibility("default"))) void standInLeaveHolding(void* block)
{
    auto* first = new Part {nullptr, block};
    first->other = new Part {first, nullptr};
    g_last = first;
    g_last = nullptr;
}

// Calls the program back, as the engine calls a program's handler.
__attribute__((noinline, visibility("default"))) void standInCallBack(void (*callback)())
{
    callback();
    g_last = nullptr;
}

} // extern "C"

// An object of the stand-in's API, made by it and handed to the program,
// which owns it from then on.
class __attribute__((visibility("default"))) QWebEngineStandInObject {
public:
    static QWebEngineStandInObject* make();

private:
    Part* d = nullptr;
};

__attribute__((noinline)) QWebEngineStandInObject* QWebEngineStandInObject::make()
{
    auto* made = new QWebEngineStandInObject;
    made->d = new Part {nullptr, made};
    return made;
}
