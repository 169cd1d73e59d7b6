// Loading of the built-in matches data and the match orders.
#include "app/App.h"

#include "tournament/TAK_ComparableItemsSorter.h"

void App::loadMatchesData()
{
}

void App::buildIndexes()
{
    byDateIndex = std::make_shared<TAK_ComparableItemsSorter>();
    byStageIndex = std::make_shared<TAK_ComparableItemsSorter>();
}
