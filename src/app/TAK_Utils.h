#pragma once

#include "platform/SystemVersion.h"
#include "plist/TAK_Utils_HTML.h"

#include <QString>

#include <cstdint>

namespace platform {
class Window;
}

// Small stateless helpers shared by unrelated parts of the program.
namespace TAK_Utils {

// The five XML entities decoded in the order &amp; &apos; &quot; &lt; &gt;.
QString HTMLEntitiesDecode(const QString& text);

// The height kept free above a window's content: 22 for every window.
int32_t getWindowMarginTop(const platform::Window* window = nullptr);

// The system version as "major[.minor[.fix]]": a number is appended only
// when asked for and after the one before it.
QString getMacOSXVersion(bool major, bool minor, bool fix,
                         const platform::SystemVersionSource& source = platform::querySystemVersion);

} // namespace TAK_Utils
