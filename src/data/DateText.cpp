/*
 * Turns text into a date, a time, or a date followed by a time. The entry function trims the text
 * and looks for a blank: without one, a colon decides between time and date; with one, the part
 * before it must be a date and the rest a time. Both parsers split with the same digit-only helper
 * and fill one shared value, which reaches the caller only if the checks passed.
 */
#include "data/DateText.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/Legacy.h"
#include "platform/Platform.h"

namespace {

// Splits at the separator into runs of digits; nullopt when any part is not 1 to
// maxDigits digits.
std::optional<std::vector<std::string>> Parts(const std::string& s, char sep) {
    // Starting with one empty part makes an empty text, or a leading, trailing or doubled
    // separator, leave an empty part that is refused below.
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == sep) parts.emplace_back();
        else if (c >= '0' && c <= '9') parts.back() += c;
        else return std::nullopt;
    }
    // The four-digit limit also keeps the later std::stoi calls within int range.
    for (const auto& p : parts)
        if (p.empty() || p.size() > 4) return std::nullopt;
    return parts;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

int CurrentYear() {
    const std::time_t t = std::chrono::system_clock::to_time_t(TheClock().Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

bool ParseTime(const std::string& s, DateTimeValue& v) {
    const auto p = Parts(s, ':');
    if (!p || p->size() < 2 || p->size() > 3) return false;
    for (const auto& x : *p)
        if (x.size() > 2) return false;
    // The fields are written before their ranges are checked, so they mean nothing when this
    // returns false.
    v.hour = std::stoi((*p)[0]);
    v.minute = std::stoi((*p)[1]);
    v.second = p->size() == 3 ? std::stoi((*p)[2]) : 0;
    return v.hour <= 23 && v.minute <= 59 && v.second <= 59;
}

bool ParseDate(const std::string& s, DateTimeValue& v) {
    std::optional<std::vector<std::string>> p;
    int d, m, y;
    // The separator picks the format: 3/4/2024 fails here on the slash and is read below as March
    // 4.
    if ((p = Parts(s, '.'))) {
        const auto& q = *p;
        if (q.size() < 2 || q.size() > 3 || q[0].size() > 2 || q[1].size() > 2) return false;
        d = std::stoi(q[0]);
        m = std::stoi(q[1]);
        if (q.size() == 2) {
            y = CurrentYear();
        } else if (q[2].size() == 4) {
            y = std::stoi(q[2]);
        } else if (q[2].size() == 2) {
            y = std::stoi(q[2]);
            // 29 becomes 2029, 30 becomes 1930.
            y += y < 30 ? 2000 : 1900;
        } else {
            return false;
        }
    } else if ((p = Parts(s, '/'))) {
        const auto& q = *p;
        if (q.size() != 3 || q[0].size() > 2 || q[1].size() > 2 || q[2].size() != 4) return false;
        m = std::stoi(q[0]);
        d = std::stoi(q[1]);
        y = std::stoi(q[2]);
    } else if ((p = Parts(s, '-'))) {
        const auto& q = *p;
        if (q.size() != 3 || q[0].size() != 4 || q[1].size() > 2 || q[2].size() > 2) return false;
        y = std::stoi(q[0]);
        m = std::stoi(q[1]);
        d = std::stoi(q[2]);
    } else {
        return false;
    }
    // The month is tested before DaysIn uses it as an array index, so the order matters.
    if (y < 100 || m < 1 || m > 12 || d < 1 || d > DaysIn(y, m)) return false;
    v.year = y;
    v.month = m;
    v.day = d;
    return true;
}

}  // namespace

std::optional<DateTimeValue> ParseDateText(const std::string& text) {
    const std::string s = TrimText(text);
    if (s.empty()) return std::nullopt;
    DateTimeValue v;
    const size_t blank = s.find_first_of(" \t");
    if (blank == std::string::npos) {
        if (s.find(':') != std::string::npos) {
            if (!ParseTime(s, v)) return std::nullopt;
        } else if (!ParseDate(s, v)) {
            return std::nullopt;
        }
        return v;
    }
    const std::string datePart = s.substr(0, blank);
    const std::string timePart = TrimText(s.substr(blank));
    if (!ParseDate(datePart, v) || !ParseTime(timePart, v)) return std::nullopt;
    return v;
}
