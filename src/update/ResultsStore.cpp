// The results store and what a download leaves behind.
#include "app/App.h"

#include "platform/Folders.h"

void App::loadResultsData()
{
}

void App::deleteDownloadedResultsData()
{
    if (appDataFolder.empty())
        return;
    const QString download = DBFile_DownloadedResults;
    platform::deleteFileIfExists(dataFile(download));
    platform::deleteFileIfExists(dataFile(download + QStringLiteral(".compressed")));
    platform::deleteFileIfExists(dataFile(download + QStringLiteral(".processed")));
}

void App::resetResultsData()
{
}
