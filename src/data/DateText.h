#pragma once
// Date and time texts, read the same way on every machine whatever its locale.
#include <optional>
#include <string>

struct DateTimeValue {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const DateTimeValue&) const = default;
};

// Accepted forms (blanks around the text allowed):
//   d.m.yyyy   d.m.yy   m/d/yyyy   yyyy-mm-dd   each optionally followed by
//   blanks and h:mm or h:mm:ss;
//   h:mm or h:mm:ss alone (the date is then 30.12.1899);
//   d.m alone (the year of TheClock().Now()).
// Two-digit years 00..29 are 2000..2029, 30..99 are 1930..1999. Anything else, or a
// day, month, hour, minute or second out of range, is not a date: nullopt.
std::optional<DateTimeValue> ParseDateText(const std::string& text);
