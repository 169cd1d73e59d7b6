/*
 * Reads and writes a calendar date as SQL text and takes the current local time from the system
 * clock. Reading moves one position through the text, field by field, and checks the ranges only
 * once the whole text is used up. Writing pads the fields with zeros and leaves the UTC offset
 * out, so an offset does not survive a round trip.
 */
#include "plist/plistDate.h"

#include "plist/plistText.h"

#include <ctime>
#include <string_view>

namespace {

void appendPadded(std::string& out, int value, int width)
{
    // Widened before the sign is changed, as the smallest int has no positive counterpart. Zeros
    // follow the sign: -5 at width 4 gives "-0005".
    std::string digits = plistText::decimal(value < 0 ? -static_cast<long long>(value) : value);
    if (value < 0)
        out.push_back('-');
    for (int i = static_cast<int>(digits.size()); i < width; ++i)
        out.push_back('0');
    out += digits;
}

// Reads 1 to `maxDigits` digits at `pos`.
bool readNumber(std::string_view text, std::size_t& pos, int maxDigits, int& out)
{
    int digits = 0;
    int value = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0)
        return false;
    out = value;
    return true;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, or the table is read out of bounds.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

plistDate plistDate::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    plistDate d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    // The system may report second 60 for a leap second, which fromSQLDateTime would refuse.
    d.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    d.gmtOffset = static_cast<double>(local.tm_gmtoff) / 3600.0;
    return d;
}

bool plistDate::fromSQLDateTime(const std::string& text, plistDate& out)
{
    std::string_view s(text);
    std::size_t pos = 0;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    plistDate d;
    if (!readNumber(s, pos, 4, d.year) || pos >= s.size() || s[pos++] != '-')
        return false;
    if (!readNumber(s, pos, 2, d.month) || pos >= s.size() || s[pos++] != '-')
        return false;
    if (!readNumber(s, pos, 2, d.day))
        return false;
    d.hour = d.minute = d.second = 0;
    std::size_t afterDate = pos;
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    // A time counts only after at least one space; without it the text left over fails the end
    // check below. Seconds may be missing: "2014-06-12 17:00" gives second 0.
    if (pos < s.size() && pos > afterDate) {
        if (!readNumber(s, pos, 2, d.hour) || pos >= s.size() || s[pos++] != ':')
            return false;
        if (!readNumber(s, pos, 2, d.minute))
            return false;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!readNumber(s, pos, 2, d.second))
                return false;
            if (pos < s.size() && s[pos] == '.') {
                // Fractions of a second are read over and dropped.
                ++pos;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
                    ++pos;
            }
        }
    }
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    if (pos != s.size())
        return false;
    // The month is tested before daysInMonth uses it as an index, so the order of these conditions
    // matters.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return false;
    if (d.hour > 23 || d.minute > 59 || d.second > 59)
        return false;
    // Written only on success; a refused text leaves the caller's date as it was.
    out = d;
    return true;
}

std::string plistDate::SQLDateTime() const
{
    std::string text;
    text.reserve(19);
    appendPadded(text, year, 4);
    text.push_back('-');
    appendPadded(text, month, 2);
    text.push_back('-');
    appendPadded(text, day, 2);
    text.push_back(' ');
    appendPadded(text, hour, 2);
    text.push_back(':');
    appendPadded(text, minute, 2);
    text.push_back(':');
    appendPadded(text, second, 2);
    return text;
}
