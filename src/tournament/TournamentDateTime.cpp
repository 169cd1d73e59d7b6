#include "tournament/TournamentDateTime.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

int offsetSeconds(double hours)
{
    if (!std::isfinite(hours))
        return 0;
    // Real zones lie within a day of UTC; anything beyond is not an offset.
    const double clamped = std::clamp(hours, -24.0, 24.0);
    return static_cast<int>(std::lround(clamped * 3600.0));
}

} // namespace

std::optional<TournamentDateTime> TournamentDateTime::fromFields(int year, int month, int day, int hour,
    int minute, int second, double offsetHours)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime dateTime(date, time, Qt::OffsetFromUTC, offsetSeconds(offsetHours));
    if (!dateTime.isValid())
        return std::nullopt;
    return TournamentDateTime(dateTime);
}

std::optional<TournamentDateTime> TournamentDateTime::fromSQLDateTime(const QString& text, double offsetHours)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: (\\d{2}):(\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const auto field = [&](int n) { return match.captured(n).isEmpty() ? 0 : match.captured(n).toInt(); };
    return fromFields(field(1), field(2), field(3), field(4), field(5), field(6), offsetHours);
}

TournamentDateTime TournamentDateTime::fromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return {};
    return TournamentDateTime(dateTime.toOffsetFromUtc(dateTime.offsetFromUtc()));
}

TournamentDateTime TournamentDateTime::atOffset(double offsetHours) const
{
    if (!isValid())
        return {};
    return TournamentDateTime(m_dateTime.toOffsetFromUtc(offsetSeconds(offsetHours)));
}

TournamentDateTime TournamentDateTime::inZone(const QTimeZone& zone) const
{
    if (!isValid() || !zone.isValid())
        return {};
    return fromQDateTime(m_dateTime.toTimeZone(zone));
}

TournamentDateTime TournamentDateTime::inLocalZone() const
{
    if (!isValid())
        return {};
    return fromQDateTime(m_dateTime.toLocalTime());
}

double TournamentDateTime::gmtOffset() const
{
    return isValid() ? m_dateTime.offsetFromUtc() / 3600.0 : 0.0;
}

QString TournamentDateTime::SQLDateTime() const
{
    return isValid() ? m_dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString TournamentDateTime::SQLDate() const
{
    return isValid() ? m_dateTime.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TournamentDateTime::shortDate(const QLocale& locale) const
{
    return isValid() ? locale.toString(m_dateTime.date(), QLocale::ShortFormat) : QString();
}

bool TournamentDateTime::operator==(const TournamentDateTime& other) const
{
    if (isValid() != other.isValid())
        return false;
    if (!isValid())
        return true;
    return m_dateTime.toMSecsSinceEpoch() == other.m_dateTime.toMSecsSinceEpoch()
        && m_dateTime.offsetFromUtc() == other.m_dateTime.offsetFromUtc();
}

QString kickOffTimeText(const QLocale& locale, const QTime& time)
{
    // The format, not the language, tells: the system locale takes its time
    // format from the time category (LC_TIME), which may be the C locale
    // under another language. Quoted text in a format is literal. Besides
    // the hours, minutes and the am/pm mark the formatter writes only
    // seconds (s), milliseconds (z) and the time zone (t), none of which a
    // kick-off shows; any other letter it would show as it stands (Taiwan's
    // "Bh:mm" starts with a day period, which would read "B20:00").
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    static const QRegularExpression notHoursAndMinutes(QStringLiteral("(?![aAhHmpP])[A-Za-z]"));
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    if (QString(format).remove(quoted).contains(notHoursAndMinutes))
        return time.toString(QStringLiteral("HH:mm"));
    return locale.toString(time, QLocale::ShortFormat);
}
