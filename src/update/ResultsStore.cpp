// The results store: results.xml in the data folder and its built-in
// default, and the download files.
#include "update/ResultsUpdate.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/FileCommitQueue.h"
#include "platform/system/FileContents.h"
#include "platform/system/FileLimits.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/Folders.h"
#include "platform/windows/Dialogs.h"
#include "plist/plist.h"
#include "plist/plistDict.h"
#include "update/ResultsDataBase64.h"
#include "update/ResultsDownloadFiles.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The built-in default results read straight from the program, for when no
// file can hold them; null when even they do not read.
ResultsUpdate::Node builtInResults()
{
    const QByteArray bytes = QByteArray::fromBase64(QByteArray(builtInResultsDataBase64()));
    const plist builtIn(plist::Text{std::string_view(bytes.constData(), size_t(bytes.size()))});
    if (builtIn.damaged())
        return nullptr;
    return builtIn.root;
}

} // namespace

ResultsUpdate::ResultsUpdate() = default;

// The worker's queue waits, as it goes, for the results file under way.
ResultsUpdate::~ResultsUpdate() = default;

ResultsUpdate::Node ResultsUpdate::loadResultsData(const fs::path& file, const resultsdata::Tournament& expected)
{
    finishSavingResults();
    std::error_code ec;
    bool writeDefault = true;
    // A results file that cannot be read at all (no permission, a folder or
    // a device in its place, a failing disk) is left as it is: this run shows
    // the built-in results, and says so once.
    const QString saidBefore = std::exchange(m_unreadableSaid, QString());
    const auto unreadable = [&](const QString& why, int error) {
        m_unreadableSaid = why + QStringLiteral("; it stays as it is, and the built-in results are shown for this run");
        if (m_unreadableSaid == saidBefore)
            platform::log(m_unreadableSaid);
        else
            platform::reportFileProblem(m_unreadableSaid, error);
        writeDefault = false;
    };
    const fs::file_status status = file.empty() ? fs::file_status() : fs::status(file, ec);
    if (!file.empty() && ec == std::errc::no_such_file_or_directory)
        platform::noteKeptFileRead(file, std::string());
    if (ec && ec != std::errc::no_such_file_or_directory) {
        unreadable(platform::displayPath(file) + QStringLiteral(" could not be read: ") +
                       QString::fromStdString(ec.message()),
                   ec.value());
    } else if (fs::exists(status) && !fs::is_regular_file(status)) {
        unreadable(platform::displayPath(file) + QStringLiteral(" could not be read: ") +
                       (fs::is_directory(status) ? QStringLiteral("a folder") : QStringLiteral("not a regular file")),
                   0);
    } else if (fs::is_regular_file(status)) {
        // An empty file is as damaged as any bytes that do not read: the
        // program never leaves one (it replaces the file whole), so it was
        // cut short by something else, and is kept.
        const bool empty = fs::file_size(file, ec) == 0 && !ec;
        const resultsdata::ResultsFile read =
            empty ? resultsdata::ResultsFile {nullptr, "the file is empty"} : resultsdata::readResultsFile(file, expected);
        if (read.problem.empty()) {
            // What this run found: a save that writes the same changes
            // nothing of it.
            const platform::FileContents contents = platform::FileContents::read(file);
            if (contents.wasRead())
                platform::noteKeptFileRead(file, resultsFingerprint(contents.bytes()));
            return read.root;
        }
        if (read.unreadable) {
            unreadable(QString::fromStdString(read.problem), read.readError);
        } else {
            // A results file that does not read as results data (damaged on
            // the disk, edited by hand, or past the bound of elements) is kept
            // for whoever wants to look at it, and the tournament starts again
            // from the built-in default.
            const QString why = QString::fromStdString(read.problem);
            const QString name = QString::fromStdString(file.filename().string());
            const fs::path aside = platform::moveAside(file);
            const QString what = name + QStringLiteral(" does not read as results data (") + why;
            if (aside.empty()) {
                platform::report(what + QStringLiteral(") and cannot be moved aside; it stays, and the built-in "
                                                       "results are shown"));
                writeDefault = false;
            } else {
                platform::noteKeptFileRead(file, std::string());
                platform::report(what + QStringLiteral("); kept as ") +
                                 QString::fromStdString(aside.filename().string()) +
                                 QStringLiteral(", the built-in results take its place"));
            }
        }
    }
    if (writeDefault) {
        writeDefaultResultsData(file);
        if (Node root = readResultsData(file, expected))
            return root;
    }
    // A data folder that cannot take results.xml (read-only, full or gone)
    // still shows the built-in results.
    if (Node root = builtInResults())
        return root;
    platform::messageBox(QStringLiteral("Unable to load/parse default results data."));
    return nullptr;
}

ResultsUpdate::Node ResultsUpdate::readResultsData(const fs::path& file, const resultsdata::Tournament& expected) const
{
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec))
        return nullptr;
    resultsdata::ResultsFile read = resultsdata::readResultsFile(file, expected);
    if (!read.problem.empty())
        return nullptr;
    return std::move(read.root);
}

void ResultsUpdate::writeDefaultResultsData(const fs::path& file)
{
    finishSavingResults();
    ResultsData = QString::fromLatin1(builtInResultsDataBase64());
    if (file.empty())
        return;
    const QByteArray bytes = QByteArray::fromBase64(ResultsData.toLatin1());
    const std::string_view contents(bytes.constData(), size_t(bytes.size()));
    // A save of the results like a download's, in the record of the run's
    // saves: at start, and as the user resets the results.
    const uint64_t save = platform::noteSaveOf(file, resultsFingerprint(contents));
    // A folder that takes no file is reported once by the start-up or the
    // save; the built-in results are then read from memory.
    platform::FileReplacement replacement(file, fs::perms::owner_read | fs::perms::owner_write);
    if (!replacement.write(contents) || !replacement.commit()) {
        platform::noteSaveFailed(save, replacement.error());
        platform::noteWriteRefused(replacement.error(),
                                   QStringLiteral("results: the default results.xml could not be written"));
    }
}

std::string ResultsUpdate::resultsFingerprint(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())), QCryptographicHash::Sha256)
        .toStdString();
}

void ResultsUpdate::deleteDownloadedResultsData(const fs::path& download)
{
    resultsdownload::deleteAllFiles(download);
}
