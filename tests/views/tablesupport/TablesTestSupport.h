#pragma once

// A real application object with the built-in matches data, the English
// interface and the default results, for the tests of the calendar and the
// group tables; results trees built from event lists; a recording surface
// that also notes text sizes and weights; and pictures of tables.

#include "HeadlessAppFixture.h"
#include "LocalZone.h"
#include "PlistXml.h"
#include "TestSupport.h"

#include "app/App.h"
#include "views/ViewData.h"
#include "platform/graphics/Graphics.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace tablestest {

using Node = std::shared_ptr<plistDict>;

// Property-list XML of results records.
namespace xml {
using namespace testsupport::xml;
// One match event: side, minute, shirt number, event code.
std::string event(int side, int minute, const std::string& code);
// A result record holding the events.
std::string record(const std::string& events);
} // namespace xml

using testsupport::LocalZone;

// A table that counts its repaint requests.
class CountingTable : public TAK_UI_ScrollViewTable {
public:
    int refreshes = 0;
    void Refresh(bool eraseBackground) override
    {
        ++refreshes;
        EXPECT_FALSE(eraseBackground);
    }
};

// A recording that also notes "size(n)" and "bold(0|1)".
class TextRecordingGraphics : public platform::RecordingGraphics {
public:
    using RecordingGraphics::RecordingGraphics;
    void setTextSize(int pixels) override;
    void setBold(bool bold) override;
};

// A recording surface whose text has no size, so that drawn text lands at
// its anchor point.
std::unique_ptr<TextRecordingGraphics> anchorSurface(int width, int height);

// The recorded calls that start with the prefix, in order.
QStringList only(const QStringList& calls, const QString& prefix);

class TablesTest : public testsupport::HeadlessAppFixture {
protected:
    void SetUp() override;

    // Replaces the results: MatchesResults with the given records at their
    // index (the others without events) and, when given, the body of the
    // Standing dict; TeamsStage2 maps every placeholder to itself.
    void setResults(const std::map<int, std::string>& records, const std::string& standing = {});
    Node readTree(const std::string& body);

    // What the views are given: the application object's queries, texts and options.
    ViewData data() const
    {
        return {app->tournament(), app->localization(), app->pref_ConvertMatchDateToLocalTimezone,
                app->featureEventsDetailURLEnabled()};
    }

};

// The table in one line per cell: "spacer" (a plain cell of height 4),
// "header <tag> <r,g,b>" for a calendar or group header, "row <tag>" for a
// row, with the cell's kind checked against its class.
QStringList describeTable(const TAK_UI_ScrollViewTable& table);

// Draws the whole table at the given size, as a window shows it, into a picture.
QImage renderTable(TAK_UI_ScrollViewTable& table, int width, int height);
// Saves a picture under build/test-output/.
void savePicture(const QImage& image, const QString& fileName);

} // namespace tablestest
