// Arbitrary bytes as a results download, taken through the pre-processing and
// the results store of a real application object. Whatever comes in,
// results.xml afterwards is either exactly the file it was or a property list
// that the reader reads without error, and no stage of the download is left.
#include "app/App.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

// The application object sets up the font database; the system's font
// configuration library keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\n";
}

namespace {

App* g_app = nullptr;
fs::path g_folder;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& file, const uint8_t* data, size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_results_download: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("VEREVU_NONINTERACTIVE", "1", 1);
    static int argc = 1;
    static char name[] = "fuzz_results_download";
    static char* argv[] = {name, nullptr};
    g_app = new App(argc, argv);

    char pattern[] = "/tmp/fuzz-results-XXXXXX";
    if (!::mkdtemp(pattern))
        fail("no temporary folder");
    g_folder = pattern;
    g_app->appDataFolder = g_folder;
    g_app->appVersion = QStringLiteral("1.4");
    g_app->DBFile_Results = QStringLiteral("results.xml");
    g_app->DBFile_DownloadedResults = QStringLiteral("results_db.downloaded");
    // Messages due in the data are answered without opening anything.
    platform::setDialogResponder([](const platform::MessageDialog&) { return platform::DialogButton::Alternate; });
    platform::setUrlOpenerObserver([](const QString&) {});
    g_app->loadResultsData();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path results = g_folder / "results.xml";
    const fs::path download = g_folder / "results_db.downloaded";
    const std::string before = readAll(results);

    writeAll(download, data, size);
    const bool accepted = g_app->loadDownloadedResultsData();
    const std::string after = readAll(results);

    if (!accepted && after != before)
        fail("a rejected download changed results.xml");
    if (accepted) {
        plist check(results);
        if (check.error())
            fail("an accepted download left results.xml unreadable");
        if (!g_app->globals || !g_app->standing || !g_app->teamStage2 || !g_app->matchesResults)
            fail("a results node is missing after the reload");
    }
    for (const char* stage : {"results_db.downloaded", "results_db.downloaded.compressed",
                              "results_db.downloaded.processed"}) {
        if (fs::exists(g_folder / stage))
            fail("a stage of the download was left behind");
    }
    // Exercise the lookups on whatever was loaded.
    g_app->featureForceBackupResultsUpdateUrlEnabled();
    g_app->getUpdateUrl();
    return 0;
}
