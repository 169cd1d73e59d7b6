/*
 * Each function forwards to the property-list or platform code and returns its result unchanged,
 * apart from string conversion.
 */
#include "app/TAK_Utils.h"

#include "platform/windows/Screens.h"
#include "plist/plistText.h"

namespace TAK_Utils {

QString HTMLEntitiesDecode(const QString& text)
{
    // The decoder works on std::string, so the text passes through UTF-8 both ways.
    return QString::fromStdString(plistText::decodeEntities(text.toStdString()));
}

// The window is ignored, so null works too.
int32_t getWindowMarginTop(const platform::Window*)
{
    return platform::windowMarginTop();
}

QString getMacOSXVersion(bool major, bool minor, bool fix, const platform::SystemVersionSource& source)
{
    return platform::systemVersionText(major, minor, fix, source);
}

bool isSystemVersionLaterThan(const QString& versionText, int major, int minor)
{
    return platform::isSystemVersionLaterThan(versionText, major, minor);
}

} // namespace TAK_Utils
