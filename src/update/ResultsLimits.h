#pragma once

#include <cstdint>

// Bounds of one results download. A download past any of them is refused as
// a whole and the results already in place stay as they are.
namespace resultslimits {

// Bytes received from the server (the compressed file).
inline constexpr int64_t kMaxDownloadBytes = 16 * 1024 * 1024;
// Bytes of the unpacked property list.
inline constexpr int64_t kMaxUnpackedBytes = 64 * 1024 * 1024;
// Bytes of one line of the unpacked text, line end not counted.
inline constexpr int64_t kMaxLineBytes = 8 * 1024 * 1024;

} // namespace resultslimits
