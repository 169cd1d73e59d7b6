// Pre-processing of a results download: unpacking, rewriting one element per
// line, checking, and replacing results.xml with the result.
//
// The download may be laid out in any way (indented or not, any line ends,
// any number of elements on a line); the property-list reader reads one
// element per line without indentation. The rewriting gives every download
// that layout and refuses what is no well-formed property list; the rewritten
// file is then read through the store's own reader and must hold the results
// data whole. Nothing replaces results.xml before all of that has passed, and
// a refused download says why on standard error and in the log. A download
// the program takes in is shown at once, while a worker flushes the new
// results.xml to the disk and renames it into place.
#include "update/ResultsUpdate.h"

#include "platform/system/Diagnostics.h"
#include "platform/system/FileCommitQueue.h"
#include "platform/system/FileContents.h"
#include "platform/system/FileLimits.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/Folders.h"
#include "platform/text/UntrustedText.h"
#include "plist/PlistLineNormaliser.h"
#include "update/ResultsDataShape.h"
#include "update/ResultsDownloadFailure.h"
#include "update/ResultsDownloadFiles.h"
#include "update/ResultsLimits.h"
#include "update/gzipStream.h"

#include <QCryptographicHash>

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace resultslimits;

namespace {

constexpr int32_t kBlock = 4096;
constexpr std::size_t kWriteBlock = 64 * 1024;

// Whether the system's error says that the disk (or the user's quota on it)
// is full.
bool isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Why a file of the download could not be written, from the system's
// error: a full disk and the file-size limit are named first, as what to
// mend.
std::string writeFailure(const std::string& what, int error)
{
    if (isDiskFull(error) || error == EFBIG)
        return platform::writeErrorInWords(error).toStdString() + ": " + what + " could not be written";
    return what + " could not be written (" + std::strerror(error) + ")";
}

// Why a file of the download could not be read: no fault of its bytes.
std::string readFailure(const std::string& what, const std::string& reason)
{
    return what + " could not be read (" + reason + ")";
}

// Rewrites the unpacked download one element per line into the replacement
// of the results file (checked and committed by the caller); false, with the
// reason, when it is no property list or cannot be written.
bool rewriteOneElementPerLine(const fs::path& unpacked, platform::FileReplacement& processed, std::string& problem,
                              QCryptographicHash& digest)
{
    // Read whole first (it is bounded, kMaxUnpackedBytes): what the
    // rewriting refuses is then the text itself, never a failing read.
    const platform::FileContents contents = platform::FileContents::read(unpacked);
    if (!contents.wasRead()) {
        problem = readFailure("the unpacked download", contents.reason());
        return false;
    }
    std::FILE* in = ::fmemopen(const_cast<char*>(contents.bytes().data()), contents.bytes().size(), "rb");
    if (!in) {
        problem = readFailure("the unpacked download", platform::readErrorInWords(ENOMEM));
        return false;
    }
    std::FILE* out = processed.stream();
    if (!out) {
        std::fclose(in);
        problem = "the rewritten file could not be created (" +
                  platform::writeErrorInWords(processed.error()).toStdString() + ")";
        return false;
    }
    int writeError = 0;
    // The lines are gathered and written in large pieces.
    std::string pending;
    const auto writePending = [out, &pending, &writeError, &digest] {
        if (pending.empty() || std::fwrite(pending.data(), 1, pending.size(), out) == pending.size()) {
            digest.addData(QByteArrayView(pending.data(), qsizetype(pending.size())));
            pending.clear();
            return true;
        }
        writeError = errno;
        return false;
    };
    PlistLineNormaliser normaliser(
        [&pending, &writePending](std::string_view line) {
            pending.append(line);
            pending.push_back('\n');
            return pending.size() < kWriteBlock || writePending();
        },
        kMaxElementBytes, kMaxElements);
    const bool rewritten = normaliser.run(in);
    std::fclose(in);
    // Flushed so that the check can read the sibling; commit() syncs it.
    const bool written = writePending() && std::fflush(out) == 0 && !std::ferror(out);
    if (!written && writeError == 0)
        writeError = errno;
    if (!written) {
        problem = writeFailure("the rewritten file", writeError);
        return false;
    }
    if (!rewritten) {
        problem = platform::printableText(normaliser.problem());
        return false;
    }
    return true;
}

} // namespace

bool ResultsUpdate::decompressGZipFileNoPlugin(const fs::path& compressedFile, const fs::path& unpackedFile,
                                               std::string* problem)
{
    const auto cannotWrite = [problem](int error) {
        if (problem)
            *problem = writeFailure("the unpacked download", error);
        return false;
    };
    errno = 0;
    gzipStream stream(compressedFile, false);
    // A download that cannot be opened is no damaged one.
    if (!stream.IsOpen()) {
        if (problem)
            *problem = readFailure("the download", platform::readErrorInWords(errno != 0 ? errno : ENOMEM));
        return false;
    }
    // The unpacked file is read back and deleted within this update: it
    // needs no flush to the disk.
    platform::FileReplacement unpacked(unpackedFile);
    if (!unpacked.isOpen())
        return cannotWrite(unpacked.error());
    bool ok = true;
    int64_t total = 0;
    while (!stream.IsEOF()) {
        const std::string block = stream.Read(kBlock);
        if (stream.LastErrorCode() == Z_ERRNO) {
            // The file could not be read on: no fault of its bytes.
            if (problem)
                *problem = readFailure("the download", platform::readErrorInWords(errno != 0 ? errno : EIO));
            return false;
        }
        if (stream.LastErrorCode() != 0) {
            ok = false;
            break;
        }
        if (block.empty())
            break;
        total += static_cast<int64_t>(block.size());
        if (total > kMaxUnpackedBytes) {
            if (problem)
                *problem = std::string("the download is larger than ") +
                           std::to_string(kMaxUnpackedBytes / (1024 * 1024)) + " MB" +
                           (stream.IsCompressed() ? " unpacked" : "");
            return false;
        }
        if (!unpacked.write(block))
            return cannotWrite(unpacked.error());
    }
    // A gzip stream that breaks off shows only when it is closed.
    stream.Close();
    if (stream.LastErrorCode() != 0)
        ok = false;
    if (!ok)
        return false;
    return unpacked.commit(platform::FileReplacement::Durability::Transient) || cannotWrite(unpacked.error());
}

