#include "platform/web/WebEngineLimits.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/ProcessLimits.h"

#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace platform {

namespace {

namespace fs = std::filesystem;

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

// The needs below were measured on the real program on an X server with a
// window manager (Xvfb and openbox, 8 cores), each limit set with prlimit
// on the running program just before a double-click on an event's row
// opened its page, moved up and down until the page showed (its script
// asked the page's server for another address) where a step lower ended
// the program or left the page empty. What further pages take was counted
// with five pages open. Each need leaves room for about four more pages;
// what those need beyond it is the engine's to handle.

// The files the engine opens in the program's process as it starts and shows
// its first page, beyond those open before: its libraries' and resources'
// files, its shared memory, the pipes and sockets to its zygote, page and
// graphics processes, the OpenGL driver's files. Where one is refused, the
// engine ends the whole program (a failed check, a crash). The first page
// showed from 44 files beyond the 12 open before on; each further page
// opens about 2 more.
constexpr unsigned long long kEngineOpenFiles = 64;
// What another page opens once the engine runs: its window's shared memory
// and the engine's files for the page, with room for a few more.
constexpr unsigned long long kAnotherPageOpenFiles = 8;

// The data (private writable memory) the engine adds to the program's
// process: the stacks of the threads it starts there (36 as the first page
// shows), each as large as the system gives a thread (the stack limit,
// ulimit -s), and its heaps. Where an allocation is refused, the engine ends
// the whole program (an exception no one catches, a crash). The first page
// showed from 345 MB beyond the 68 MB in use before on, with stacks of 8 MB
// (about 60 MB of it heap), and from 626 MB beyond with stacks of 16 MB;
// each further page takes about 16 MB more.
constexpr unsigned long long kEngineThreadsInProgram = 40;
constexpr unsigned long long kEngineHeaps = 128ull << 20;

// The stack a page takes, under the stack limit (ulimit -s) that the
// engine's processes are started with and its threads in the program are
// given: the scripts of a page have V8's stack of 984 KB (a script that
// recurses deeply ends with its error only where the stack has that room),
// and Blink's layout and the engine's own calls come on top. Below about
// 160 KB, the page process ends as the first page shows ("web page gone");
// 2 MB leaves the scripts their room.
constexpr unsigned long long kEngineStack = 2ull << 20;

// The processes and threads the engine adds to those of the user, a limit
// that counts every process and thread of the user, the program's among
// them (root has none): its threads in the program's process, its zygotes,
// its page and graphics processes and their threads. Where one cannot be
// started, the engine ends the whole program (a failed check), or leaves
// the page empty and the quit waiting for good. Measured as a user of its
// own: the first page showed from 52 beyond the 4 of the program before
// on; each further page adds about 13.
constexpr unsigned long long kEngineTasks = 104;

// The size of the files through which the engine shares memory between its
// processes, which the file-size limit (ulimit -f) counts as it counts any
// file's: they are made and grown to their size (ftruncate) for each page in
// the program's own process, under its limit. The answers of the page's
// server reach the page process through a pipe of 2 MB each; the page's
// pictures, decoded, are held in blocks of 4 MB and a page of 4 KB, and a
// picture larger than that in one of its own size (4 bytes a pixel, and the
// page of 4 KB). Where one cannot be grown (the program ignores SIGXFSZ:
// EFBIG), the page process ends at a failed check as the page shows ("web
// page gone"); one that meets the limit in a file of its own is ended by
// SIGXFSZ. Measured, a page of text showed from 2048 KB on, a page with a
// picture from 4100 KB on and one with a picture of 1920 by 1080 from
// 8104 KB on, and so did a further page once the engine ran, the limit
// lowered on the running program after the first one showed. 8 MB and 4 KB
// leaves a page room for pictures of two million pixels; a larger one is
// the engine's to handle.
constexpr unsigned long long kEngineFileSize = (8ull << 20) + 4096;

// The processes and threads of the user who runs the program (the real
// user, whom the limit counts), as this process sees them.
unsigned long long userTasksNow()
{
    const uid_t user = ::getuid();
    unsigned long long tasks = 0;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        // "Uid:" gives the real user first; a process that ended meanwhile
        // gives nothing.
        std::ifstream status(entry->path() / "status");
        long long real = -1;
        unsigned long long threads = 0;
        for (std::string line; std::getline(status, line);) {
            std::istringstream fields(line);
            std::string field;
            fields >> field;
            if (field == "Uid:")
                fields >> real;
            else if (field == "Threads:")
                fields >> threads;
        }
        if (real == static_cast<long long>(user))
            tasks += threads;
    }
    return tasks;
}

