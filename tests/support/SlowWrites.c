// A disk slow to take data, for the real program (loaded with LD_PRELOAD):
// every write into the new file of a replacement (".<name>.XXXXXX.tmp") of
// a file named in VEREVU_TEST_SLOW_WRITES (names apart by commas) waits
// before it is made: VEREVU_TEST_SLOW_WRITE_MS milliseconds, or for good
// where that is -1. A name may carry a wait of its own after "=": a number
// of milliseconds (-1: for good), or the absolute path of a file, while
// which exists the write waits (the test lets the disk go on by removing
// it). Writes through a stream wait with the stream held, as the C library
// holds it while the system takes a slow write. Every other write goes
// through as it is.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static ssize_t (*g_write)(int, const void*, size_t);
static size_t (*g_fwrite)(const void*, size_t, size_t, FILE*);
static char g_names[1024];
static long g_waitMs;

__attribute__((constructor)) static void readSettings(void)
{
    g_write = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    g_fwrite = (size_t(*)(const void*, size_t, size_t, FILE*))dlsym(RTLD_NEXT, "fwrite");
    const char* names = getenv("VEREVU_TEST_SLOW_WRITES");
    const char* wait = getenv("VEREVU_TEST_SLOW_WRITE_MS");
    if (names && strlen(names) < sizeof g_names)
        strcpy(g_names, names);
    g_waitMs = wait ? strtol(wait, NULL, 10) : 0;
}

// The wait of the file named whose replacement's new file the descriptor
// is: what follows its "=" (empty: the wait of all), or NULL where it is
// none of theirs. No allocation and no stream: a signal's handler writes
// too.
static const char* waitOf(int fd)
{
    if (!g_names[0] || fd < 0)
        return NULL;
    char link[32] = "/proc/self/fd/";
    char digits[12];
    int n = 0;
    do {
        digits[n++] = (char)('0' + fd % 10);
        fd /= 10;
    } while (fd > 0);
    size_t at = strlen(link);
    while (n > 0)
        link[at++] = digits[--n];
    link[at] = '\0';
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return NULL;
    path[length] = '\0';
    const char* slash = strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    const size_t size = strlen(base);
    // "." name "." six characters ".tmp"
    if (size < 1 + 1 + 7 + 4 || base[0] != '.' || strcmp(base + size - 4, ".tmp") != 0 || base[size - 11] != '.')
        return NULL;
    const char* name = base + 1;
    const size_t nameSize = size - 1 - 7 - 4;
    for (const char* item = g_names; *item;) {
        const char* end = strchr(item, ',');
        const size_t itemSize = end ? (size_t)(end - item) : strlen(item);
        const char* equals = memchr(item, '=', itemSize);
        const size_t itemNameSize = equals ? (size_t)(equals - item) : itemSize;
        if (itemNameSize == nameSize && strncmp(item, name, nameSize) == 0)
            return equals ? equals + 1 : "";
        if (!end)
            break;
        item = end + 1;
    }
    return NULL;
}

static void sleepFor(long ms)
{
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0) {
    }
}

static void waitAsTheDisk(const char* wait)
{
    if (wait[0] == '/') {
        const char* end = strchr(wait, ',');
        const size_t size = end ? (size_t)(end - wait) : strlen(wait);
        char gate[1024];
        if (size >= sizeof gate)
            return;
        memcpy(gate, wait, size);
        gate[size] = '\0';
        while (access(gate, F_OK) == 0)
            sleepFor(20);
        return;
    }
    const long ms = wait[0] && wait[0] != ',' ? strtol(wait, NULL, 10) : g_waitMs;
    if (ms < 0) {
        for (;;)
            pause();
    }
    sleepFor(ms);
}

ssize_t write(int fd, const void* bytes, size_t size)
{
    const char* wait = waitOf(fd);
    if (wait)
        waitAsTheDisk(wait);
    return g_write(fd, bytes, size);
}

size_t fwrite(const void* items, size_t size, size_t count, FILE* stream)
{
    const char* wait = waitOf(fileno(stream));
    if (!wait)
        return g_fwrite(items, size, count, stream);
    flockfile(stream);
    waitAsTheDisk(wait);
    const size_t written = g_fwrite(items, size, count, stream);
    funlockfile(stream);
    return written;
}
