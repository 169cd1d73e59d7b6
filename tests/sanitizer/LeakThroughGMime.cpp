// Drops a block of the library's making that the caller owns, the way the
// mail module could: with "--list-text" the text of a list of addresses
// (internet_address_list_to_string) is never freed; with "--loop-block" a
// callback run by GLib's main loop drops a block of g_malloc. Each must be
// reported as the process ends and named by the function here that dropped
// it, although every frame below it belongs to GLib or GMime. Without an
// argument it only reads and frees a list, which must end without a report.
#include <gmime/gmime.h>

#include <cstdio>
#include <cstring>

namespace {

void* volatile lastBlock = nullptr;

__attribute__((noinline)) void dropListText()
{
    InternetAddressList* list = internet_address_list_parse(nullptr, "Ann <ann@a.example>, bob@b.example");
    char* text = internet_address_list_to_string(list, nullptr, FALSE);
    std::printf("read %s\n", text);
    g_object_unref(list);
}

__attribute__((noinline)) gboolean dropBlockInLoop(gpointer loop)
{
    lastBlock = g_malloc(77);
    lastBlock = nullptr;
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

void readAndFreeList()
{
    InternetAddressList* list = internet_address_list_parse(nullptr, "Ann <ann@a.example>, bob@b.example");
    char* text = internet_address_list_to_string(list, nullptr, FALSE);
    std::printf("read %s\n", text);
    g_free(text);
    g_object_unref(list);
}

} // namespace

int main(int argc, char** argv)
{
    g_mime_init();
    if (argc < 2) {
        readAndFreeList();
    } else if (std::strcmp(argv[1], "--list-text") == 0) {
        dropListText();
    } else if (std::strcmp(argv[1], "--loop-block") == 0) {
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        g_idle_add(dropBlockInLoop, loop);
        g_main_loop_run(loop);
        g_main_loop_unref(loop);
    } else {
        std::fprintf(stderr, "usage: %s [--list-text | --loop-block]\n", argv[0]);
        return 2;
    }
    std::fflush(stdout);
    g_mime_shutdown();
    return 0;
}
