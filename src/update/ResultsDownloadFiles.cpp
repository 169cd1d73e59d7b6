/*
 * Derives the stage files' names by appending suffixes to the download's path, and deletes them
 * through platform::deleteFileIfExists.
 */
#include "update/ResultsDownloadFiles.h"

#include "platform/system/Folders.h"

namespace fs = std::filesystem;

namespace resultsdownload {

namespace {

fs::path withSuffix(const fs::path& file, const char* suffix)
{
    // Appending keeps the extension: a.xml gives a.xml.compressed, where replace_extension would
    // give a.compressed and lose the .xml.
    fs::path result = file;
    result += suffix;
    return result;
}

} // namespace

fs::path compressedFile(const fs::path& download)
{
    return withSuffix(download, ".compressed");
}

void deleteStageFiles(const fs::path& download)
{
    platform::deleteFileIfExists(compressedFile(download));
    platform::deleteFileIfExists(withSuffix(download, ".processed"));
}

void deleteAllFiles(const fs::path& download)
{
    platform::deleteFileIfExists(download);
    deleteStageFiles(download);
}

} // namespace resultsdownload
