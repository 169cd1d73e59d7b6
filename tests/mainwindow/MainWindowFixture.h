#pragma once

// A real application object started in a temporary data home, with its main
// window, dialogs answered by the test, opened addresses recorded.
#include "TestSupport.h"

#include "app/App.h"
#include "mainwindow/Window7.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainwindowtest {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the real start-up; the preferences file is written first when given.
    void start(const std::string& preferences = {});
    Window7& window() { return *m_window; }

    std::filesystem::path folder() const { return home.path() / "ZarvoVerevu2014"; }

    // Lets the event loop run for a while.
    static void runEventsFor(int ms);
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
    // The window's content as the user sees it, also saved as
    // build/test-output/<name>.png.
    QImage grabContent(const QString& name);

    testsupport::TempFolder home;
    int argc = 1;
    char name[16] = "verevu-test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<App> app;
    std::vector<platform::MessageDialog> dialogs;
    platform::DialogButton dialogAnswer = platform::DialogButton::Cancel;
    QStringList openedUrls;
    QStringList messageBoxes;

private:
    Window7* m_window = nullptr;
};

// A prefs.xml with the given entries (lines of key and value elements).
std::string preferencesWith(const std::string& entries);

} // namespace mainwindowtest
