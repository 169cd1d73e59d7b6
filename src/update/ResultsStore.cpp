// The results store: results.xml in the data folder, its built-in default,
// the four results nodes of the application object, and the download files.
#include "app/App.h"

#include "app/TAK_Debug.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "update/ResultsDataBase64.h"

#include <QByteArray>

namespace fs = std::filesystem;

namespace {

App::Node childNode(const App::Node& root, const char* key)
{
    App::Node node = root ? root->child(key) : nullptr;
    return node ? node : std::make_shared<plistDict>();
}

void takeResults(App& app, const plist& data)
{
    app.globals = childNode(data.root, "Globals");
    app.standing = childNode(data.root, "Standing");
    app.teamStage2 = childNode(data.root, "TeamsStage2");
    app.matchesResults = childNode(data.root, "MatchesResults");
}

} // namespace

void App::loadResultsData()
{
    const fs::path file = dataFile(DBFile_Results);
    bool loaded = false;
    std::error_code ec;
    if (!file.empty() && fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec)
        loaded = updateAppDataWithResultFileName(DBFile_Results);
    if (loaded)
        return;
    writeDefaultResultsData();
    if (updateAppDataWithResultFileName(DBFile_Results))
        return;
    // A data folder that cannot take results.xml (read-only, full or gone)
    // still shows the built-in results.
    const QByteArray bytes = QByteArray::fromBase64(ResultsData.toLatin1());
    const plist builtIn(plist::Text{std::string_view(bytes.constData(), size_t(bytes.size()))});
    if (!builtIn.damaged()) {
        takeResults(*this, builtIn);
    } else {
        // Queries and views always find the four nodes, empty when need be.
        if (!globals) {
            globals = std::make_shared<plistDict>();
            standing = std::make_shared<plistDict>();
            teamStage2 = std::make_shared<plistDict>();
            matchesResults = std::make_shared<plistDict>();
        }
        platform::messageBox(QStringLiteral("Unable to load/parse default results data."));
    }
}

bool App::updateAppDataWithResultFileName(const QString& fileName)
{
    const fs::path file = dataFile(fileName);
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec))
        return false;
    plist data(file);
    if (data.error() && !data.damaged())
        return false; // gone or unreadable since
    takeResults(*this, data);
    return true;
}

void App::writeDefaultResultsData()
{
    ResultsData = QString::fromLatin1(builtInResultsDataBase64());
    const fs::path file = dataFile(DBFile_Results);
    if (file.empty())
        return;
    const QByteArray bytes = QByteArray::fromBase64(ResultsData.toLatin1());
    // A folder that takes no file is reported once by the start-up or the
    // save; the built-in results are then read from memory.
    if (!platform::replaceFile(file, std::string_view(bytes.constData(), size_t(bytes.size()))))
        TAK_Debug::log(QStringLiteral("results: the default results.xml could not be written"));
}

void App::resetResultsData()
{
    const fs::path file = dataFile(DBFile_Results);
    if (!file.empty())
        platform::deleteFileIfExists(file);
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
    const QString download = DBFile_DownloadedResults;
    platform::deleteFileIfExists(dataFile(download));
    platform::deleteFileIfExists(dataFile(download + QStringLiteral(".compressed")));
    platform::deleteFileIfExists(dataFile(download + QStringLiteral(".processed")));
}

bool App::loadDownloadedResultsData(const std::function<void()>& whenAccepted)
{
    if (!preProcessResultsData(DBFile_DownloadedResults, DBFile_Results))
        return false;
    if (whenAccepted)
        whenAccepted();
    loadResultsData();
    handleResultDataMessage();
    return true;
}
