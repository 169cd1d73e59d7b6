#pragma once

#include <cstdint>

// Bounds of one results download. A download past any of them is refused as
// a whole and the results already in place stay as they are.
namespace resultslimits {

// Bytes received from the server (the compressed file).
inline constexpr int64_t kMaxDownloadBytes = 16 * 1024 * 1024;
// Bytes of the unpacked property list.
inline constexpr int64_t kMaxUnpackedBytes = 64 * 1024 * 1024;
// Bytes of one element (a tag, or the text of a value) or of one run of
// blanks between elements in the unpacked text.
inline constexpr int64_t kMaxElementBytes = 8 * 1024 * 1024;
// Time from the start of a download (its redirects included) to its end.
// The results file is a few hundred kilobytes: two minutes is ample even on
// a slow line, and a server that drips bytes cannot hold the update forever.
inline constexpr int kDownloadDeadlineMs = 2 * 60 * 1000;

} // namespace resultslimits
