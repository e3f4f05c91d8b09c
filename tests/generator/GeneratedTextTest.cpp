/*
 * Compares the octal and hexadecimal writers with std::snprintf and checks the line ends. Each
 * output string starts with a letter that must still stand in front afterwards, since the writers
 * append.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "generator/GeneratedText.h"

// Octal and hexadecimal digits as printf writes them, appended behind what is there.
TEST(GeneratedText, NumbersAsPrintfWritesThem) {
    // Width 9 exceeds the eight digits of 0xFFFFFFFF, so even that value gets a leading zero.
    for (const uint32_t value : {0u, 1u, 7u, 8u, 15u, 16u, 255u, 256u, 4095u, 4096u, 0xABCDu, 0x7FFFFFFFu, 0xFFFFFFFFu})
        for (const int width : {0, 1, 2, 4, 9}) {
            SCOPED_TRACE(std::to_string(value) + " " + std::to_string(width));
            char expected[32];
            std::string out = "x";
            AppendOctal(out, value);
            std::snprintf(expected, sizeof expected, "x%o", value);
            EXPECT_EQ(out, expected);
            out = "x";
            AppendHex(out, value, width);
            std::snprintf(expected, sizeof expected, "x%0*X", width, value);
            EXPECT_EQ(out, expected);
        }
    std::string out = "a";
    Line(out, "b");
    Line(out, "");
    EXPECT_EQ(out, "ab\r\n\r\n");
}
