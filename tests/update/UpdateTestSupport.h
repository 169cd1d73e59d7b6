#pragma once

// A real application object started in a temporary data home, and small
// helpers for results files.
#include "HeadlessAppFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace updatetest {

namespace fs = std::filesystem;

// Gzip-compressed bytes of the text (one gzip member).
std::string gzipped(const std::string& text);

// The built-in default results data, decoded.
std::string defaultResultsData();

// Why a download or results file past the bound of elements is refused
// ("more than <bound> elements"), for whatever bound the build sets. A
// reference to one text, so that its c_str() lives as long as the tests.
const std::string& elementFloodRefusal();

// Lines of a text (LF ends), without their ends.
std::vector<std::string> linesOf(const std::string& text);

// A results property list with the given Globals content (lines without
// indentation), no match records, the groups in the order of the draw and
// every knockout slot open, one element per line.
std::string resultsWithGlobals(const std::string& globalsLines);

// A message entry under ResultsDataMessage / id / DESKTOP / FREE.
std::string messageEntry(const std::string& id, const std::string& fieldLines);

class AppFixture : public testsupport::HeadlessAppFixture {
protected:
    AppFixture()
        : HeadlessAppFixture(platform::DialogButton::Alternate)
    {
    }

    // Runs the real start-up (data folder, preferences, data, main window).
    void start();

    fs::path results() const { return folder() / "results.xml"; }
    fs::path download() const { return folder() / "results_db.downloaded"; }
    fs::path compressedStage() const { return folder() / "results_db.downloaded.compressed"; }
    fs::path processedStage() const { return folder() / "results_db.downloaded.processed"; }
    bool anyDownloadFileLeft() const;

    // Turns the debug log on; its text is in logText().
    void startLog();
    QString logText() const;
};

} // namespace updatetest
