#pragma once

// A real application object with the built-in matches data and the English
// language loaded into a temporary data folder, results data built from
// small property-list texts, and a table that opens its panes to the tests.

#include "HeadlessAppFixture.h"
#include "PlistXml.h"
#include "TestSupport.h"

#include "app/App.h"
#include "views/ViewData.h"
#include "platform/graphics/Graphics.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace matchdetailtest {

// Property-list XML, one element per line.
namespace xml {
using namespace testsupport::xml;

// One match event; the page and media addresses only when given.
std::string event(int side, int minute, int added, const std::string& player, const std::string& code,
                  const std::string& pageUrl = {}, const std::string& mediaUrl = {});
inline std::string phase(const std::string& code, int minute = 0) { return event(0, minute, 0, "", code); }
} // namespace xml

// A multi-panel table whose panels the tests can read.
class DetailTable : public TAK_UI_ScrollViewMultiPanelTable {
public:
    using TAK_UI_ScrollViewMultiPanelTable::currentPanelId;
    using TAK_UI_ScrollViewMultiPanelTable::subViewsByPanelDictionary;

    // The cells filed under the panel (none when it does not exist).
    std::vector<ViewPtr> panel(const QString& id) const;
    // The shown cells.
    std::vector<ViewPtr> shown() const;
};

// A recording that also notes the text size, bold and italic settings.
class StyleRecording : public platform::RecordingGraphics {
public:
    using RecordingGraphics::RecordingGraphics;
    void setTextSize(int pixels) override;
    void setBold(bool bold) override;
    void setItalic(bool italic) override;
    // Pictures given a name here are also recorded as
    // "named(<name>,x,y,w,h)".
    void drawPicture(const platform::Picture* picture, int x, int y, int width, int height, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight) override;
    std::map<const platform::Picture*, QString> pictureNames;

    // The calls that contain the fragment.
    QStringList matching(const QString& fragment) const;
};

class MatchDetailTest : public testsupport::HeadlessAppFixture {
public:
    // A match result record with the given events (element lines) and further keys.
    static std::string record(const std::string& events, const std::string& more = {});

protected:
    void SetUp() override;

    // Results data: MatchesResults with 64 records (the given ones at their
    // index, the others empty), TeamsStage2 with every slot open unless
    // mapped, and Globals with the event-links switch when asked.
    void loadResults(const std::map<int, std::string>& records,
                     const std::map<std::string, std::string>& filledSlots = {}, bool eventLinks = false);

    // What the views are given: the application object's queries, texts and options.
    ViewData data() const
    {
        return {app->tournament(), app->localization(), app->pref_ConvertMatchDateToLocalTimezone,
                app->featureEventsDetailURLEnabled()};
    }

};

// A finished group match 1 (index 0) of Zodada and Croatia: kick-off, goals
// of both sides, a card, a change, the end; statistics and line-ups.
std::string finishedOpeningMatch();

} // namespace matchdetailtest
