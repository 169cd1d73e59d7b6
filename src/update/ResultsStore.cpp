// The results store: results.xml in the data folder, its built-in default,
// the four results nodes of the application object, and the download files.
#include "app/App.h"

#include "platform/Diagnostics.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "platform/Dialogs.h"
#include "platform/FileReplacement.h"
#include "platform/Folders.h"
#include "update/ResultsDataBase64.h"
#include "update/ResultsDataShape.h"
#include "update/ResultsDownloadFiles.h"

#include <QByteArray>

#include <string_view>

namespace fs = std::filesystem;

namespace {

// The four results nodes of the tree; an empty one for each that it lacks
// (all four without a tree).
void setResultsNodes(App& app, const App::Node& root)
{
    const plistDict none;
    const plistDict& tree = root ? *root : none;
    app.globals = tree.childOrEmpty("Globals");
    app.standing = tree.childOrEmpty("Standing");
    app.teamStage2 = tree.childOrEmpty("TeamsStage2");
    app.matchesResults = tree.childOrEmpty("MatchesResults");
}

// The built-in default results read straight from the program, for when no
// file can hold them; false when even they do not read.
bool setBuiltInResults(App& app)
{
    const QByteArray bytes = QByteArray::fromBase64(QByteArray(builtInResultsDataBase64()));
    const plist builtIn(plist::Text{std::string_view(bytes.constData(), size_t(bytes.size()))});
    if (builtIn.damaged())
        return false;
    setResultsNodes(app, builtIn.root);
    return true;
}

} // namespace

void App::loadResultsData()
{
    const fs::path file = dataFile(DBFile_Results);
    std::error_code ec;
    bool writeDefault = true;
    if (!file.empty() && fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec) {
        const resultsdata::ResultsFile read = resultsdata::readResultsFile(file, resultsdata::tournamentOf(*this));
        if (read.problem.empty()) {
            setResultsNodes(*this, read.root);
            return;
        }
        // A results file that does not read as results data (damaged on the
        // disk, edited by hand, or past the bound of elements) is kept for
        // whoever wants to look at it, and the tournament starts again from
        // the built-in default.
        const QString why = QString::fromStdString(read.problem);
        const QString name = QString::fromStdString(file.filename().string());
        const fs::path aside = platform::moveAside(file);
        const QString what = name + QStringLiteral(" does not read as results data (") + why;
        if (aside.empty()) {
            platform::report(what + QStringLiteral(") and cannot be moved aside; it stays, and the built-in "
                                                    "results are shown"));
            writeDefault = false;
        } else {
            platform::report(what + QStringLiteral("); kept as ") + QString::fromStdString(aside.filename().string()) +
                              QStringLiteral(", the built-in results take its place"));
        }
    }
    if (writeDefault) {
        writeDefaultResultsData();
        if (updateAppDataWithResultFileName(DBFile_Results))
            return;
    }
    // A data folder that cannot take results.xml (read-only, full or gone)
    // still shows the built-in results.
    if (setBuiltInResults(*this))
        return;
    // Queries and views always find the four nodes, empty when need be.
    if (!globals)
        setResultsNodes(*this, nullptr);
    platform::messageBox(QStringLiteral("Unable to load/parse default results data."));
}

bool App::updateAppDataWithResultFileName(const QString& fileName)
{
    const fs::path file = dataFile(fileName);
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec))
        return false;
    const resultsdata::ResultsFile read = resultsdata::readResultsFile(file, resultsdata::tournamentOf(*this));
    if (!read.problem.empty())
        return false;
    setResultsNodes(*this, read.root);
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
    if (!platform::replaceFile(file, std::string_view(bytes.constData(), size_t(bytes.size())),
                               fs::perms::owner_read | fs::perms::owner_write))
        platform::log(QStringLiteral("results: the default results.xml could not be written"));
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
    resultsdownload::deleteAllFiles(getDownloadedResultsFile());
}

bool App::loadDownloadedResultsData(const std::function<void()>& whenAccepted)
{
    // The tree that passed the check is the one loaded: the new results.xml
    // is not read a second time.
    Node accepted;
    if (!preProcessResultsData(DBFile_DownloadedResults, DBFile_Results, &accepted))
        return false;
    if (whenAccepted)
        whenAccepted();
    setResultsNodes(*this, accepted);
    handleResultDataMessage();
    return true;
}
