/*
 * Builds a dotted version text from numbers that a source answers one selector at a time, and
 * compares such texts number by number.
 */
#include "platform/system/SystemVersion.h"

#include <QStringList>

namespace platform {

std::optional<int> standInSystemVersion(const std::string& selector)
{
    if (selector == "sys1")
        return 10;
    if (selector == "sys2")
        return 9;
    if (selector == "sys3")
        return 5;
    return std::nullopt;
}

QString systemVersionText(bool major, bool minor, bool fix, const SystemVersionSource& source)
{
    QString version;
    const std::optional<int> first = source("sys1");
    // A failed query or an unset flag ends the text here, so with minor false the fix number is
    // left out even when fix is true.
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
    // "10.10" against 10.9 is later because 10 > 9, while "10.9.5" is not, since parts after the
    // second are ignored.
    return versionMajor > major || (versionMajor == major && versionMinor > minor);
}

} // namespace platform