// One limit the engine needs room under, and how a line names it.
struct EngineNeed {
    int resource;
    // The option of ulimit that sets it, and the bytes of the unit ulimit
    // takes it in (1 for a count).
    const char* ulimitOption;
    unsigned long long ulimitUnit;
    // The limit and the need in words, of amounts in whole units of the
    // words (bytes of a MB for memory, 1 for a count). A need is a whole
    // number of them: the engine's page process divides a data limit it
    // finds into the sizes of its memory regions, and ends at once where a
    // share comes to no whole number of pages (as it does for 529,476 KB).
    const char* limitWords;
    const char* needWords;
    unsigned long long unit;
    // What the engine needs under the limit now; nothing where the limit
    // does not hold.
    std::optional<unsigned long long> (*need)();
};

// The stack first: the room for the data counts the threads' stacks,
// which a raised stack limit makes larger.
const EngineNeed kEngineNeeds[] = {
    {RLIMIT_STACK, "-s", 1024, "a stack limit of %1 KB", "%1 KB of stack", 1024,
     [] { return std::optional(kEngineStack); }},
    {RLIMIT_NOFILE, "-n", 1, "a limit of %1 open files", "%1 open files in the program", 1,
     [] { return std::optional(openFilesInUse() + kEngineOpenFiles); }},
    {RLIMIT_DATA, "-d", 1024, "a data limit of %1 MB", "%1 MB of data in the program", 1ull << 20,
     [] {
         return std::optional(memoryInUse().data + kEngineThreadsInProgram * threadStackSize() + kEngineHeaps);
     }},
    {RLIMIT_NPROC, "-u", 1, "a limit of %1 processes and threads of the user", "%1 with those the user runs now", 1,
     [] { return ::getuid() == 0 ? std::nullopt : std::optional(userTasksNow() + kEngineTasks); }},
    {RLIMIT_AS, "-v", 1024, "an address-space limit of %1 MB", "%1 MB for each page", 1ull << 20,
     [] { return std::optional(kPageProcessAddressSpace); }},
    {RLIMIT_FSIZE, "-f", 1024, "a file-size limit of %1 KB", "%1 KB for the files of its shared memory", 1024,
     [] { return std::optional(kEngineFileSize); }},
};

const EngineNeed kAnotherPageNeeds[] = {
    {RLIMIT_NOFILE, "-n", 1, "a limit of %1 open files", "%1 open files in the program", 1,
     [] { return std::optional(openFilesInUse() + kAnotherPageOpenFiles); }},
    {RLIMIT_FSIZE, "-f", 1024, "a file-size limit of %1 KB", "%1 KB for the files of its shared memory", 1024,
     [] { return std::optional(kEngineFileSize); }},
};

template <size_t N>
QString makeRoomUnder(const EngineNeed (&needs)[N])
{
    QStringList tooSmall;
    for (const EngineNeed& limit : needs) {
        rlimit now {};
        if (::getrlimit(limit.resource, &now) != 0 || now.rlim_cur == RLIM_INFINITY)
            continue;
        const std::optional<unsigned long long> exactNeed = limit.need();
        if (!exactNeed)
            continue;
        const unsigned long long units = (*exactNeed + limit.unit - 1) / limit.unit;
        const unsigned long long need = units * limit.unit;
        if (now.rlim_cur >= need)
            continue;
        const QString under = QString::fromLatin1(limit.limitWords).arg(now.rlim_cur / limit.unit);
        const QString needs = QString::fromLatin1(limit.needWords).arg(units);
        // A raised stack limit is the threads' stack size too.
        if (limit.resource == RLIMIT_STACK ? raiseStackTo(need) : raiseSoftLimitTo(limit.resource, need)) {
            log(QStringLiteral("the web engine needs %1 under %2: the limit is raised so far").arg(needs, under));
            continue;
        }
        // The hard limit stops it: only root can raise that one, and a user
        // is told so rather than given a ulimit they cannot run.
        const QString option = QLatin1String(limit.ulimitOption);
        tooSmall << (mayRaiseHardLimits()
                         ? QStringLiteral("%1: the web engine needs %2 (ulimit %3 %4)").arg(under, needs, option)
                         : QStringLiteral("%1: the web engine needs %2, and only root can raise that hard limit "
                                          "(ulimit -H%3 %4)")
                               .arg(under, needs, option.mid(1)))
                        .arg(need / limit.ulimitUnit);
    }
    if (tooSmall.isEmpty())
        return {};
    return QStringLiteral("web pages cannot be shown under ") + tooSmall.join(QStringLiteral(", nor under "));
}

} // namespace

QString makeRoomForWebEngine()
{
    return makeRoomUnder(kEngineNeeds);
}

QString makeRoomForAnotherPage()
{
    return makeRoomUnder(kAnotherPageNeeds);
}

} // namespace platform
