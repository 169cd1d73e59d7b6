#pragma once

// A real application object started in a temporary data home, with its main
// window, dialogs answered by the test, opened addresses recorded.
#include "HeadlessAppFixture.h"

#include "toolkit/scrollviews/TAK_UI_ScrollView.h"

#include <QImage>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainwindowtest {

using testsupport::preferencesWith;
using testsupport::runEventsFor;
using testsupport::waitUntilIdle;
using testsupport::waitUntil;

class MainWindowFixture : public testsupport::HeadlessAppFixture {
protected:
    MainWindowFixture()
        : HeadlessAppFixture(testsupport::AppFixtureOptions {.dialogAnswer = platform::DialogButton::Cancel, .mainWindow = true})
    {
    }

    // Runs the real start-up; the preferences file is written first when given.
    void start(const std::string& preferences = {});
    // The same, then the window made the active one, ready for the user's input.
    void startShown(const std::string& preferences = {});
    Window7& window() { return *m_window; }

    // The window's content as the user sees it, also saved as
    // build/test-output/<name>.png.
    QImage grabContent(const QString& name);

private:
    Window7* m_window = nullptr;
};

// The middle of the row's rectangle as the table places it, in the table's
// own coordinates; (-1, -1) when the row is not in view.
QPoint pointOfRow(TAK_UI_ScrollView& table, const TAK_UI_ScrollView::ViewPtr& row);

} // namespace mainwindowtest
