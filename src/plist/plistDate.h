#pragma once

#include <string>

// A calendar date and time of day as seen at a fixed UTC offset (in hours).
// The property-list store reads and writes it as SQL date-time text,
// "YYYY-MM-DD HH:MM:SS", of its own fields.
struct plistDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    double gmtOffset = 0.0; // hours east of UTC

    // The current local date and time at the local offset.
    static plistDate now();
    // Reads "YYYY-MM-DD HH:MM:SS" (or just the date); false when the text is no date.
    static bool fromSQLDateTime(const std::string& text, plistDate& out);

    std::string SQLDateTime() const;
    bool operator==(const plistDate&) const = default;
};
