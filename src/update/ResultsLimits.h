#pragma once

#include <cstdint>

// Bounds of one results download. A download past any of them is refused as
// a whole and the results already in place stay as they are.
namespace resultslimits {

// The bounds fit real results with a wide margin (a whole tournament is
// about 220 KB unpacked, 14,500 elements, no text over a few hundred bytes)
// and keep what an accepted download costs every later start, which reads
// the results file into a tree, to a few milliseconds and megabytes.

// Bytes of the unpacked property list.
inline constexpr int64_t kMaxUnpackedBytes = 2 * 1024 * 1024;
// Bytes received from the server (the compressed file, or a plain one): no
// more than the unpacked text and gzip's framing.
inline constexpr int64_t kMaxDownloadBytes = kMaxUnpackedBytes + 64 * 1024;
// Bytes of one element (a tag, or the text of a value: a name, an address,
// a message) or of one run of blanks between elements in the unpacked text.
inline constexpr int64_t kMaxElementBytes = 4 * 1024;
// Elements of the unpacked property list (keys, values, containers). Each
// costs the tree read from the file a few hundred bytes. The results file
// is read with the same bound.
inline constexpr int64_t kMaxElements = 40'000;
// Time from the start of a download (its redirects included) to its end.
// The results file is a few hundred kilobytes: two minutes is ample even on
// a slow line, and a server that drips bytes cannot hold the update forever.
inline constexpr int kDownloadDeadlineMs = 2 * 60 * 1000;

} // namespace resultslimits
