#include "app/TAK_Utils.h"

namespace TAK_Utils {

QString HTMLEntitiesDecode(const QString& text)
{
    return QString::fromStdString(HTMLEntitiesDecode(text.toStdString()));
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

} // namespace TAK_Utils
