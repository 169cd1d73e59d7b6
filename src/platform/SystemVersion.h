#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Answers a system-version selector: "sys1" the major, "sys2" the minor and
// "sys3" the fix number; no value when the query fails.
using SystemVersionSource = std::function<std::optional<int>(const std::string& selector)>;

// The program's own source. On Linux it answers as the newest system the
// program knows, 10.9.5, so the interface shows its current look.
std::optional<int> querySystemVersion(const std::string& selector);

} // namespace platform
