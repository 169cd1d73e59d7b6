/*
 * Hands the four branches of a results tree to the object's nodes and works out team ids from the
 * matches data. groupTeams reads the draw out of groups, and knockoutPlaceholders walks the match
 * sides and keeps the ids which that draw lacks. So groups must be loaded first: with an empty
 * draw, group teams would be listed as placeholders too.
 */
#include "tournament/Tournament.h"

#include "plist/plistDict.h"
#include "tournament/TAK_ComparableItemsSorter.h"
#include "tournament/TournamentRecords.h"

#include <algorithm>

namespace {

constexpr int32_t kMatchCount = 64;

// The text under the key when it holds a string.
bool stringUnder(const Tournament::Node& node, const std::string& key, std::string& text)
{
    // Leaves text unchanged on false, so callers must test the result before using it.
    if (node->GetType(key) != "string")
        return false;
    text = node->readString(key);
    return true;
}

} // namespace

Tournament::Tournament() = default;
Tournament::~Tournament() = default;

void Tournament::setResultsData(const Node& root)
{
    // Stands in for a null root, so both cases go through the same four childOrEmpty calls and no
    // old node survives.
    const plistDict none;
    const plistDict& tree = root ? *root : none;
    globals = tree.childOrEmpty("Globals");
    standing = tree.childOrEmpty("Standing");
    teamStage2 = tree.childOrEmpty("TeamsStage2");
    matchesResults = tree.childOrEmpty("MatchesResults");
}

std::vector<std::pair<std::string, std::vector<std::string>>> Tournament::groupTeams() const
{
    std::vector<std::pair<std::string, std::vector<std::string>>> draw;
    if (!groups)
        return draw;
    for (const std::string& group : groups->keys()) {
        const Node members = groups->findChild(group);
        std::vector<std::string> teams;
        for (int32_t member = 0; members && member < members->count(); ++member) {
            std::string code;
            if (stringUnder(members, std::to_string(member), code))
                teams.push_back(code);
        }
        // A group whose child is missing still gets an entry, with no teams.
        draw.emplace_back(group, std::move(teams));
    }
    return draw;
}

std::vector<std::string> Tournament::knockoutPlaceholders() const
{
    // Built once here, because each groupTeams call walks the whole draw again.
    const auto draw = groupTeams();
    const auto isGroupTeam = [&](const std::string& id) {
        return std::any_of(draw.begin(), draw.end(), [&](const auto& group) {
            return std::find(group.second.begin(), group.second.end(), id) != group.second.end();
        });
    };
    std::vector<std::string> placeholders;
    for (int32_t match = 0; match < kMatchCount; ++match) {
        for (const QString& side : {QStringLiteral("Team1_ID"), QStringLiteral("Team2_ID")}) {
            const std::string id = dataOfMatch(match, side).text().toStdString();
            // The linear search keeps first-seen order: 1A, 2B, 1A gives 1A, 2B.
            if (!id.empty() && !isGroupTeam(id) &&
                std::find(placeholders.begin(), placeholders.end(), id) == placeholders.end())
                placeholders.push_back(id);
        }
    }
    return placeholders;
}
