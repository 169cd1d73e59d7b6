#include "update/ResultsDataShape.h"

#include "plist/plist.h"
#include "plist/plistDict.h"

#include <string_view>

namespace resultsdata {

std::string shapeProblem(const plist& data)
{
    if (data.error())
        return "unreadable (" + data.errorMessage() + ")";
    const std::shared_ptr<plistDict>& root = data.root;
    if (!root || root->isArray())
        return "the root is no dictionary";

    struct TopEntry {
        const char* key;
        std::string_view type;
    };
    static constexpr TopEntry kTopEntries[] = {
        {"Globals", "dict"}, {"MatchesResults", "array"}, {"Standing", "dict"}, {"TeamsStage2", "dict"}};
    for (const TopEntry& entry : kTopEntries) {
        if (!root->Exists(entry.key))
            return std::string("no ") + entry.key;
        if (root->GetType(entry.key) != entry.type)
            return std::string(entry.key) + " is no " + std::string(entry.type);
    }

    const std::shared_ptr<plistDict> results = root->findChild("MatchesResults");
    const int count = results ? results->count() : 0;
    if (count == 0)
        return {};
    if (count != kMatchCount)
        return "MatchesResults holds " + std::to_string(count) + " records, not " + std::to_string(kMatchCount);
    for (int match = 0; match < kMatchCount; ++match) {
        if (results->GetType(std::to_string(match)) != "dict")
            return "MatchesResults record " + std::to_string(match) + " is no dictionary";
    }
    return {};
}

ResultsFile readResultsFile(const std::filesystem::path& file)
{
    const plist data(file);
    return {data.root, shapeProblem(data)};
}

} // namespace resultsdata
