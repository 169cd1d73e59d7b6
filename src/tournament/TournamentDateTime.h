#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// An instant together with the UTC offset at which its calendar fields are
// read: a kick-off stored in UTC, then seen in the tournament's time or in
// the user's local time. The instant never changes; asking for another offset
// gives the same instant with other fields.
class TournamentDateTime {
public:
    // An invalid value; every field reads 0 and every text is empty.
    TournamentDateTime() = default;

    // The calendar fields as seen at `offsetHours` east of UTC; nothing when
    // the fields name no valid date and time.
    static std::optional<TournamentDateTime> fromFields(int year, int month, int day, int hour, int minute,
        int second, double offsetHours);
    // Reads SQL date-time text, "YYYY-MM-DD HH:MM:SS" (or the date alone), as
    // seen at `offsetHours`; nothing for any other text.
    static std::optional<TournamentDateTime> fromSQLDateTime(const QString& text, double offsetHours);
    // The same instant as `dateTime`, at the offset `dateTime` has there.
    static TournamentDateTime fromQDateTime(const QDateTime& dateTime);

    bool isValid() const { return m_dateTime.isValid(); }

    // The same instant at a fixed offset in hours east of UTC (fractions of
    // an hour allowed: 9.5 is UTC+9:30).
    TournamentDateTime atOffset(double offsetHours) const;
    // The same instant at the offset that the zone has at that instant, so
    // a summer date reads in summer time even when asked in winter.
    TournamentDateTime inZone(const QTimeZone& zone) const;
    // The same instant in the system's local zone, at that instant's offset.
    TournamentDateTime inLocalZone() const;

    // Offset from UTC, in hours.
    double gmtOffset() const;
    int year() const { return m_dateTime.date().year(); }
    int month() const { return m_dateTime.date().month(); }
    int day() const { return m_dateTime.date().day(); }
    int hour() const { return m_dateTime.time().hour(); }
    int minute() const { return m_dateTime.time().minute(); }
    int second() const { return m_dateTime.time().second(); }
    QDate date() const { return m_dateTime.date(); }
    QTime time() const { return m_dateTime.time(); }

    // "YYYY-MM-DD HH:MM:SS" of the fields at this offset (24-hour clock).
    QString SQLDateTime() const;
    // "YYYY-MM-DD".
    QString SQLDate() const;
    // The locale's short date format of the date at this offset.
    QString shortDate(const QLocale& locale = QLocale()) const;

    qint64 secondsSinceEpoch() const { return m_dateTime.toSecsSinceEpoch(); }
    const QDateTime& toQDateTime() const { return m_dateTime; }

    // Same instant and same offset.
    bool operator==(const TournamentDateTime& other) const;

private:
    explicit TournamentDateTime(const QDateTime& dateTime)
        : m_dateTime(dateTime)
    {
    }

    // Always at a fixed offset from UTC (or invalid).
    QDateTime m_dateTime;
};

// A kick-off time in the locale's short time format. The C locale's short
// format carries seconds, which a kick-off never has: wherever the format
// has seconds (the C locale, also as the time category under another
// language), or a letter the formatter cannot write (Taiwan's day period),
// it is hours and minutes.
QString kickOffTimeText(const QLocale& locale, const QTime& time);
