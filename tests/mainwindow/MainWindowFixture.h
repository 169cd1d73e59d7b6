#pragma once

// A real application object started in a temporary data home, with its main
// window, dialogs answered by the test, opened addresses recorded.
#include "HeadlessAppFixture.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainwindowtest {

using testsupport::runEventsFor;
using testsupport::waitUntil;

class MainWindowFixture : public testsupport::HeadlessAppFixture {
protected:
    MainWindowFixture()
        : HeadlessAppFixture(platform::DialogButton::Cancel)
    {
    }

    void SetUp() override;
    void TearDown() override;

    // Runs the real start-up; the preferences file is written first when given.
    void start(const std::string& preferences = {});
    Window7& window() { return *m_window; }

    std::filesystem::path folder() const { return home.path() / "ZarvoVerevu2014"; }

    // The window's content as the user sees it, also saved as
    // build/test-output/<name>.png.
    QImage grabContent(const QString& name);

private:
    Window7* m_window = nullptr;
};

// A prefs.xml with the given entries (lines of key and value elements).
std::string preferencesWith(const std::string& entries);

} // namespace mainwindowtest
