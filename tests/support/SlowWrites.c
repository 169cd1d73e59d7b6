// A disk slow to take data, for the real program (loaded with LD_PRELOAD):
// every write into the new file of a replacement (".<name>.XXXXXX.tmp") of
// a file named in VEREVU_TEST_SLOW_WRITES (names apart by commas) waits
// VEREVU_TEST_SLOW_WRITE_MS milliseconds before it is made, or for good
// where that is -1. Writes through a stream wait with the stream held, as
// the C library holds it while the system takes a slow write. Every other
// write goes through as it is.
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

// Whether the descriptor is the new file of a replacement of a file named.
// No allocation and no stream: a signal's handler writes too.
static int isSlow(int fd)
{
    if (!g_names[0] || fd < 0)
        return 0;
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
        return 0;
    path[length] = '\0';
    const char* slash = strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    const size_t size = strlen(base);
    // "." name "." six characters ".tmp"
    if (size < 1 + 1 + 7 + 4 || base[0] != '.' || strcmp(base + size - 4, ".tmp") != 0 || base[size - 11] != '.')
        return 0;
    const char* name = base + 1;
    const size_t nameSize = size - 1 - 7 - 4;
    for (const char* item = g_names; *item;) {
        const char* end = strchr(item, ',');
        const size_t itemSize = end ? (size_t)(end - item) : strlen(item);
        if (itemSize == nameSize && strncmp(item, name, nameSize) == 0)
            return 1;
        if (!end)
            break;
        item = end + 1;
    }
    return 0;
}

static void waitAsTheDisk(void)
{
    if (g_waitMs < 0) {
        for (;;)
            pause();
    }
    struct timespec left = {g_waitMs / 1000, (g_waitMs % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0) {
    }
}

ssize_t write(int fd, const void* bytes, size_t size)
{
    if (isSlow(fd))
        waitAsTheDisk();
    return g_write(fd, bytes, size);
}

size_t fwrite(const void* items, size_t size, size_t count, FILE* stream)
{
    if (!isSlow(fileno(stream)))
        return g_fwrite(items, size, count, stream);
    flockfile(stream);
    waitAsTheDisk();
    const size_t written = g_fwrite(items, size, count, stream);
    funlockfile(stream);
    return written;
}
