/*
 * Builds the property list of a finished tournament's results from three short tables, and cuts,
 * alters or re-lays that text for tests. realShapedResults joins the globals, one matchRecord per
 * entry of playedMatches, the group tables and the filled slots; all of it is constant or worked
 * out from the match index, so repeated calls agree. withMatchesResults, realRecords and
 * withElementFlood find their places by searching for exact lines, so they depend on the key order
 * and on one element per line. laidOut therefore comes last: its indentation and line ends break
 * up the patterns searched for.
 */
#include "RealShapedResults.h"

#include "PlistXml.h"

#include <algorithm>

namespace updatetest {

using namespace testsupport::xml;

namespace {

PlayedMatch score(int goals1, int goals2, bool extraTime = false)
{
    PlayedMatch match;
    match.goals1 = goals1;
    match.goals2 = goals2;
    match.extraTime = extraTime;
    return match;
}

// A shoot-out follows a level score after extra time, so one goal count serves both sides.
// shootOut(1, 3, 5, 2, 5) is 1-1, with side 1 scoring 3 of 5 kicks and side 2 scoring 2 of 5.
// taken1 must be above 0, or matchRecord writes no shoot-out.
PlayedMatch shootOut(int goals, int scored1, int taken1, int scored2, int taken2)
{
    PlayedMatch match = score(goals, goals, true);
    match.shootOutScored1 = scored1;
    match.shootOutTaken1 = taken1;
    match.shootOutScored2 = scored2;
    match.shootOutTaken2 = taken2;
    return match;
}

// Goals pick from this list modulo its size, but shoot-out kicks index it directly, so no side may
// take more kicks than it has entries.
const char* const kScorers[] = {"9", "10", "11", "7", "17", "19", "20", "8", "4", "21"};

std::string event(int side, int minute, int added, const std::string& player, const std::string& code)
{
    // K stays the first key: realRecords tells a match record, whose first key is E, from an event
    // by it.
    return dict(entry("K", string(code)) + entry("M", integer(minute)) + entry("ME", integer(added)) +
                entry("P", string(player)) + entry("T", integer(side)));
}

std::string phase(const std::string& code)
{
    // A phase belongs to no side or player, and its M stays 0; its place among the events comes
    // from the sort key in matchRecord alone.
    return event(0, 0, 0, "", code);
}

std::string pair(long long first, long long second)
{
    return array(integer(first) + integer(second));
}

// The record of one match: events in the order of play, line-ups, statistics.
std::string matchRecord(int index, const PlayedMatch& m)
{
    // Events with the time they happen at (minute times 100), in order.
    std::vector<std::pair<int, std::string>> timed = {
        {0, phase("T1S")},
        {3000, event(1, 30, 0, "6", "YC")},
        {4500, phase("T1E")},
        {4501, phase("T2S")},
        {6200, event(2, 62, 0, "3", "YC")},
        {7000, event(1, 70, 0, "18", "IN")},
        {7000, event(1, 70, 0, "11", "OUT")},
        {7500, event(2, 75, 0, "19", "IN")},
        {7500, event(2, 75, 0, "7", "OUT")},
        {9000, phase("T2E")},
        {13001, phase("TME")},
    };
    if (index == 22)
        timed.push_back({8800, event(2, 88, 0, "4", "RC")});
    // These times fit between the end of normal time at 9000 and the shoot-out's start at 12001.
    if (m.extraTime) {
        timed.push_back({9001, phase("TE1S")});
        timed.push_back({10500, phase("TE1E")});
        timed.push_back({10501, phase("TE2S")});
        timed.push_back({12000, phase("TE2E")});
    }

    // The goals, the sides taking turns while both have goals left; in extra
    // time when the match went there. Every fourth goal is a penalty; in every
    // seventh match side 2's first goal is an own goal of a side 1 player.
    std::vector<int> sides;
    // For 3-1 this gives sides 1, 2, 1, 1: they alternate until side 2 has no goals left, then
    // side 1 takes the rest. A goalless match leaves the list empty.
    for (int i = 0, left1 = m.goals1, left2 = m.goals2; left1 + left2 > 0; ++i) {
        const bool first = left2 == 0 || (left1 > 0 && i % 2 == 0);
        sides.push_back(first ? 1 : 2);
        (first ? left1 : left2)--;
    }
    // Starting as done switches the own goal off for indexes that are not multiples of 7. Index 35
    // is a multiple, but at 2-0 side 2 has no goal to turn into one.
    bool ownGoalDone = index % 7 != 0;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // Goals must stay inside their period. The highest total, eight in the 1-7, puts the last
        // at minute 84; three extra-time goals fall at 93, 101 and 109. A ninth normal-time goal
        // would land at 95, after T2E.
        const int minute = m.extraTime ? 93 + static_cast<int>(i) * 8 : 7 + static_cast<int>(i) * 11;
        const int added = minute == 93 ? 2 : 0;
        std::string goal;
        // The event carries the side of the player, not the side the goal counts for. In match 0
        // (3-1) the second goal, at minute 18, is written for side 1 though it is side 2's.
        if (sides[i] == 2 && !ownGoalDone) {
            goal = event(1, minute, added, "5", "GA");
            ownGoalDone = true;
        } else {
            // In match 0 the goal with i = 3 is the penalty, scored by kScorers[3], "7". An own
            // goal uses up its i, so the goals after it keep their scorers and codes.
            const std::string code = (index + i) % 4 == 3 ? "GP" : "GS";
            goal = event(sides[i], minute, added, kScorers[(index + i) % std::size(kScorers)], code);
        }
        // The extra 50 puts a goal after a card or substitution of the same minute: the goal at 62
        // sorts as 6250, behind the yellow card at 6200.
        timed.push_back({minute * 100 + 50, goal});
    }

