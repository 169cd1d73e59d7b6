/*
 * Gives the bracket tests a more talkative recording surface and results files built from a short
 * description. The surface adds its notes to the same list as the drawing calls, so their order
 * tells which text size or weight was in force. A Results value is expanded by loadResults into a
 * complete property list, written to the data folder and read back by the application, replacing
 * the default results that SetUp loaded.
 */
#include "BracketTestSupport.h"

#include "PlistXml.h"

#include <QDateTime>

namespace brackettest {

void DetailRecordingGraphics::setTextSize(int pixels)
{
    RecordingGraphics::setTextSize(pixels);
    calls << QStringLiteral("size(%1)").arg(pixels);
}

void DetailRecordingGraphics::setBold(bool bold)
{
    RecordingGraphics::setBold(bold);
    calls << QStringLiteral("bold(%1)").arg(bold ? 1 : 0);
}

void DetailRecordingGraphics::setPenWidth(int width)
{
    RecordingGraphics::setPenWidth(width);
    calls << QStringLiteral("pen(%1)").arg(width);
}

void DetailRecordingGraphics::drawPicture(const platform::Picture* picture, int x, int y, int width, int height,
                                          int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    // A named picture is noted here alone, without its source rectangle, and does not reach the
    // base class. The null check matters because name() stores whatever pointer it is given, so a
    // missing picture could have put a null key in the map.
    const auto named = names.find(picture);
    if (named == names.end() || !picture) {
        RecordingGraphics::drawPicture(picture, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
        return;
    }
    calls << QStringLiteral("%1(%2,%3,%4,%5)").arg(named->second).arg(x).arg(y).arg(width).arg(height);
}

QStringList callsStartingWith(const QStringList& calls, const QString& prefix)
{
    QStringList out;
    for (const QString& call : calls) {
        if (call.startsWith(prefix))
            out << call;
    }
    return out;
}

namespace {

std::string entry(const std::string& key, const std::string& value)
{
    return "<key>" + key + "</key>\n" + value;
}

std::string text(const std::string& value)
{
    return "<string>" + value + "</string>\n";
}

std::string integer(int value)
{
    return "<integer>" + std::to_string(value) + "</integer>\n";
}

// The full set of keys written to TeamsStage2. A key in Results::teams that is not listed here is
// dropped without notice.
const char* const kPlaceholders[] = {"1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "2A", "2B", "2C",
                                     "2D", "2E", "2F", "2G", "2H", "L61", "L62", "W49", "W50", "W51", "W52",
                                     "W53", "W54", "W55", "W56", "W57", "W58", "W59", "W60", "W61", "W62"};

} // namespace

void BracketTest::SetUp()
{
    HeadlessAppFixture::SetUp();
    // Dividing by 3600.0 keeps zones with part hours: 19800 seconds give 5.5. The offset is the
    // one in force now, not on the day of a match.
    app->localGMTOffset = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
    app->pref_ConvertMatchDateToLocalTimezone = true;
    loadBuiltInData();
    // No results file yet: the built-in default results are written and read.
    app->loadResultsData();
}

void BracketTest::loadResults(const Results& results)
{
    std::string matches;
    // All 64 records are written, those without events as an empty array, because a record belongs
    // to its match by position alone.
    for (int match = 0; match < 64; ++match) {
        std::string events;
        const auto found = results.events.find(match);
        if (found != results.events.end()) {
            // Every match named in the map starts with this event of side 0, even when its list is
            // empty, so an empty list is not the same as no entry.
            events += "<dict>\n" + entry("T", integer(0)) + entry("M", integer(0)) + entry("ME", integer(0)) +
                      entry("P", text("")) + entry("K", text("T1S")) + "</dict>\n";
            for (const Event& event : found->second) {
                events += "<dict>\n" + entry("T", integer(event.side)) + entry("M", integer(event.minute)) +
                          entry("ME", integer(0)) + entry("P", text("9")) + entry("K", text(event.code)) +
                          "</dict>\n";
            }
        }
        matches += "<dict>\n" + entry("E", "<array>\n" + events + "</array>\n") + "</dict>\n";
    }
    std::string teams;
    for (const char* placeholder : kPlaceholders) {
        const auto mapped = results.teams.find(placeholder);
        teams += entry(placeholder, text(mapped != results.teams.end() ? mapped->second : placeholder));
    }
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n" +
        entry("Globals", "<dict>\n</dict>\n") + entry("MatchesResults", "<array>\n" + matches + "</array>\n") +
        entry("Standing", "<dict>\n" + testsupport::xml::drawStandingBody() + "</dict>\n") +
        entry("TeamsStage2", "<dict>\n" + teams + "</dict>\n") +
        "</dict>\n</plist>\n";
    testsupport::writeFile(folder() / "results.xml", file);
    app->loadResultsData();
}

Results BracketTest::playedUpToTheSemiFinals()
{
    Results r;
    // Nothing works out the teams from the goals, so the two tables must be kept in step by hand.
    // The event keys count from 0 and the numbers in the placeholders from 1: index 60 is match
    // 61, whose goals(1, 7) goes with W61 as GER and L61 as BRA.
    r.teams = {{"1A", "BRA"}, {"2B", "CHI"}, {"1C", "COL"}, {"2D", "URU"}, {"1B", "NED"}, {"2A", "MEX"},
               {"1D", "CRC"}, {"2C", "GRE"}, {"1E", "FRA"}, {"2F", "NGA"}, {"1G", "GER"}, {"2H", "ALG"},
               {"1F", "ARG"}, {"2E", "SUI"}, {"1H", "BEL"}, {"2G", "USA"}, {"W49", "BRA"}, {"W50", "COL"},
               {"W51", "NED"}, {"W52", "CRC"}, {"W53", "FRA"}, {"W54", "GER"}, {"W55", "ARG"}, {"W56", "BEL"},
               {"W57", "BRA"}, {"W58", "GER"}, {"W59", "NED"}, {"W60", "ARG"}, {"W61", "GER"}, {"W62", "ARG"},
               {"L61", "BRA"}, {"L62", "NED"}};
    // Each goal gets a minute of its own, from 10 for side 1 and from 50 for side 2: goals(1, 7)
    // gives minute 10 and minutes 50 to 56.
    auto goals = [](int side1, int side2) {
        std::vector<Event> events;
        for (int i = 0; i < side1; ++i)
            events.push_back({1, 10 + i, "GS"});
        for (int i = 0; i < side2; ++i)
            events.push_back({2, 50 + i, "GS"});
        return events;
    };
    // Kicks carry their own code and follow the goals, so they are counted apart: shootOut(1, 1,
    // 3, 2) is shown as 1(3) and 1(2).
    auto shootOut = [&](int side1, int side2, int kicks1, int kicks2) {
        std::vector<Event> events = goals(side1, side2);
        for (int i = 0; i < kicks1; ++i)
            events.push_back({1, 120, "GPPS"});
        for (int i = 0; i < kicks2; ++i)
            events.push_back({2, 120, "GPPS"});
        return events;
    };
    r.events = {{48, shootOut(1, 1, 3, 2)}, {49, goals(2, 0)}, {50, goals(2, 1)}, {51, shootOut(0, 0, 5, 3)},
                {52, goals(2, 0)},          {53, goals(2, 1)}, {54, goals(1, 0)}, {55, goals(2, 1)},
                {56, goals(2, 1)},          {57, goals(0, 1)}, {58, shootOut(0, 0, 4, 3)}, {59, goals(1, 0)},
                {60, goals(1, 7)},          {61, shootOut(0, 0, 2, 4)}};
    return r;
}

} // namespace brackettest
