#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class plist;
class plistDict;

// What a property list must be to stand as the results data: a root dict
// holding Globals, Standing and TeamsStage2 as dicts and MatchesResults as
// an array of at most one dict per match, with what the pages need in it.
// Both the pre-processing of a download and the results store read their
// file through the store's own reader and ask this before they use it.
namespace resultsdata {

// The matches of the tournament: MatchesResults holds the records of the
// first matches, at most this many; a match whose index is not below the
// number of records has none.
inline constexpr int kMatchCount = 64;

// What the pages need the results data to fill, from the built-in matches
// data (given by whoever holds them): each group with its four teams, and
// the team placeholders of the knockout matches.
struct Tournament {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    std::vector<std::string> placeholders;
};

// Why the file does not read as results data; empty when it does. Beside
// the types of the four parts: Standing holds every group as an array of the
// codes of its teams, each once; TeamsStage2 maps every placeholder to a
// team of the tournament or to itself; a record's E, when there is one, is
// an array of dicts. Keys the program does not read are allowed anywhere.
std::string shapeProblem(const plist& data, const Tournament& tournament);

// A file read through the store's reader, within the bound of elements of
// results data: its tree, and why it cannot stand as the results data
// (empty when it can).
struct ResultsFile {
    std::shared_ptr<plistDict> root;
    std::string problem;
    // The file is there but could not be read at all (no permission, a
    // failing disk, no file descriptor left): what it holds is not known.
    bool unreadable = false;
    // The system's error that kept it from being read (errno), when it was one.
    int readError = 0;
};
ResultsFile readResultsFile(const std::filesystem::path& file, const Tournament& tournament);

} // namespace resultsdata
