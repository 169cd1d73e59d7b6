#include "platform/WebEngineAddressSpace.h"

#include <sys/resource.h>

namespace platform {

namespace {

// The address space a page process of the web engine (Qt WebEngine 6.4, on
// Chromium 102) takes. As it starts, whatever the page, it reserves two
// pools of 16 GB for the page's objects (PartitionAlloc's regular and
// BackupRefPtr pools), 4 GB for the objects of its scripts (V8's
// pointer-compression cage) and 4 GB for the document's collected objects
// (Oilpan's cage): sizes fixed when the engine was built, which no switch of
// the engine changes. Its libraries, stacks and heap come on top. A
// reservation that fails ends the page process at once, and the page stays
// empty. The page processes are started by the engine's zygote, which was
// started by this process: they have its limit. Measured, the smallest page
// shows from a limit of about 41.4 GB on; 42 GB leaves a page room for its
// pictures, fonts, media and threads.
//
// The program's own process needs far less: the engine, its OpenGL driver and
// the drawing of a page add about 700 MB to it (with one heap for all
// threads, as a limited start has it, on 8 cores). A limit that leaves a page
// process its room leaves the program's process its own.
constexpr unsigned long long kPageProcessAddressSpace = 42ull << 30;

} // namespace

QString webEngineAddressSpaceProblem()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kPageProcessAddressSpace)
        return {};
    // In the units people set the limit in: ulimit -v takes kilobytes.
    return QStringLiteral("web pages cannot be shown under an address-space limit of %1 MB: the web engine needs "
                          "%2 MB for each page (ulimit -v %3)")
        .arg(static_cast<unsigned long long>(limit.rlim_cur) >> 20)
        .arg(kPageProcessAddressSpace >> 20)
        .arg(kPageProcessAddressSpace >> 10);
}

} // namespace platform
