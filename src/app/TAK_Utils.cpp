#include "app/TAK_Utils.h"

#include "plist/plistText.h"

#include <QStringList>

namespace TAK_Utils {

QString HTMLEntitiesDecode(const QString& text)
{
    return QString::fromStdString(plistText::decodeEntities(text.toStdString()));
}

int32_t getWindowMarginTop(const platform::Window*)
{
    return 22;
}

QString getMacOSXVersion(bool major, bool minor, bool fix, const platform::SystemVersionSource& source)
{
    QString version;
    const std::optional<int> first = source("sys1");
    if (!first || !major)
        return version;
    version = QString::number(*first);
    const std::optional<int> second = source("sys2");
    if (!second || !minor)
        return version;
    version += QLatin1Char('.') + QString::number(*second);
    const std::optional<int> third = source("sys3");
    if (third && fix)
        version += QLatin1Char('.') + QString::number(*third);
    return version;
}

bool isSystemVersionLaterThan(const QString& versionText, int major, int minor)
{
    const QStringList parts = versionText.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    bool majorOk = false, minorOk = false;
    const int versionMajor = parts[0].toInt(&majorOk);
    const int versionMinor = parts[1].toInt(&minorOk);
    if (!majorOk || !minorOk)
        return false;
    return versionMajor > major || (versionMajor == major && versionMinor > minor);
}

} // namespace TAK_Utils
