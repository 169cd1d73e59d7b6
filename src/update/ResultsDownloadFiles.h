#pragma once

#include <filesystem>

// The files of one results download: the download itself and, beside it,
// the files of its pre-processing, named after it.
namespace resultsdownload {

// Where the download waits while it is unpacked under its own name.
std::filesystem::path compressedFile(const std::filesystem::path& download);

// Deletes every file of the pre-processing (also the rewritten file that
// earlier versions left beside the download); missing ones are no error.
void deleteStageFiles(const std::filesystem::path& download);
// The same, and the download itself.
void deleteAllFiles(const std::filesystem::path& download);

} // namespace resultsdownload
