// Results download benchmark: the real executable updates at start from a
// local server, once with the real results of a whole tournament and once
// with the same results plus an unknown key holding millions of empty
// elements (a gzip of a few hundred kilobytes). Measured for each: wall time
// from the start of the process to the end of the download (the server
// message shown, or the refusal said on standard error) and the process's
// peak resident memory.
#include "ProgramSample.h"
#include "RealShapedResults.h"
#include "TestHttpServer.h"

#include <QCoreApplication>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using benchsupport::median;

namespace {

struct Sample {
    double milliseconds = 0;
    double peakMb = 0;
};

std::string gzipped(const std::string& text)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The real results with the informational message forced, so that the end of
// an accepted download shows on standard error (as a headless dialog line).
std::string realResultsWithAMessage()
{
    std::string text = updatetest::realShapedResults();
    const std::string from = "<key>AlwaysForceMessageDisplay</key>\n<false/>\n<key>Message</key>\n<string></string>";
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        return text;
    return text.replace(at, from.size(),
                        "<key>AlwaysForceMessageDisplay</key>\n<true/>\n<key>Message</key>\n<string>done</string>");
}

// Starts the program on a fresh data folder that updates at start, waits
// until its standard error shows the marker, then stops it and collects its
// peak memory.
bool measure(const char* program, const std::string& server, const char* marker, Sample& sample)
{
    const fs::path home = fs::temp_directory_path() / ("verevu-bench-flood-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "ZarvoVerevu2014");
    std::ofstream(home / "ZarvoVerevu2014" / "prefs.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>UpdateOnStart</key>\n\t<true/>\n</dict>\n</plist>\n";
    const benchsupport::ProgramSample run = benchsupport::runUntilMarker(program, {
        .environment = {{"QT_QPA_PLATFORM", "offscreen"},
                        {"SDL_AUDIODRIVER", "dummy"},
                        {"VEREVU_NONINTERACTIVE", "1"},
                        {"VEREVU_RESULTS_SERVER", server},
                        {"XDG_DATA_HOME", home.string()}},
        .marker = marker,
    });
    fs::remove_all(home);
    sample.milliseconds = run.milliseconds;
    sample.peakMb = run.peakKiB / 1024.0;
    if (!run.sawMarker)
        std::fprintf(stderr, "no \"%s\" on standard error:\n%s\n", marker, run.standardError.c_str());
    return run.sawMarker;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <application> [runs] [flood elements]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const long long floodElements = argc > 3 ? std::atoll(argv[3]) : 3'000'000;
    int qtArgc = 1;
    QCoreApplication qt(qtArgc, argv);

    struct Case {
        const char* name;
        QByteArray body;
        const char* marker;
        std::vector<double> times, memory;
    };
    const std::string real = realResultsWithAMessage();
    Case cases[] = {
        {"real results (taken)", QByteArray::fromStdString(gzipped(real)), "dialog: Info", {}, {}},
        {"with a flood (refused)",
         QByteArray::fromStdString(gzipped(updatetest::withElementFlood(real, floodElements))),
         "results download failed", {}, {}},
    };
    for (int run = 0; run < runs; ++run) {
        for (Case& c : cases) {
            const QByteArray body = c.body;
            updatetest::TestHttpServer server([body](const updatetest::HttpRequest&) {
                updatetest::HttpResponse response;
                response.body = body;
                return response;
            });
            Sample sample;
            if (!measure(argv[1], server.base().toStdString(), c.marker, sample))
                return 1;
            c.times.push_back(sample.milliseconds);
            c.memory.push_back(sample.peakMb);
        }
    }
    std::printf("update at start, to the end of the download (median of %d runs, offscreen)\n", runs);
    std::printf("%-24s %10s %10s %14s\n", "download", "gzip (KB)", "time (ms)", "peak RSS (MB)");
    for (const Case& c : cases)
        std::printf("%-24s %10.1f %10.1f %14.1f\n", c.name, c.body.size() / 1024.0, median(c.times), median(c.memory));
    std::printf("flood: %lld empty elements in an unknown key of Globals\n", floodElements);
    return 0;
}
