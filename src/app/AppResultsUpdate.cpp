// The application's results operations, forwarded to the ResultsUpdate
// object of src/update with the data folder's files, what the matches data
// ask of the results data, and the results data's Globals; what the store
// reads becomes the results data of the tournament queries.
#include "app/App.h"

#include "platform/system/Folders.h"

namespace fs = std::filesystem;

resultsdata::Tournament App::expectedResults() const
{
    return {m_tournament.groupTeams(), m_tournament.knockoutPlaceholders()};
}

void App::loadResultsData()
{
    if (const Node root = m_results.loadResultsData(dataFile(DBFile_Results), expectedResults()))
        m_tournament.setResultsData(root);
    else if (!globals)
        // Queries and views always find the four nodes, empty when need be.
        m_tournament.setResultsData(nullptr);
}

void App::writeDefaultResultsData()
{
    m_results.writeDefaultResultsData(dataFile(DBFile_Results));
}

void App::resetResultsData()
{
    // The default replaces the results whole, after a download's results
    // file still under way (rather than being overtaken by it): until it is
    // in place the file holds what it held, whatever ends the program.
    writeDefaultResultsData();
    loadResultsData();
}

fs::path App::getDownloadedResultsFile() const
{
    return dataFile(DBFile_DownloadedResults);
}

void App::deleteDownloadedResultsData()
{
    if (appDataFolder.empty())
        return;
    ResultsUpdate::deleteDownloadedResultsData(getDownloadedResultsFile());
}

bool App::loadDownloadedResultsData(const std::function<void()>& whenAccepted,
                                    const std::function<void(bool diskFull)>& whenNotSaved)
{
    // The tree that passed the check is the one loaded: the new results.xml
    // is not read a second time. It is shown at once, while a worker puts
    // results.xml in place.
    Node accepted;
    if (!m_results.takeDownload(dataFile(DBFile_DownloadedResults), dataFile(DBFile_Results), expectedResults(),
                                &accepted, whenNotSaved))
        return false;
    if (whenAccepted)
        whenAccepted();
    m_tournament.setResultsData(accepted);
    handleResultDataMessage();
    return true;
}

bool App::preProcessResultsData(const QString& downloadName, const QString& resultsName, Node* accepted)
{
    return ResultsUpdate::preProcessResultsData(dataFile(downloadName), dataFile(resultsName), expectedResults(),
                                                accepted);
}

bool App::decompressGZipFileNoPlugin(const fs::path& compressedFile, const fs::path& unpackedFile)
{
    return ResultsUpdate::decompressGZipFileNoPlugin(compressedFile, unpackedFile);
}

QString App::getUpdateUrl()
{
    return m_results.getUpdateUrl(globals);
}

QString App::getEventDetailMediaUrl(const QString& mediaUrl, const QString& title, const QString& text)
{
    return m_results.getEventDetailMediaUrl(globals, mediaUrl, title, text);
}

QString App::stringInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key)
{
    return m_results.stringInResultsDataMessageWithId(globals, messageId, appType, key);
}

bool App::boolInResultsDataMessageWithId(const QString& messageId, const QString& appType, const QString& key)
{
    return m_results.boolInResultsDataMessageWithId(globals, messageId, appType, key);
}

QString App::appType() const
{
    return m_results.appType();
}

void App::handleResultDataMessage()
{
    m_results.handleResultDataMessage(globals, pref_UpdatesCountForUserMessageDisplay);
}

bool App::messageInResultsDataShouldBeDisplayed()
{
    return m_results.messageInResultsDataShouldBeDisplayed(globals);
}

bool App::featureForceBackupResultsUpdateUrlEnabled()
{
    return m_results.featureForceBackupResultsUpdateUrlEnabled(globals);
}

bool App::featureEventsDetailURLEnabled()
{
    return m_results.featureEventsDetailURLEnabled(globals);
}

bool App::featureEnabledInResultsData(const QString& featureId, const QString& appType)
{
    return m_results.featureEnabledInResultsData(globals, featureId, appType);
}
