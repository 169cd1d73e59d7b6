#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Answers a system-version selector: "sys1" the major, "sys2" the minor and
// "sys3" the fix number; no value when the query fails.
using SystemVersionSource = std::function<std::optional<int>(const std::string& selector)>;

// The program's own source, a stand-in that asks the system nothing: Linux
// has no such version, so it answers as the newest system the program
// knows, 10.9.5, and the interface shows its current look.
std::optional<int> standInSystemVersion(const std::string& selector);

} // namespace platform
