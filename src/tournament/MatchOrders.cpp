// The two orders of the match calendar: by kick-off and by stage.
#include "tournament/Tournament.h"

#include "tournament/TAK_ComparableItemsSorter.h"
#include "tournament/TournamentRecords.h"

namespace {

constexpr int32_t kMatchCount = 64;

} // namespace

void Tournament::buildIndexes()
{
    byDateIndex = std::make_shared<TAK_ComparableItemsSorter>();
    byStageIndex = std::make_shared<TAK_ComparableItemsSorter>();

    // Both orders list every match once; without a kick-off for each match
    // (the matches data did not load) they stay empty.
    std::vector<TournamentDateTime> kickOffs;
    for (int32_t match = 0; match < kMatchCount; ++match) {
        const std::optional<TournamentDateTime> kickOff = dataOfMatch(match, QStringLiteral("Date")).date();
        if (!kickOff)
            return;
        kickOffs.push_back(*kickOff);
    }

    // The date key reads every kick-off at the one offset recorded at
    // start-up, so its text order is the order of the instants in any zone;
    // matches kicking off together follow their stage codes.
    for (int32_t match = 0; match < kMatchCount; ++match) {
        const QString dateKey = kickOffs[static_cast<std::size_t>(match)].atOffset(localGMTOffset).SQLDateTime()
            + QLatin1Char(' ') + stageOfMatch(match, true);
        byDateIndex->addItem(std::make_shared<TAK_BaseComparableItem>(dateKey));
    }
    byDateIndex->sort();

    for (int32_t match = 0; match < kMatchCount; ++match)
        byStageIndex->addItem(std::make_shared<ByStageComparableItem>(stageOfMatch(match, true)));
    byStageIndex->sort();
}