bool ResultsUpdate::preProcessResultsData(const fs::path& download, const fs::path& results,
                                          const resultsdata::Tournament& expected, Node* accepted)
{
    std::unique_ptr<platform::FileReplacement> replacement;
    std::string fingerprint;
    if (!prepareResultsReplacement(download, results, expected, accepted, replacement, fingerprint))
        return false;
    platform::noteSaveOf(results, fingerprint);
    // The one step that touches the results: the rewritten file replaces them whole.
    if (!replacement->commit()) {
        if (accepted)
            accepted->reset();
        resultsdownload::deleteAllFiles(download);
        resultsdownload::reportFailure(QStringLiteral("the rewritten file could not be moved into place (") +
                                       platform::writeErrorInWords(replacement->error()) + QLatin1Char(')'));
        return false;
    }
    return true;
}

bool ResultsUpdate::takeDownload(const fs::path& download, const fs::path& results,
                                 const resultsdata::Tournament& expected, Node* accepted,
                                 std::function<void(bool diskFull)> notSaved)
{
    std::unique_ptr<platform::FileReplacement> replacement;
    std::string fingerprint;
    if (!prepareResultsReplacement(download, results, expected, accepted, replacement, fingerprint))
        return false;
    // The results are shown at once; the worker puts the file in place after
    // any earlier one still under way.
    const uint64_t taken = ++m_downloadsTaken;
    platform::noteSaveOf(results, fingerprint);
    resultsWrites().commit(std::move(replacement), [this, results, taken, notSaved = std::move(notSaved)](
                                                       bool committed, int error) {
        if (committed)
            return;
        const bool diskFull = isDiskFull(error);
        // A folder in the file's place is the user's, and stays.
        const bool folderInPlace = error == EISDIR;
        platform::report(QStringLiteral("the downloaded results could not be saved in ") +
                         QString::fromStdString(results.string()) +
                         (folderInPlace ? QStringLiteral(" (a folder is in its place)")
                          : error != 0  ? QStringLiteral(" (") + platform::writeErrorInWords(error) + QLatin1Char(')')
                                        : QString()) +
                         QStringLiteral(": they are shown until the program quits"));
        // A later download's file decides what the next start shows, and
        // results about to be replaced or a program that quits are no
        // longer the user's to look at.
        if (notSaved && taken == m_downloadsTaken && !m_finishingSaves)
            notSaved(diskFull);
    });
    return true;
}

platform::FileCommitQueue& ResultsUpdate::resultsWrites()
{
    if (!m_resultsWrites)
        m_resultsWrites = std::make_unique<platform::FileCommitQueue>();
    return *m_resultsWrites;
}

bool ResultsUpdate::isSavingResults() const
{
    return m_resultsWrites && m_resultsWrites->busy();
}

void ResultsUpdate::finishSavingResults()
{
    if (!m_resultsWrites)
        return;
    m_finishingSaves = true;
    m_resultsWrites->finish();
    m_finishingSaves = false;
}

bool ResultsUpdate::prepareResultsReplacement(const fs::path& download, const fs::path& results,
                                              const resultsdata::Tournament& expected, Node* accepted,
                                              std::unique_ptr<platform::FileReplacement>& replacement,
                                              std::string& fingerprint)
{
    if (download.empty() || results.empty())
        return false;
    const fs::path compressed = resultsdownload::compressedFile(download);
    const auto reject = [&](const std::string& reason) {
        resultsdownload::deleteAllFiles(download);
        resultsdownload::reportFailure(QString::fromStdString(reason));
        return false;
    };

    // Leftovers of an earlier run.
    resultsdownload::deleteStageFiles(download);

    std::error_code ec;
    if (!fs::is_regular_file(download, ec))
        return reject("no download");
    const std::uintmax_t size = fs::file_size(download, ec);
    if (ec || size == 0)
        return reject("empty download");
    if (size > static_cast<std::uintmax_t>(kMaxDownloadBytes))
        return reject("download past the size bound");

    fs::rename(download, compressed, ec);
    if (ec)
        return reject("the download could not be renamed (" +
                      platform::writeErrorInWords(ec.value()).toStdString() + ")");
    std::string unpackProblem;
    if (!decompressGZipFileNoPlugin(compressed, download, &unpackProblem))
        return reject(unpackProblem.empty() ? "damaged or truncated gzip data" : unpackProblem);
    platform::deleteFileIfExists(compressed);

    // The results are the user's alone, whatever the file replaced allowed.
    replacement = std::make_unique<platform::FileReplacement>(results, fs::perms::owner_read | fs::perms::owner_write);
    std::string problem;
    QCryptographicHash written(QCryptographicHash::Sha256);
    if (!rewriteOneElementPerLine(download, *replacement, problem, written))
        return reject(problem);
    fingerprint = written.result().toStdString();
    platform::deleteFileIfExists(download);
    // Read as the results store will read it.
    resultsdata::ResultsFile read = resultsdata::readResultsFile(replacement->sibling(), expected);
    if (!read.problem.empty())
        return reject("no results data: " + read.problem);
    if (accepted)
        *accepted = std::move(read.root);
    return true;
}
