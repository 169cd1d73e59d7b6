#pragma once

// A real application object started in a temporary data home, and small
// helpers for results files.
#include "TestSupport.h"

#include "app/App.h"
#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "platform/Dialogs.h"
#include "platform/SecretStore.h"
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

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

// Lines of a text (LF ends), without their ends.
std::vector<std::string> linesOf(const std::string& text);

// A results property list with the given Globals content (lines without
// indentation) and otherwise empty nodes, one element per line.
std::string resultsWithGlobals(const std::string& globalsLines);

// A message entry under ResultsDataMessage / id / DESKTOP / FREE.
std::string messageEntry(const std::string& id, const std::string& fieldLines);

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the real start-up (data folder, preferences, data, main window).
    void start();

    fs::path folder() const { return home / "ZarvoVerevu2014"; }
    fs::path results() const { return folder() / "results.xml"; }
    fs::path download() const { return folder() / "results_db.downloaded"; }
    fs::path compressedStage() const { return folder() / "results_db.downloaded.compressed"; }
    fs::path processedStage() const { return folder() / "results_db.downloaded.processed"; }
    bool anyDownloadFileLeft() const;

    // Turns the debug log on; its text is in logText().
    void startLog();
    QString logText() const;

    testsupport::TempFolder home;
    int argc = 1;
    char name[16] = "verevu-test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<App> app;
    std::vector<platform::MessageDialog> dialogs;
    platform::DialogButton dialogAnswer = platform::DialogButton::Alternate;
    QStringList openedUrls;
    QStringList messageBoxes;
};

} // namespace updatetest
