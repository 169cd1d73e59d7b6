// Arbitrary bytes as a results download, taken through the pre-processing and
// the results store of a real application object. Whatever comes in,
// results.xml afterwards is either exactly the file it was or results data
// the program can use: one element per line without indentation or blank
// lines (except inside a string value that holds line ends), read without
// error, a root dict holding Globals, Standing and TeamsStage2 as dicts and
// MatchesResults as an array of at most 64 dicts, loaded into the program's
// four results nodes. No stage of the download is left.
//
// Two differential checks against an independent parser (QXmlStreamReader):
// what the rewriting one element per line accepts, read back by the store's
// reader, is the tree that parser reads from the same bytes; and a download
// the program takes is the tree that parser reads from the unpacked bytes.
#include "XmlPlistOracle.h"

#include "app/App.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "platform/network/UrlOpener.h"
#include "platform/windows/Dialogs.h"
#include "plist/PlistLineNormaliser.h"
#include "update/ResultsLimits.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

// The application object sets up the font database, whose library keeps
// blocks of its configuration: a known leak of the suites' list
// (fuzz/FuzzerLeakCheck.cpp), matched by its function on the whole stack.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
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

// The shape the program relies on, checked here on its own terms rather
// than with the program's check.
void checkResultsData(const fs::path& results)
{
    const std::string text = readAll(results);
    if (text.empty() || text.back() != '\n')
        fail("an accepted download left results.xml without a final line end");
    // Only the further lines of a string value that holds line ends may be
    // empty or start with blanks.
    bool inString = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line(text.data() + start, end - start);
        if (line.find('\r') != std::string_view::npos)
            fail("an accepted download left a CR in results.xml");
        const bool closes = line.find("</string>") != std::string_view::npos;
        if (inString) {
            inString = !closes;
        } else {
            if (line.empty() || line.front() != '<')
                fail("an accepted download left an empty or indented line in results.xml");
            inString = line.rfind("<string>", 0) == 0 && !closes;
        }
        start = end + 1;
    }
    if (inString)
        fail("an accepted download left a string value without its end tag");

    plist check(results);
    if (check.error())
        fail("an accepted download left results.xml unreadable");
    const auto& root = check.root;
    const std::pair<const char*, const char*> entries[] = {
        {"Globals", "dict"}, {"MatchesResults", "array"}, {"Standing", "dict"}, {"TeamsStage2", "dict"}};
    for (const auto& [key, type] : entries) {
        if (root->GetType(key) != type)
            fail("an accepted download lacks a results node of its type");
    }
    const auto matches = root->child("MatchesResults");
    const int32_t count = matches->count();
    if (count > 64)
        fail("an accepted download holds more than 64 match records");
    for (int32_t match = 0; match < count; ++match) {
        const auto record = matches->index(match);
        if (!record || record->isArray())
            fail("an accepted download holds a match record that is no dict");
    }

    if (!g_app->globals || !g_app->standing || !g_app->teamStage2 || !g_app->matchesResults)
        fail("a results node is missing after the reload");
    if (g_app->matchesResults->count() != count || g_app->standing->isArray() || !g_app->matchesResults->isArray())
        fail("the reloaded results nodes are not those of results.xml");
}

// The bytes rewritten one element per line and read by the store's reader
// must be the tree the independent parser reads from them.
void checkRewritingAgainstTheOracle(const uint8_t* data, size_t size)
{
    std::FILE* in = ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return;
    std::string rewritten;
    PlistLineNormaliser normaliser(
        [&rewritten](std::string_view line) {
            rewritten.append(line);
            rewritten.push_back('\n');
            return true;
        },
        resultslimits::kMaxElementBytes, resultslimits::kMaxElements);
    const bool accepted = size > 0 && normaliser.run(in);
    std::fclose(in);
    if (!accepted)
        return;
    const plist read(plist::Text{rewritten});
    if (read.error())
        return; // nested deeper than the store reads: refused there
    if (read.repeatedKey())
        fail("the rewriting accepted a dict that holds a key twice");
    xmloracle::Value expected;
    xmloracle::Reader oracle(std::string(reinterpret_cast<const char*>(data), size));
    if (!oracle.read(expected)) {
        std::fprintf(stderr, "oracle: %s\n", oracle.why().c_str());
        fail("the rewriting accepted what QXmlStreamReader refuses");
    }
    if (expected.type != "dict")
        fail("the rewriting accepted a root that is no dict");
    if (const std::string found = xmloracle::difference(*read.root, expected); !found.empty()) {
        std::fprintf(stderr, "difference: %s\n", found.c_str());
        fail("the rewritten file reads other than the XML");
    }
}

// An accepted download is the tree the independent parser reads from its
// unpacked bytes.
void checkAcceptedDownloadAgainstTheOracle(const uint8_t* data, size_t size, const fs::path& results)
{
    const fs::path packed = g_folder / "oracle.packed";
    const fs::path unpacked = g_folder / "oracle.unpacked";
    writeAll(packed, data, size);
    const bool unpackedWhole = g_app->decompressGZipFileNoPlugin(packed, unpacked);
    const std::string text = readAll(unpacked);
    fs::remove(packed);
    fs::remove(unpacked);
    if (!unpackedWhole)
        fail("an accepted download does not unpack");
    xmloracle::Value expected;
    xmloracle::Reader oracle(text);
    if (!oracle.read(expected)) {
        std::fprintf(stderr, "oracle: %s\n", oracle.why().c_str());
        fail("an accepted download is refused by QXmlStreamReader");
    }
    plist stored(results);
    if (const std::string found = xmloracle::difference(*stored.root, expected); !found.empty()) {
        std::fprintf(stderr, "difference: %s\n", found.c_str());
        fail("an accepted download reads other than its XML");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("VEREVU_NONINTERACTIVE", "1", 1);
    // As in the suites' processes: no session bus to look for, which libdbus
    // would fork a child for.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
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
    // The check of a download compares it with the groups and matches.
    g_app->loadMatchesData();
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
    // An accepted download's results.xml is put in place by a worker.
    g_app->resultsUpdate().finishSavingResults();
    const std::string after = readAll(results);

    if (!accepted && after != before)
        fail("a rejected download changed results.xml");
    if (accepted) {
        checkResultsData(results);
        checkAcceptedDownloadAgainstTheOracle(data, size, results);
    }
    checkRewritingAgainstTheOracle(data, size);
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
