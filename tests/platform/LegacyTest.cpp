/*
 * Holds the numeric conversions of platform/Legacy.h to tables of inputs and expected results:
 * rounding, numbers to and from text, narrowing to smaller types and integer division. The
 * narrowing cases build on the rounding ones, since a value is rounded first and its range judged
 * afterwards. A narrowing that does not fit must raise a ProgramError, not wrap or clamp.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Legacy.h"
#include "platform/ProgramError.h"

TEST(Legacy, RoundsHalvesToEven) {
    const struct { double in, out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7, 7}};
    // A -0.5 rounded to -0.0 passes too, as it compares equal to 0.
    for (auto c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Legacy, NumberToTextUsesSevenSignificantDigits) {
    // Plain notation ends at seven digits: 1234567 stays, 12345678 is rounded to 1.234568E+07. At
    // the small end 0.0001 is still plain, 1e-05 is not.
    const struct { double in; const char* out; } cases[] = {
        {1e-05, "1E-05"},       {123456789, "1.234568E+08"}, {-2.5, "-2.5"},  {100, "100"},
        {0.5, "0.5"},           {0, "0"},                     {1234567, "1234567"}, {12345678, "1.234568E+07"},
        {0.0001, "0.0001"},     {3.14159265, "3.141593"},     {-0.1, "-0.1"}, {1e20, "1E+20"}};
    for (auto c : cases) EXPECT_EQ(NumberToText(c.in), c.out) << c.in;
}

TEST(Legacy, HexTexts) {
    EXPECT_EQ(HexText16(255), "FF");
    EXPECT_EQ(HexText16(-1), "FFFF");
    EXPECT_EQ(HexText16(0), "0");
    EXPECT_EQ(HexText32(-1), "FFFFFFFF");
    EXPECT_EQ(HexText32(0x12345), "12345");
}

TEST(Legacy, LeadingNumberParse) {
    // A blank inside the number is skipped, a comma ends it, and an exponent mark without digits
    // is dropped. &HFFFF is taken as a signed 16-bit value, hence -1.
    const struct { const char* in; double out; } cases[] = {
        {" 12abc", 12}, {"abc", 0}, {"", 0}, {"-3.5x", -3.5}, {"1 2", 12}, {"1e3", 1000},
        {"2E", 2},      {"&HFF", 255}, {"&HFFFF", -1}, {".5", 0.5}, {"+7", 7}, {"1,5", 1}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.in), c.out) << c.in;
}

TEST(Legacy, CheckedConversionsFailWithOverflow) {
    EXPECT_EQ(ToInteger(32767.4), 32767);
    EXPECT_EQ(ToInteger(-32768), -32768);
    EXPECT_EQ(ToInteger(2.5), 2);
    EXPECT_EQ(ToLong(2147483647.0), 2147483647);
    EXPECT_EQ(ToByte(255.4), 255);
    EXPECT_EQ(ToInteger(32767.0), 32767);
    EXPECT_EQ(ToInteger(-0.0), 0);
    EXPECT_EQ(ToInteger(-32768.5), -32768);   // to the even neighbour, inside
    EXPECT_EQ(ToLong(-2147483648.0), INT32_MIN);
    EXPECT_EQ(ToLong(-2.5), -2);
    // 32767.5 is a tie that goes to the even 32768 and so fails, though 32767.4 above fits.
    const double overflowing[] = {32767.5, -32768.6, 1e10, 32768.0, -32769.0, std::nan("")};
    for (double v : overflowing) {
        try {
            ToInteger(v);
            ADD_FAILURE() << v;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), err::Overflow);
            EXPECT_EQ(e.Description(), "Overflow");
        }
    }
    EXPECT_THROW(ToLong(2147483648.0), ProgramError);
    EXPECT_THROW(ToLong(-2147483649.0), ProgramError);
    EXPECT_THROW(ToLong(std::nan("")), ProgramError);
    EXPECT_THROW(ToSingle(1e39), ProgramError);
    EXPECT_THROW(ToByte(-1), ProgramError);
    EXPECT_THROW(ToByte(256), ProgramError);
}

TEST(Legacy, IntegerDivisionTruncatesTowardZero) {
    // The remainder takes the sign of the dividend, so a = q * b + r holds: -7 = -3 * 2 - 1.
    const struct { int32_t a, b, q, r; } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {0, 5, 0, 0}};
    for (auto c : cases) {
        EXPECT_EQ(IntDiv(c.a, c.b), c.q);
        EXPECT_EQ(IntMod(c.a, c.b), c.r);
    }
    EXPECT_THROW(IntDiv(1, 0), ProgramError);
}

TEST(Legacy, NumericTexts) {
    EXPECT_TRUE(IsNumberText(" 1.5 "));
    EXPECT_TRUE(IsNumberText("-2E+3"));
    EXPECT_FALSE(IsNumberText("1.5a"));
    EXPECT_FALSE(IsNumberText(""));
    EXPECT_FALSE(IsNumberText("."));
    EXPECT_TRUE(IsNumeric(Variant{int16_t{3}}));
    EXPECT_FALSE(IsNumeric(Variant{}));
    EXPECT_EQ(VariantToText(Variant{1.5f}), "1.5");
}
