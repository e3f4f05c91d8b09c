/*
 * Runs example texts through ParseDateText to pin down which forms it reads as a date or time and
 * which it refuses.
 */
#include <gtest/gtest.h>

#include "data/DateText.h"
#include "support/TestEnvironment.h"

namespace {

TEST(DateText, AcceptedForms) {
    // The fake clock stands in December 2025.
    const struct {
        const char* text;
        // Year, month, day, hour, minute, second. Dots put the day first, slashes the month, so
        // 5.3.2024 and 3/5/2024 are both 5 March; a time alone falls on 1899-12-30.
        DateTimeValue v;
    } cases[] = {
        {"5.3.2024", {2024, 3, 5, 0, 0, 0}},
        {"05.03.24", {2024, 3, 5, 0, 0, 0}},
        {"1.1.99", {1999, 1, 1, 0, 0, 0}},
        {"3/5/2024", {2024, 3, 5, 0, 0, 0}},
        {"2024-03-05", {2024, 3, 5, 0, 0, 0}},
        {" 29.2.2024 13:45 ", {2024, 2, 29, 13, 45, 0}},
        {"2024-03-05 8:05:09", {2024, 3, 5, 8, 5, 9}},
        {"3/5/2024 23:59", {2024, 3, 5, 23, 59, 0}},
        {"12:30", {1899, 12, 30, 12, 30, 0}},
        {"0:00:01", {1899, 12, 30, 0, 0, 1}},
        {"12.05", {2025, 5, 12, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto v = ParseDateText(c.text);
        // Must end the test on an empty result, because the next line dereferences it.
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.v) << c.text;
    }
}

TEST(DateText, RejectedTexts) {
    // 2023 is no leap year, so 29.2.2023 fails; 3/5 fails although the dotted 12.05 may omit its
    // year.
    for (const char* text : {"", "0", "abc", "29.2.2023", "31.4.2024", "1.13.2024", "24:00", "12:60", "1.1.2024 25:00",
                             "2024/03/05", "5-3-2024", "1.1.202", "**.05", "12.**", "1.1.2024 x", "12", "3/5"}) {
        EXPECT_FALSE(ParseDateText(text).has_value()) << text;
    }
}

}  // namespace
