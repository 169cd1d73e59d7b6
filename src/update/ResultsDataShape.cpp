/*
 * Checks that a results file has the structure its readers expect and describes the first problem
 * found as text; an empty string means that the check passed. readResultsFile() loads the tree
 * with a bound on its elements and passes it to shapeProblem(), which goes from the outside in:
 * parse errors, the root, the types of the top entries, then the records, the groups and the
 * slots. The order matters, because the later helpers look into children whose types the earlier
 * steps have established.
 */
#include "update/ResultsDataShape.h"

#include "platform/text/UntrustedText.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "plist/plistText.h"
#include "update/ResultsLimits.h"

#include <algorithm>
#include <string_view>

namespace resultsdata {

namespace {

using Node = std::shared_ptr<plistDict>;

// A text of the data quoted in a problem, which goes to standard error.
std::string shown(const std::string& text)
{
    constexpr std::size_t kShownChars = 40;
    return platform::printableText(text, kShownChars);
}

// The text under the key when it holds a string, as the pages read it.
bool stringUnder(const Node& node, const std::string& key, std::string& text)
{
    if (node->GetType(key) != "string")
        return false;
    text = node->readString(key);
    return true;
}

std::string groupProblem(const Node& standing, const std::string& group, const std::vector<std::string>& teams)
{
    // A missing group and one of another type give the same null and so the same message.
    const Node members = standing->GetType(group) == "array" ? standing->findChild(group) : nullptr;
    if (!members)
        return "Standing has no array " + group;
    // Equal size, known codes and no repeats together make the array a reordering of the group's
    // teams. With 4 teams, 4 entries that name one of them twice must leave another out, and the
    // repeat is what gets reported.
    if (members->count() != static_cast<int32_t>(teams.size()))
        return "Standing " + group + " holds " + std::to_string(members->count()) + " teams, not " +
               std::to_string(teams.size());
    std::vector<bool> seen(teams.size(), false);
    for (int32_t position = 0; position < members->count(); ++position) {
        std::string code;
        // Array elements are addressed by their decimal position, so "0" is the first.
        if (!stringUnder(members, std::to_string(position), code))
            return "Standing " + group + " holds something other than team codes";
        const auto found = std::find_if(teams.begin(), teams.end(),
                                        [&](const std::string& team) { return plistText::ieq(team, code); });
        if (found == teams.end())
            return "Standing " + group + " holds " + shown(code) + ", no team of the group";
        const std::size_t at = static_cast<std::size_t>(found - teams.begin());
        if (seen[at])
            return "Standing " + group + " holds " + shown(code) + " twice";
        seen[at] = true;
    }
    return {};
}

std::string slotsProblem(const Node& teamsStage2, const Tournament& tournament)
{
    for (const std::string& slot : tournament.placeholders) {
        std::string team;
        if (!stringUnder(teamsStage2, slot, team))
            return "TeamsStage2 has no team code for " + slot;
        // A slot that maps to its own name is accepted without a look at the groups; any other
        // code must belong to a team of some group.
        if (plistText::ieq(team, slot))
            continue;
        const bool known = std::any_of(tournament.groups.begin(), tournament.groups.end(), [&](const auto& group) {
            return std::any_of(group.second.begin(), group.second.end(),
                               [&](const std::string& code) { return plistText::ieq(code, team); });
        });
        if (!known)
            return "TeamsStage2 maps " + slot + " to " + shown(team) + ", no team of the tournament";
    }
    return {};
}

std::string recordsProblem(const Node& results)
{
    // A null node counts as no records. Fewer records than kMatchCount are accepted, more are not.
    const int32_t count = results ? results->count() : 0;
    if (count > kMatchCount)
        return "MatchesResults holds " + std::to_string(count) + " records, more than " + std::to_string(kMatchCount);
    for (int32_t match = 0; match < count; ++match) {
        const std::string index = std::to_string(match);
        if (results->GetType(index) != "dict")
            return "MatchesResults record " + index + " is no dictionary";
        const Node record = results->findChild(index);
        // Events are optional: a record without "E" passes, but an "E" that is present must be an
        // array of dictionaries.
        if (!record->Exists("E"))
            continue;
        const Node events = record->GetType("E") == "array" ? record->findChild("E") : nullptr;
        if (!events)
            return "the events of MatchesResults record " + index + " are no array";
        for (int32_t event = 0; event < events->count(); ++event) {
            if (events->GetType(std::to_string(event)) != "dict")
                return "an event of MatchesResults record " + index + " is no dictionary";
        }
    }
    return {};
}

} // namespace

std::string shapeProblem(const plist& data, const Tournament& tournament)
{
    // A parse error is reported before anything else, so that a damaged file is not described by
    // whatever its partial tree happens to lack.
    if (data.error())
        return "damaged (" + platform::printableText(data.errorMessage()) + ")";
    if (data.repeatedKey())
        return "a dictionary holds a key twice";
    const Node& root = data.root;
    if (!root || root->isArray())
        return "the root is no dictionary";

    struct TopEntry {
        const char* key;
        std::string_view type;
    };
    // Globals is checked for presence and type only; the other three are looked into below. A
    // missing entry gives "no Standing", one of the wrong type "Standing is no dict".
    static constexpr TopEntry kTopEntries[] = {
        {"Globals", "dict"}, {"MatchesResults", "array"}, {"Standing", "dict"}, {"TeamsStage2", "dict"}};
    for (const TopEntry& entry : kTopEntries) {
        if (!root->Exists(entry.key))
            return std::string("no ") + entry.key;
        if (root->GetType(entry.key) != entry.type)
            return std::string(entry.key) + " is no " + std::string(entry.type);
    }

    // The problem lives only inside the if statement, and the first one that is not empty ends the
    // check.
    if (std::string problem = recordsProblem(root->findChild("MatchesResults")); !problem.empty())
        return problem;
    const Node standing = root->findChild("Standing");
    for (const auto& [group, teams] : tournament.groups) {
        if (std::string problem = groupProblem(standing, group, teams); !problem.empty())
            return problem;
    }
    return slotsProblem(root->findChild("TeamsStage2"), tournament);
}

ResultsFile readResultsFile(const std::filesystem::path& file, const Tournament& tournament)
{
    const plist data(file, plist::ReadBounds{resultslimits::kMaxElements});
    // A file that could not be read has no shape to judge: it returns a null tree with the read
    // error, apart from files that were read but have a problem.
    if (data.unreadable())
        return {nullptr, platform::printableText(data.errorMessage()), true, data.readError()};
    // The tree is handed over even when the problem text is not empty, so callers must look at the
    // problem before they use the tree.
    return {data.root, shapeProblem(data, tournament)};
}

} // namespace resultsdata