    if (m.shootOutTaken1 > 0) {
        timed.push_back({12001, phase("TEPS")});
        for (int kick = 0; kick < std::max(m.shootOutTaken1, m.shootOutTaken2); ++kick) {
            // A side's scored kicks come first and its misses last: with 3 of 5, kicks 0 to 2
            // score and 3 and 4 miss.
            const auto kickEvent = [&](int side, int scored) {
                return event(side, 0, 0, kScorers[kick], kick < scored ? "GPPS" : "PKPS");
            };
            if (kick < m.shootOutTaken1)
                timed.push_back({12002 + 2 * kick, kickEvent(1, m.shootOutScored1)});
            // Side 1 gets the even times and side 2 the odd ones, so kicks alternate. Sides may
            // take different numbers: with 5 and 4 taken, the fifth round has side 1's kick only.
            if (kick < m.shootOutTaken2)
                timed.push_back({12003 + 2 * kick, kickEvent(2, m.shootOutScored2)});
        }
        timed.push_back({13000, phase("TEPE")});
    }
    // Only the times are compared, and the sort is stable, so events of one time keep the order
    // they were added in: IN stays ahead of OUT at 7000 and 7500.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string events;
    for (const auto& [when, text] : timed)
        events += text;

    const std::string lineUp = "1,2,3,4,5,6,7,8,9,10,11,18,19,20";
    // The figures vary with the index, so that mixed-up matches show, and are the same on every
    // run. PO always adds up to 100: index 63 gives 53 and 47.
    const std::string statistics = entry("CK", pair(index % 7 + 2, index * 3 % 6 + 1)) +
                                   entry("FC", pair(index % 9 + 8, index % 5 + 10)) +
                                   entry("OS", pair(index % 3, index % 4)) +
                                   entry("PO", pair(45 + index % 11, 55 - index % 11)) +
                                   entry("SI", pair(index % 6 + 3, index % 5 + 2)) +
                                   entry("SO", pair(index % 8 + 4, index % 7 + 3));
    return dict(entry("E", array(events)) + entry("EES", dict(statistics)) +
                entry("F", array(string(lineUp) + string(lineUp))));
}

std::string messageEntries(const std::string& fields)
{
    return dict(entry("DESKTOP", dict(entry("FREE", dict(fields)))));
}

std::string tab(int depth, Layout layout)
{
    // The depth must not be negative, since the cast would turn it into a huge length. Layouts not
    // named here get no indentation.
    if (layout == Layout::BlankIndented)
        return std::string(static_cast<std::size_t>(2 * depth), ' ');
    if (layout == Layout::TabIndented || layout == Layout::CrLf || layout == Layout::KeyAndValueOnALine)
        return std::string(static_cast<std::size_t>(depth), '\t');
    return {};
}

bool startsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 tests the start alone, without scanning the rest of the
    // text.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

const std::array<PlayedMatch, 64>& playedMatches()
{
    // The position is the match index that matchRecord and the tests use, so entries cannot be
    // reordered. The standing and the filled slots below describe the same tournament and have to
    // change with these scores.
    static const std::array<PlayedMatch, 64> matches = {
        // Group matches, 0 to 47.
        score(3, 1), score(1, 0), score(1, 5), score(3, 1), score(3, 0), score(2, 1), score(1, 3), score(1, 2),
        score(2, 1), score(3, 0), score(2, 1), score(0, 0), score(4, 0), score(1, 2), score(2, 1), score(1, 1),
        score(0, 0), score(0, 4), score(0, 2), score(2, 3), score(2, 1), score(0, 0), score(2, 1), score(0, 1),
        score(2, 5), score(1, 2), score(1, 0), score(1, 0), score(2, 2), score(2, 2), score(1, 0), score(2, 4),
        score(1, 4), score(1, 3), score(0, 3), score(2, 0), score(1, 4), score(2, 1), score(0, 1), score(0, 0),
        score(0, 3), score(0, 0), score(2, 3), score(3, 1), score(0, 1), score(2, 1), score(0, 1), score(1, 1),
        // Round of 16, 48 to 55.
        shootOut(1, 3, 5, 2, 5), score(2, 0), score(2, 1), shootOut(1, 5, 5, 3, 4), score(2, 0),
        score(2, 1, true), score(1, 0, true), score(2, 1, true),
        // Quarter-finals, semi-finals, third place, final.
        score(2, 1), score(0, 1), shootOut(0, 4, 4, 3, 5), score(1, 0), score(1, 7), shootOut(0, 2, 4, 4, 4),
        score(0, 3), score(1, 0, true),
    };
    return matches;
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& finalStanding()
{
    // The order within a group is the table order. The built-in results have CRO second in G_A, so
    // its third place here shows that a download's table was taken.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> standing = {
        {"G_A", {"BRA", "MEX", "CRO", "CMR"}}, {"G_B", {"NED", "CHI", "ESP", "AUS"}},
        {"G_C", {"COL", "GRE", "CIV", "JPN"}}, {"G_D", {"CRC", "URU", "ITA", "ENG"}},
        {"G_E", {"FRA", "SUI", "ECU", "HON"}}, {"G_F", {"ARG", "NGA", "BIH", "IRN"}},
        {"G_G", {"GER", "USA", "POR", "GHA"}}, {"G_H", {"BEL", "ALG", "RUS", "KOR"}},
    };
    return standing;
}

const std::vector<std::pair<std::string, std::string>>& filledSlots()
{
    // The 32 entries cover both sides of the 16 knockout matches. The download test looks slots up
    // with at(), which throws for a missing one.
    static const std::vector<std::pair<std::string, std::string>> filled = {
        {"1A", "BRA"}, {"1B", "NED"}, {"1C", "COL"}, {"1D", "CRC"}, {"1E", "FRA"}, {"1F", "ARG"}, {"1G", "GER"},
        {"1H", "BEL"}, {"2A", "MEX"}, {"2B", "CHI"}, {"2C", "GRE"}, {"2D", "URU"}, {"2E", "SUI"}, {"2F", "NGA"},
        {"2G", "USA"}, {"2H", "ALG"}, {"L61", "BRA"}, {"L62", "NED"}, {"W49", "BRA"}, {"W50", "COL"},
        {"W51", "NED"}, {"W52", "CRC"}, {"W53", "FRA"}, {"W54", "GER"}, {"W55", "ARG"}, {"W56", "BEL"},
        {"W57", "BRA"}, {"W58", "GER"}, {"W59", "NED"}, {"W60", "ARG"}, {"W61", "GER"}, {"W62", "ARG"},
    };
    return filled;
}

std::string realShapedResults()
{
    const std::string messageFields = entry("Message", string("")) + entry("MessageCloseString", string("Ok")) +
                                      entry("MessageMoreString", string("More info...")) +
                                      entry("MessageMoreURL", string("https://www.morvel.example/zarvo/"));
    const std::string switchOff = dict(entry("DESKTOP", dict(entry("FREE", boolean(false)))));
    const std::string globals =
        entry("AppFeaturesEnabled", dict(entry("app.feature.showeventsdetailurl", switchOff))) +
        entry("FileType", string("zarvo2014onlinedb")) +
        entry("LatestDataUpdate", "<date>2014-07-14T02:00:00Z</date>\n") +
        entry("ResultsDataMessage",
              dict(entry("AppUpdate", messageEntries(entry("LastAppVersion", string("1.0")) + messageFields)) +
                   entry("Default",
                         messageEntries(entry("AlwaysForceMessageDisplay", boolean(false)) + messageFields))));

    std::string records;
    for (std::size_t index = 0; index < playedMatches().size(); ++index)
        records += matchRecord(static_cast<int>(index), playedMatches()[index]);

    std::string standing;
    for (const auto& [group, teams] : finalStanding()) {
        std::string codes;
        for (const std::string& team : teams)
            codes += string(team);
        standing += entry(group, array(codes));
    }
    std::string placeholders;
    for (const auto& [slot, team] : filledSlots())
        placeholders += entry(slot, string(team));

    // MatchesResults must be followed directly by Standing: withMatchesResults and realRecords
    // take the Standing key as the end of the records.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           dict(entry("Globals", dict(globals)) + entry("MatchesResults", array(records)) +
                entry("Standing", dict(standing)) + entry("TeamsStage2", dict(placeholders))) +
           "</plist>\n";
}

