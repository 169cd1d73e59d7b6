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
// Elements of the unpacked property list (keys, values, containers). A
// full tournament has about 15,000; each costs the tree read from the file a
// few hundred bytes, so a download of a few kilobytes can no longer ask for
// gigabytes. The results file is read with the same bound.
inline constexpr int64_t kMaxElements = 250'000;
// Time from the start of a download (its redirects included) to its end.
// The results file is a few hundred kilobytes: two minutes is ample even on
// a slow line, and a server that drips bytes cannot hold the update forever.
inline constexpr int kDownloadDeadlineMs = 2 * 60 * 1000;

} // namespace resultslimits
