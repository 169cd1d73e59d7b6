#pragma once

#include <QString>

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

// The system version as "major[.minor[.fix]]": a number is appended only
// when asked for and after the one before it.
QString systemVersionText(bool major, bool minor, bool fix, const SystemVersionSource& source = standInSystemVersion);

// Whether a version text ("10.9", "10.10", "10.6.8") is later than
// major.minor. The numbers compare as whole numbers, so 10.10 is later than
// 10.9; a text without a readable major and minor number is not later.
bool isSystemVersionLaterThan(const QString& versionText, int major, int minor);

} // namespace platform
