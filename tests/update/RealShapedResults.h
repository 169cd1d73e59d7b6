#pragma once

// The results data as the server sends them once the tournament is over: all
// 64 matches played, with scorers (own goals and penalties among them), cards,
// substitutions, line-ups and statistics, extra time and shoot-outs, every
// knockout slot filled and group tables that are not in the draw order. Built
// from the short table of results in RealShapedResults.cpp, and laid out in
// the ways a server may write a property list.
#include <array>
#include <string>
#include <vector>

namespace updatetest {

struct PlayedMatch {
    int goals1 = 0;
    int goals2 = 0;
    bool extraTime = false;
    // Shoot-out kicks scored and taken by each side; none when taken1 is 0.
    int shootOutScored1 = 0, shootOutTaken1 = 0, shootOutScored2 = 0, shootOutTaken2 = 0;
};

// The final score of every match, by match index.
const std::array<PlayedMatch, 64>& playedMatches();

// Each group's teams in table order, "G_A" to "G_H".
const std::vector<std::pair<std::string, std::vector<std::string>>>& finalStanding();

// Every team placeholder with the team that filled it.
const std::vector<std::pair<std::string, std::string>>& filledSlots();

// The results property list, one element per line, no indentation, LF line
// ends: the layout the pre-processing gives every download.
std::string realShapedResults();

// The real-shaped results with their MatchesResults value replaced.
std::string withMatchesResults(const std::string& value);
// The real-shaped match records, one text each, in match order.
std::vector<std::string> realRecords();
// An array element holding the records.
std::string recordsArray(const std::vector<std::string>& records);
// The real-shaped results as the server sends them during the tournament:
// the records of the first `count` matches only.
std::string firstRecordsOnly(int count);
// The results with an unknown key of Globals holding an array of that many
// empty dicts.
std::string withElementFlood(const std::string& results, long long elements);

// Other layouts of the same property list.
enum class Layout {
    TabIndented,        // one element per line, a tab per level
    BlankIndented,      // one element per line, two blanks per level
    BlankLineAfterEach, // an empty line after every element
    CrLf,               // tab-indented, CR LF line ends
    Cr,                 // CR line ends
    OneLine,            // all of it on one line
    KeyAndValueOnALine, // each key with its value, end tags in runs, tabs
};
struct NamedLayout {
    Layout layout;
    const char* name;
};
const std::vector<NamedLayout>& allLayouts();

// The one-element-per-line text laid out the given way.
std::string laidOut(const std::string& oneElementPerLine, Layout layout);

} // namespace updatetest
