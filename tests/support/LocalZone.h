#pragma once

// Sets the process's local time zone (the TZ variable) for the length of a
// test and restores the previous one when it goes. Zones without their tzdata
// file fall back to the equivalent POSIX rule.

#include <QByteArray>
#include <QDateTime>

#include <filesystem>
#include <map>
#include <time.h>

namespace testsupport {

class LocalZone {
public:
    explicit LocalZone(const QByteArray& zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", available(zone));
        ::tzset();
    }
    ~LocalZone()
    {
        qputenv("TZ", m_previous);
        ::tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

    // The offset from UTC of the local zone now, in hours.
    static double currentOffsetHours() { return QDateTime::currentDateTime().offsetFromUtc() / 3600.0; }

private:
    static QByteArray available(const QByteArray& zone)
    {
        namespace fs = std::filesystem;
        if (zone == "UTC" || fs::exists(fs::path("/usr/share/zoneinfo") / zone.toStdString()))
            return zone;
        static const std::map<QByteArray, QByteArray> posix {
            {"Pacific/Honolulu", "HST10"},
            {"Australia/Darwin", "ACST-9:30"},
        };
        const auto found = posix.find(zone);
        return found != posix.end() ? found->second : zone;
    }

    QByteArray m_previous;
};

} // namespace testsupport
