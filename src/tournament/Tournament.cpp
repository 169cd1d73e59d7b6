#include "tournament/Tournament.h"

#include "plist/plistDict.h"
#include "tournament/TAK_ComparableItemsSorter.h"

Tournament::Tournament() = default;
Tournament::~Tournament() = default;

void Tournament::setResultsData(const Node& root)
{
    const plistDict none;
    const plistDict& tree = root ? *root : none;
    globals = tree.childOrEmpty("Globals");
    standing = tree.childOrEmpty("Standing");
    teamStage2 = tree.childOrEmpty("TeamsStage2");
    matchesResults = tree.childOrEmpty("MatchesResults");
}
