#pragma once

// Helpers of the bracket tests: the bracket view with its protected
// state opened, a recording surface that also notes text sizes, weights and
// pen widths, and a real application object with the built-in matches data,
// the English interface and results data written by the test.

#include "HeadlessAppFixture.h"
#include "TestSupport.h"

#include "app/App.h"
#include "views/ViewData.h"
#include "platform/graphics/Graphics.h"
#include "views/bracket/Stage2View.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brackettest {

class TestStage2View : public Stage2View {
public:
    using Stage2View::Stage2View;
    using Stage2View::contentSizeRect;
    using Stage2View::findSubViewIndexByPoint;
    using Stage2View::layoutIfNeeded;
    using Stage2View::layoutSubViewsEUROSIZE;
    using Stage2View::scrollPositionX;
    using Stage2View::scrollPositionY;
    using Stage2View::subViewsRectArray;

    int refreshes = 0;
    void Refresh(bool eraseBackground) override
    {
        ++refreshes;
        EXPECT_FALSE(eraseBackground);
        Stage2View::Refresh(eraseBackground);
    }
    void paintInto(platform::Graphics& g) { drawIntoGraphics(&g); }
};

// Notes "size(n)", "bold(0|1)" and "pen(n)" among the drawing calls, and
// records a picture given a name as "name(x,y,w,h)".
class DetailRecordingGraphics : public platform::RecordingGraphics {
public:
    using RecordingGraphics::RecordingGraphics;
    void setTextSize(int pixels) override;
    void setBold(bool bold) override;
    void setPenWidth(int width) override;
    void drawPicture(const platform::Picture* picture, int x, int y, int width, int height, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight) override;

    void name(const platform::PicturePtr& picture, const QString& name) { names[picture.get()] = name; }
    std::map<const platform::Picture*, QString> names;
};

// The calls of a recording that start with the prefix.
QStringList callsStartingWith(const QStringList& calls, const QString& prefix);

// One match event of a results record.
struct Event {
    int side;
    int minute;
    std::string code;
};

// Results data that the fixture writes to results.xml and loads.
struct Results {
    // Events by match index; the other matches have none.
    std::map<int, std::vector<Event>> events;
    // Placeholder to team code; every other placeholder maps to itself.
    std::map<std::string, std::string> teams;
};

class BracketTest : public testsupport::HeadlessAppFixture {
protected:
    void SetUp() override;

    // Writes the results file and loads it into the application object.
    void loadResults(const Results& results);
    // Results with the knockout stage played up to the semi-finals.
    static Results playedUpToTheSemiFinals();

    // What the views are given: the application object's queries, texts and options.
    ViewData data() const
    {
        return {app->tournament(), app->localization(), app->pref_ConvertMatchDateToLocalTimezone,
                app->featureEventsDetailURLEnabled()};
    }

};

} // namespace brackettest