std::string withMatchesResults(const std::string& value)
{
    const std::string text = realShapedResults();
    const std::string from = "<key>MatchesResults</key>\n";
    const std::size_t start = text.find(from) + from.size();
    const std::size_t end = text.find("<key>Standing</key>\n");
    // The value has to be a complete element ending in a line feed, such as "<dict>\n</dict>\n",
    // or the Standing key would no longer start its own line.
    return text.substr(0, start) + value + text.substr(end);
}

std::vector<std::string> realRecords()
{
    const std::string text = realShapedResults();
    const std::string marker = "<dict>\n<key>E</key>\n";
    // This is the end tag of the MatchesResults array, which must not become part of the last
    // record.
    const std::size_t end = text.find("</array>\n<key>Standing</key>");
    std::vector<std::string> records;
    for (std::size_t at = text.find(marker); at != std::string::npos && at < end;) {
        const std::size_t next = text.find(marker, at + 1);
        // For the last record next is npos, so the smaller value, end, closes it; the loop then
        // stops on npos.
        records.push_back(text.substr(at, std::min(next, end) - at));
        at = next;
    }
    return records;
}

std::string recordsArray(const std::vector<std::string>& records)
{
    std::string body;
    for (const std::string& record : records)
        body += record;
    return "<array>\n" + body + "</array>\n";
}

