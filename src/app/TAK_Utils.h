#pragma once

#include "platform/system/SystemVersion.h"

#include <QString>

#include <cstdint>

namespace platform {
class Window;
}

// Small stateless helpers shared by unrelated parts of the program. The
// window margin and the system version live in the platform layer
// (platform/windows/Screens.h, platform/system/SystemVersion.h), where the toolkit and the
// main window use them; these are their names for the rest.
namespace TAK_Utils {

// The five XML entities decoded in the order &amp; &apos; &quot; &lt; &gt;,
// as the property-list store decodes every text it returns.
QString HTMLEntitiesDecode(const QString& text);

// The height kept free above a window's content: 22 for every window.
int32_t getWindowMarginTop(const platform::Window* window = nullptr);

// The system version as "major[.minor[.fix]]": a number is appended only
// when asked for and after the one before it.
QString getMacOSXVersion(bool major, bool minor, bool fix,
                         const platform::SystemVersionSource& source = platform::standInSystemVersion);

// Whether a version text ("10.9", "10.10", "10.6.8") is later than
// major.minor. The numbers compare as whole numbers, so 10.10 is later than
// 10.9; a text without a readable major and minor number is not later.
bool isSystemVersionLaterThan(const QString& versionText, int major, int minor);

} // namespace TAK_Utils
