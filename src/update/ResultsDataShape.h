#pragma once

#include <filesystem>
#include <memory>
#include <string>

class plist;
class plistDict;

// What a property list must be to stand as the results data: a root dict
// holding Globals, Standing and TeamsStage2 as dicts and MatchesResults as
// an array that is empty or holds one dict per match. Both the pre-processing
// of a download and the results store read their file through the store's
// own reader and ask this before they use it.
namespace resultsdata {

// The matches of the tournament: a MatchesResults that is not empty holds
// one record for each of them.
inline constexpr int kMatchCount = 64;

// Why the file does not read as results data; empty when it does.
std::string shapeProblem(const plist& data);

// A file read through the store's reader: its tree, and why it cannot
// stand as the results data (empty when it can).
struct ResultsFile {
    std::shared_ptr<plistDict> root;
    std::string problem;
};
ResultsFile readResultsFile(const std::filesystem::path& file);

} // namespace resultsdata