std::string firstRecordsOnly(int count)
{
    const std::vector<std::string> records = realRecords();
    // The count must lie between 0 and the 64 records; a larger one would run past the end of the
    // vector.
    return withMatchesResults(recordsArray({records.begin(), records.begin() + count}));
}

std::string withElementFlood(const std::string& results, long long elements)
{
    std::string flood = "<key>Unknown</key>\n<array>\n";
    // Each "<dict/>" line takes 8 bytes, and the 16 leave room for the closing tag.
    flood.reserve(flood.size() + static_cast<std::size_t>(elements) * 8 + 16);
    for (long long i = 0; i < elements; ++i)
        flood += "<dict/>\n";
    flood += "</array>\n";
    const std::string globals = "<key>Globals</key>\n<dict>\n";
    std::string text = results;
    // The results must still have one element per line, because the Globals key and its opening
    // tag are searched for as two adjacent lines.
    return text.insert(text.find(globals) + globals.size(), flood);
}

const std::vector<NamedLayout>& allLayouts()
{
    static const std::vector<NamedLayout> layouts = {
        {Layout::TabIndented, "indented with tabs"},
        {Layout::BlankIndented, "indented with blanks"},
        {Layout::BlankLineAfterEach, "a blank line after each element"},
        {Layout::CrLf, "CR LF line ends"},
        {Layout::Cr, "CR line ends"},
        {Layout::OneLine, "all on one line"},
        {Layout::KeyAndValueOnALine, "keys with their values, end tags in runs"},
    };
    return layouts;
}

std::string laidOut(const std::string& oneElementPerLine, Layout layout)
{
    std::vector<std::string> lines;
    std::vector<int> depths;
    int depth = 0;
    for (std::size_t start = 0; start < oneElementPerLine.size();) {
        // Each line, the last included, must end in a line feed: without one, end is npos, end + 1
        // wraps to 0 and the loop starts over.
        const std::size_t end = oneElementPerLine.find('\n', start);
        std::string line = oneElementPerLine.substr(start, end - start);
        // An end tag steps out before its depth is noted and a start tag steps in after, so both
        // stand at the same level. "<dict/>" and the plist tags change nothing, which leaves the
        // root dict at depth 0.
        if (startsWith(line, "</dict>") || startsWith(line, "</array>"))
            --depth;
        depths.push_back(depth);
        if (line == "<dict>" || line == "<array>")
            ++depth;
        lines.push_back(std::move(line));
        start = end + 1;
    }

    const char* lineEnd = layout == Layout::CrLf ? "\r\n" : layout == Layout::Cr ? "\r" : "\n";
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string indent = tab(depths[i], layout);
        switch (layout) {
        case Layout::OneLine:
            out += lines[i];
            break;
        case Layout::BlankLineAfterEach:
            out += lines[i] + "\n\n";
            break;
        case Layout::KeyAndValueOnALine:
            out += indent + lines[i];
            // The value's line is consumed here, so its own indentation is dropped. A container's
            // start tag joins its key the same way, while its contents keep their depth.
            if (startsWith(lines[i], "<key>") && i + 1 < lines.size()) {
                out += ' ' + lines[++i];
            } else if (startsWith(lines[i], "</")) {
                // The run takes the indentation of its first end tag and may reach as far as
                // </plist>.
                while (i + 1 < lines.size() && startsWith(lines[i + 1], "</"))
                    out += lines[++i];
            }
            out += '\n';
            break;
        default:
            out += indent + lines[i] + lineEnd;
            break;
        }
    }
    return out;
}

} // namespace updatetest
