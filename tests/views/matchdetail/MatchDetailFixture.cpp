/*
 * Builds match results as property-list text, loads them into a real application object, and lets
 * tests read what a table shows and what a drawing did. Events are joined into a match record, and
 * records and filled slots go into one document. That document is written to a new file, parsed,
 * and attached to the application object in three places. SetUp must run before a test loads its
 * own results, because it creates the starting state that those results replace.
 */
#include "MatchDetailFixture.h"

#include "plist/plist.h"
#include "plist/plistDict.h"

namespace matchdetailtest {

namespace xml {

// An empty address leaves its key out altogether, so a reader meets a missing key and not an empty
// string. The player is written even when empty, as it is for phases.
std::string event(int side, int minute, int added, const std::string& player, const std::string& code,
                  const std::string& pageUrl, const std::string& mediaUrl)
{
    std::string body = entry("T", integer(side)) + entry("M", integer(minute)) + entry("ME", integer(added))
        + entry("P", string(player)) + entry("K", string(code));
    if (!pageUrl.empty())
        body += entry("PU", string(pageUrl));
    if (!mediaUrl.empty())
        body += entry("MU", string(mediaUrl));
    return dict(body);
}

} // namespace xml

std::vector<TAK_UI_ScrollView::ViewPtr> DetailTable::panel(const QString& id) const
{
    // Looks up with find because operator[] would add an empty panel for an unknown id and change
    // the panel count that tests check.
    const auto found = subViewsByPanelDictionary.find(id);
    return found == subViewsByPanelDictionary.end() ? std::vector<ViewPtr>() : found->second;
}

std::vector<TAK_UI_ScrollView::ViewPtr> DetailTable::shown() const
{
    std::vector<ViewPtr> cells;
    // Reads through the table's cell interface, not the panel dictionary, so comparing the result
    // with panel() really tests what was put on show.
    for (int32_t i = 0; i < getCellItemCount(); ++i)
        cells.push_back(getCellItem(i));
    return cells;
}

void StyleRecording::setTextSize(int pixels)
{
    RecordingGraphics::setTextSize(pixels);
    calls << QStringLiteral("size(%1)").arg(pixels);
}

void StyleRecording::setBold(bool bold)
{
    RecordingGraphics::setBold(bold);
    calls << QStringLiteral("bold(%1)").arg(bold);
}

void StyleRecording::setItalic(bool italic)
{
    RecordingGraphics::setItalic(italic);
    calls << QStringLiteral("italic(%1)").arg(italic);
}

void StyleRecording::drawPicture(const platform::Picture* picture, int x, int y, int width, int height,
                                 int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    RecordingGraphics::drawPicture(picture, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
    // The lookup is by address: an equal image held in another object gets no "named" entry. The
    // source rectangle is left out of the entry.
    const auto named = pictureNames.find(picture);
    if (named != pictureNames.end())
        calls << QStringLiteral("named(%1,%2,%3,%4,%5)").arg(named->second).arg(x).arg(y).arg(width).arg(height);
}

QStringList StyleRecording::matching(const QString& fragment) const
{
    QStringList out;
    for (const QString& call : calls) {
        if (call.contains(fragment))
            out << call;
    }
    return out;
}

void MatchDetailTest::SetUp()
{
    HeadlessAppFixture::SetUp();
    app->localGMTOffset = 0;
    app->pref_ConvertMatchDateToLocalTimezone = false;
    app->pref_CurrentDetailPanelId = QStringLiteral("scorers");
    loadBuiltInData();
    // Starts with no results. A test that calls loadResults again replaces this set.
    loadResults({});
}

void MatchDetailTest::loadResults(const std::map<int, std::string>& records,
                                  const std::map<std::string, std::string>& filledSlots, bool eventLinks)
{
    using namespace xml;
    const std::string results = matchesResultsBody(records);
    const std::string placeholders = teamsStage2Body(filledSlots);
    const std::string links = entry("app.feature.showeventsdetailurl",
                                    dict(entry("DESKTOP", dict(entry("FREE", boolean(eventLinks))))));
    const std::string globals = entry("AppFeaturesEnabled", dict(links));

    // One test can load several times, so the counter gives each load its own file name.
    static int serial = 0;
    const std::filesystem::path file = folder() / ("results" + std::to_string(++serial) + ".xml");
    testsupport::writeFile(file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
            + entry("Globals", dict(globals)) + entry("TeamsStage2", dict(placeholders))
            + entry("MatchesResults", array(results)) + "</dict>\n</plist>\n");
    plist data(file);
    app->globals = data.root->child("Globals");
    app->teamStage2 = data.root->child("TeamsStage2");
    app->matchesResults = data.root->child("MatchesResults");
}

std::string MatchDetailTest::record(const std::string& events, const std::string& more)
{
    // The further keys join "E" in the same dictionary, so they must be entry texts, not a
    // finished dictionary.
    return xml::dict(xml::entry("E", xml::array(events)) + more);
}

std::string finishedOpeningMatch()
{
    using namespace xml;
    // Tests address these events by position: index 2 is the one at minute 29, index 6 the one at
    // minute 71. They are not sorted by minute, and one inserted earlier shifts the rest.
    const std::string events = phase("T1S") + event(1, 11, 0, "6", "GA") + event(1, 29, 0, "10", "GS")
        + event(2, 27, 0, "8", "YC") + phase("T1E", 45) + phase("T2S", 46) + event(1, 71, 0, "10", "GP")
        + event(2, 61, 0, "20", "IN") + event(2, 61, 0, "9", "OUT") + event(1, 90, 1, "11", "GS")
        + phase("T2E", 90) + phase("TME", 90);
    // Sides are keyed 0 and 1 here, while events number them 1 and 2 and use 0 for phases.
    const auto pair = [](int side1, int side2) { return dict(entry("0", integer(side1)) + entry("1", integer(side2))); };
    const std::string extra = entry("EES",
        dict(entry("CK", pair(6, 3)) + entry("FK", pair(14, 19)) + entry("FC", pair(5, 20)) + entry("FS", pair(20, 5))
             + entry("OS", pair(1, 4)) + entry("SI", pair(9, 3)) + entry("SO", pair(8, 6)) + entry("PO", pair(60, 40))));
    const std::string lineUps = entry("F",
        dict(entry("0", string("12,2,3,4,6,17,8,11,7,10,9"))
             + entry("1", string("1,2,5,6,11,7,10,14,4,18,17"))));
    return MatchDetailTest::record(events, extra + lineUps);
}

} // namespace matchdetailtest
