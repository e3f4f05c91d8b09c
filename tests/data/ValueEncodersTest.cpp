/*
 * Checks the encoders that turn a stored value into bytes or text: four-byte big-endian forms,
 * initializer texts, cycle bytes, identifiers and hexadecimal texts. Most tests run a table of
 * values against expected results, and byte strings are compared through HexDump so that a
 * mismatch prints readably. The cycle tests call FillCycleMinutes before the first lookup. Two
 * encoders take the cycle code by reference and correct it, so the tests hand them a variable and
 * look at it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "generator/GeneratorTestSupport.h"
#include "data/ValueEncoders.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/RunState.h"

// A code outside 0 to 18 is pulled to the nearer end and written back to the caller: -3 becomes 0
// with 0 minutes, 25 becomes 18 with 10080. Codes 17 and 18 both give 10080 minutes, so the
// minutes alone don't tell which code was used.
TEST(ValueEncoders, SavingCycleMinutesClampTheCallersCode) {
    FillCycleMinutes();
    const struct { int16_t code; int minutes; int16_t corrected; } cases[] = {
        {0, 0, 0},      {1, 1, 1},      {5, 5, 5},       {6, 10, 6},       {7, 15, 7},     {8, 20, 8},
        {9, 30, 9},     {10, 60, 10},   {11, 120, 11},   {12, 240, 12},    {13, 360, 13},  {14, 480, 14},
        {15, 720, 15},  {16, 1440, 16}, {17, 10080, 17}, {18, 10080, 18},  {-3, 0, 0},     {25, 10080, 18},
    };
    for (const auto& c : cases) {
        // The lookup needs a variable it can change, and the row is const; a new copy for each row
        // also keeps one correction from reaching the next.
        int16_t code = c.code;
        EXPECT_EQ(GetSavingCycleMinutes(code), c.minutes) << c.code;
        EXPECT_EQ(code, c.corrected) << c.code;
    }
}

TEST(ValueEncoders, FourBytesHighByteFirst) {
    // An int16_t is widened with its sign, so -2 fills the upper bytes with FF. A double is
    // narrowed to a single first: 1.0 gives 3F 80 00 00, four bytes and not eight. A text gives
    // zeros even when it reads as a number.
    const struct { Variant value; std::string bytes; } cases[] = {
        {int32_t{0}, Bytes({0, 0, 0, 0})},
        {0.0f, Bytes({0, 0, 0, 0})},
        {int32_t{-1}, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {int32_t{300}, Bytes({0, 0, 0x01, 0x2C})},
        {int16_t{-2}, Bytes({0xFF, 0xFF, 0xFF, 0xFE})},
        {100.0f, Bytes({0x42, 0xC8, 0, 0})},
        {1.0, Bytes({0x3F, 0x80, 0, 0})},
        {std::string("5"), Bytes({0, 0, 0, 0})},   // not a long or single
        {Variant{}, Bytes({0, 0, 0, 0})},
    };
    for (const auto& c : cases) EXPECT_EQ(HexDump(VariantTo4Bytes(c.value)), HexDump(c.bytes)) << VariantToText(c.value);

    // Same byte order as above, but the two functions part on a text: VariantTo4Bytes answers with
    // four zero bytes, VariantToBEString throws a ProgramError.
    EXPECT_EQ(HexDump(VariantToBEString(int32_t{0})), "00 00 00 00");
    EXPECT_EQ(HexDump(VariantToBEString(-2.5f)), "C0 20 00 00");
    EXPECT_EQ(HexDump(VariantToBEString(int32_t{0x12345678})), "12 34 56 78");
    EXPECT_THROW(VariantToBEString(std::string("1")), ProgramError);
}

// The digits are the bits of the single, not its value: 42C80000 is 100. Both letter cases are
// read and fewer than eight digits are enough, as "0" shows. An empty text, a ninth digit or a
// character that is no hexadecimal digit throws.
TEST(ValueEncoders, HexToSingleReadsTheBitPattern) {
    EXPECT_EQ(HexToSingle("3F800000"), 1.0f);
    EXPECT_EQ(HexToSingle("c0200000"), -2.5f);
    EXPECT_EQ(HexToSingle("0"), 0.0f);
    EXPECT_EQ(HexToSingle("42C80000"), 100.0f);
    for (const char* bad : {"", "xyz", "123456789", "3F8G0000"}) EXPECT_THROW(HexToSingle(bad), ProgramError) << bad;
}

TEST(ValueEncoders, FloatInitializerTexts) {
    // Type 8 splits the single's bits into sign, upper seven exponent bits, lowest exponent bit,
    // upper seven mantissa bits and lower sixteen. 0.1f is 3DCCCCCD: sign 0, then 0x3D; the next
    // byte CC splits into 1 and 0x4C; CCCD remains. The other types list the four bytes without a
    // leading zero, so 300 ends in 0x1 , 0x2C. Texts are compared to the blank, including the
    // double one in the form for zero, which a text value gets as well.
    const struct { Variant value; int16_t type; const char* text; } cases[] = {
        {int32_t{0}, 8, "{ 0 , 0x0 , 0 ,  0x0 , 0x0000 }"},
        {0.0f, 6, "{ 0x0 , 0x0 , 0x0 , 0x0 }"},
        {std::string("abc"), 8, "{ 0 , 0x0 , 0 ,  0x0 , 0x0000 }"},
        {int32_t{300}, 6, "{ 0x0 , 0x0 , 0x1 , 0x2C }"},
        {int32_t{-1}, 2, "{ 0xFF , 0xFF , 0xFF , 0xFF }"},
        {1.0f, 8, "{ 0 , 0x3F , 1 , 0x0 , 0x0000 }"},
        {-2.5f, 8, "{ 1 , 0x40 , 0 , 0x20 , 0x0000 }"},
        {0.1f, 8, "{ 0 , 0x3D , 1 , 0x4C , 0xCCCD }"},
        {3.14159f, 8, "{ 0 , 0x40 , 0 , 0x49 , 0x0FD0 }"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFloatInitString(c.value, c.type), c.text) << VariantToText(c.value);
}

// Byte a holds the minutes up to 60, b the elements per hour, and the elements per day go to c or
// d. With code 10 (60 minutes), 24 elements make one day and need neither, 48 make two days and
// put 24 in d, 168 make exactly one week and put 24 in c. From code 11 to 16 an element spans more
// than an hour, so b is 0 and d is filled even for a single day. Code 1 yields its minute alone,
// whatever the count.
TEST(ValueEncoders, CycleBytesForEverySavingCycle) {
    FillCycleMinutes();
    // code, element count, bytes e d c b a
    const struct { int16_t code; int32_t n; std::string bytes; } cases[] = {
        {0, 100, Bytes({0, 0, 0, 0, 0})},
        {1, 7, Bytes({0, 0, 0, 0, 1})},
        {1, 5000, Bytes({0, 0, 0, 0, 1})},
        {2, 720, Bytes({0, 0, 0, 30, 2})},       // exactly one day
        {3, 100, Bytes({0, 0, 0, 20, 3})},
        {4, 360, Bytes({0, 0, 0, 15, 4})},
        {5, 288, Bytes({0, 0, 0, 12, 5})},
        {6, 100, Bytes({0, 0, 0, 6, 10})},
        {7, 96, Bytes({0, 0, 0, 4, 15})},
        {8, 504, Bytes({0, 0, 72, 3, 20})},      // exactly one week
        {9, 336, Bytes({0, 0, 48, 2, 30})},
        {10, 168, Bytes({0, 0, 24, 1, 60})},
        {10, 24, Bytes({0, 0, 0, 1, 60})},
        {10, 48, Bytes({0, 24, 0, 1, 60})},      // two days: past the old 16-bit range
        {11, 12, Bytes({0, 12, 0, 0, 60})},
        {11, 864, Bytes({0, 12, 0, 0, 60})},     // e = 0.5 rounds to 0
        {11, 2592, Bytes({2, 12, 0, 0, 60})},    // e = 1.5 rounds to 2
        {12, 100, Bytes({0, 6, 0, 0, 60})},
        {12, 300, Bytes({1, 6, 0, 0, 60})},
        {13, 10, Bytes({0, 4, 0, 0, 60})},
        {14, 10, Bytes({0, 3, 0, 0, 60})},
        {15, 10, Bytes({0, 2, 0, 0, 60})},
        {16, 1, Bytes({0, 1, 0, 0, 60})},
        {16, 6, Bytes({0, 1, 0, 0, 60})},
        {16, 10, Bytes({1, 1, 0, 0, 60})},
        {16, 18, Bytes({2, 1, 0, 0, 60})},
        {16, 24, Bytes({2, 1, 0, 0, 60})},
        {17, 10, Bytes({0, 0, 0, 0, 60})},       // no whole day per element: day count 0
        {18, 52, Bytes({0, 0, 0, 0, 60})},
    };
    // Byte e rounds halves to the even neighbour. The rows of code 16 fit elements / 12: 6 gives
    // 0.5 and so 0, 10 gives 1, 18 gives 1.5 and so 2, 24 gives 2.
    for (const auto& c : cases) {
        int16_t code = c.code;
        EXPECT_EQ(HexDump(GetCycleBytes(code, c.n, "V")), HexDump(c.bytes)) << c.code << " x " << c.n;
    }
    // One check covers all rows above: a row that took the logging path would have set the flag,
    // even if its bytes happened to match.
    EXPECT_FALSE(gErrorsLogged);
}

// A count above 255 does not fit its byte. The whole result is then five zero bytes, not only the
// byte concerned, and the log entry carries the name passed as the third argument.
TEST(ValueEncoders, CycleBytesThatLeaveAByteAreZeroAndLogged) {
    FillCycleMinutes();
    // Set up ahead of the failing calls, because they write the log that is read back below.
    UseTempProgramFolder();
    int16_t code = 5;   // 5 minutes, 10000 elements: 288 elements a day
    EXPECT_EQ(GetCycleBytes(code, 10000, "Hist5"), std::string(5, '\0'));
    // 5040 elements of 2 minutes are 10080 minutes, exactly one week, so the 720 elements per day
    // would belong in c.
    code = 2;           // 2 minutes for a week: c = 720
    EXPECT_EQ(GetCycleBytes(code, 5040, "Hist2"), std::string(5, '\0'));
    EXPECT_TRUE(gErrorsLogged);
    const std::string log = ReadFileBytes(ErrorLogPath());
    EXPECT_NE(log.find("Hist5"), std::string::npos);
    EXPECT_NE(log.find("Hist2"), std::string::npos);

    code = 30;          // corrected like the minutes lookup
    // The name may be left out. Only the corrected code matters here, so the bytes are dropped.
    GetCycleBytes(code, 10);
    EXPECT_EQ(code, 18);
}

// The result has to serve inside an identifier: a minus becomes M, and the decimal sign becomes an
// underscore, for a comma in a text as well. A whole single has no decimal part, so 20.0f gives
// "20".
TEST(ValueEncoders, NumberToIdentifierUsesThePointAsDecimalSign) {
    const struct { Variant value; const char* text; } cases[] = {
        {-1.5f, "M1_5"}, {20.0f, "20"}, {-0.25f, "M0_25"}, {int16_t{-3}, "M3"},
        {0.5, "0_5"},    {int32_t{0}, "0"}, {std::string("1,5"), "1_5"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberToIdentifier(c.value), c.text) << VariantToText(c.value);
}

// The size follows from the variable found by name: 2 for type 1, 4 for type 8, 7 for type 32, and
// the record's own Laenge for type 16. An empty name and one that no variable has both count as 1.
TEST(ValueEncoders, SchedulerTargetSizes) {
    SetVar(0, "Word", 1, 0x2000);
    SetVar(1, "Real", 8, 0x2002);
    SetVar(2, "Txt", 16, 0x2006).Laenge = 12;
    SetVar(3, "When", 32, 0x2012);
    gScheduler[2].Variable = {"Word", "Txt", "", "Unknown"};
    EXPECT_EQ(GetSchedulerVarSize(2, 0), 2);
    EXPECT_EQ(GetSchedulerVarSize(2, 1), 12);
    EXPECT_EQ(GetSchedulerVarSize(2, 2), 1);
    EXPECT_EQ(GetSchedulerVarSize(2, 3), 1);
    gScheduler[0].Variable = {"Real", "When", "", ""};
    EXPECT_EQ(GetSchedulerVarSize(0, 0), 4);
    EXPECT_EQ(GetSchedulerVarSize(0, 1), 7);
}

TEST(ValueEncoders, InitValueBytesForEveryType) {
    // Type 37 without a year takes it from the clock, so "12.05" yields 26 only while the clock
    // stands in 2026.
    SetClockLocal(2026, 3, 5, 10, 0);
    const std::string s = "";
    // Rounding goes to the even neighbour: -1.5 becomes -2 (FE), 2.5 becomes 2 and 3.5 becomes 4.
    // Results narrower than four bytes are filled with zeros on the right. Types 16 and 17 ignore
    // the value and give offset and length, two bytes each: 300 and 16 become 01 2C 00 10.
    const struct { Variant value; int16_t type; int32_t offset, length; std::string bytes; } cases[] = {
        // one byte: negative rounded values wrap, others are truncated
        {int16_t{-1}, 0, 0, 0, Bytes({0xFF, 0, 0, 0})},
        {int16_t{5}, 3, 0, 0, Bytes({0x05, 0, 0, 0})},
        {2.7, 4, 0, 0, Bytes({0x02, 0, 0, 0})},
        {-1.5, 0, 0, 0, Bytes({0xFE, 0, 0, 0})},
        {-0.4, 0, 0, 0, Bytes({0x00, 0, 0, 0})},
        {std::string(""), 0, 0, 0, Bytes({0, 0, 0, 0})},
        {std::string("200"), 4, 0, 0, Bytes({0xC8, 0, 0, 0})},
        // two bytes
        {int16_t{-2}, 1, 0, 0, Bytes({0xFF, 0xFE, 0, 0})},
        {int32_t{300}, 5, 0, 0, Bytes({0x01, 0x2C, 0, 0})},
        {2.5, 10, 0, 0, Bytes({0x00, 0x02, 0, 0})},
        {3.5, 10, 0, 0, Bytes({0x00, 0x04, 0, 0})},
        {int32_t{65535}, 1, 0, 0, Bytes({0xFF, 0xFF, 0, 0})},
        {int32_t{-32768}, 1, 0, 0, Bytes({0x80, 0x00, 0, 0})},
        {Variant{}, 1, 0, 0, Bytes({0, 0, 0, 0})},
        // four bytes
        {int32_t{-1}, 2, 0, 0, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {int32_t{70000}, 6, 0, 0, Bytes({0x00, 0x01, 0x11, 0x70})},
        {2.5, 2, 0, 0, Bytes({0, 0, 0, 0x02})},
        {std::string("0"), 6, 0, 0, Bytes({0, 0, 0, 0})},
        {100.0f, 8, 0, 0, Bytes({0x42, 0xC8, 0, 0})},
        {std::string("1.5"), 8, 0, 0, Bytes({0x3F, 0xC0, 0, 0})},
        {int16_t{0}, 8, 0, 0, Bytes({0, 0, 0, 0})},
        // month, day, hour, minute
        {12.5, 11, 0, 0, Bytes({0x0C, 0, 0, 0})},
        {int16_t{31}, 12, 0, 0, Bytes({0x1F, 0, 0, 0})},
        {int16_t{23}, 13, 0, 0, Bytes({0x17, 0, 0, 0})},
        {int16_t{59}, 14, 0, 0, Bytes({0x3B, 0, 0, 0})},
        // text and password
        {std::string("hello"), 16, 300, 16, Bytes({0x01, 0x2C, 0x00, 0x10})},
        {std::string("pw"), 17, 0, 8, Bytes({0x00, 0x00, 0x00, 0x08})},
        // other codes and enumerations: truncated
        {int16_t{3}, 7, 0, 0, Bytes({0x03, 0, 0, 0})},
        {int16_t{3}, 15, 0, 0, Bytes({0x03, 0, 0, 0})},
        {2.9, 42, 0, 0, Bytes({0x02, 0, 0, 0})},
        // date and time types: [y][md][h][min]
        {std::string("15.03.2024 13:45"), 32, 0, 0, Bytes({24, 3 * 32 + 15, 13, 45})},
        {std::string("1.5.24 8:05:30"), 33, 0, 0, Bytes({24, 5 * 32 + 1, 8, 5})},
        {std::string("5/3/2024"), 35, 0, 0, Bytes({24, 5 * 32 + 3, 0, 0})},
        {std::string("24.12.2099"), 36, 0, 0, Bytes({99 + 128, 4 * 32 + 24, 0, 0})},
        {std::string("2100-08-31"), 32, 0, 0, Bytes({100 + 128, 0 * 32 + 31, 0, 0})},
        {std::string("1.1.1999"), 32, 0, 0, Bytes({0, 33, 0, 0})},
        {std::string("2101-06-01"), 32, 0, 0, Bytes({0, 6 * 32 + 1, 0, 0})},
        {std::string("0"), 32, 0, 0, Bytes({0, 33, 0, 0})},          // 1 January 2000
        {int16_t{0}, 33, 0, 0, Bytes({0, 33, 0, 0})},
        {std::string("no date"), 34, 0, 0, Bytes({0, 33, 0, 0})},
        {std::string("07:15"), 34, 0, 0, Bytes({128, 4 * 32 + 30, 7, 15})},   // date part 30.12.1899
        {std::string("**:30"), 34, 0, 0, Bytes({0, 33, 24, 30})},
        {std::string("07:**"), 34, 0, 0, Bytes({0, 33, 7, 60})},
        {std::string("**.05"), 37, 0, 0, Bytes({0, 160, 0, 0})},
        {std::string("12.**"), 37, 0, 0, Bytes({128, 172, 0, 0})},
        {std::string("**.08"), 37, 0, 0, Bytes({128, 0, 0, 0})},
        {std::string("12.05"), 37, 0, 0, Bytes({26, 5 * 32 + 12, 0, 0})},      // current year 2026
    };
    // A date packs the month into two bytes: its top bit adds 128 to the year byte, its lower
    // three bits stand above the day. 24.12.2099 is 99 + 128, then 4 * 32 + 24. A year outside
    // 2000 to 2100 is stored as 0, with month and day kept. Stars get values no real time or date
    // has: hour 24, minute 60, day 0, month 13. So "12.**" is 128, then 5 * 32 + 12 = 172.
    for (const auto& c : cases)
        EXPECT_EQ(HexDump(GetInitValueBytes(c.value, c.type, c.offset, c.length)), HexDump(c.bytes))
            << VariantToText(c.value) << " type " << c.type;
}

TEST(ValueEncoders, InitValueBytesThatDoNotFitFail) {
    // Offset and length differ in range: an offset of 300 passes in the test above, a length of
    // 300 overflows. Types 11 and 13 don't wrap a negative or large value as type 0 does with -1.
    const struct { Variant value; int16_t type; int32_t offset, length; int32_t error; } cases[] = {
        {std::string("abc"), 1, 0, 0, err::TypeMismatch},
        {int16_t{256}, 0, 0, 0, err::Overflow},
        {int16_t{-300}, 3, 0, 0, err::Overflow},
        {int32_t{65536}, 1, 0, 0, err::Overflow},
        {int32_t{-65537}, 5, 0, 0, err::Overflow},
        {3e10, 2, 0, 0, err::Overflow},
        {int16_t{256}, 11, 0, 0, err::Overflow},
        {int16_t{-1}, 13, 0, 0, err::Overflow},
        {std::string("x"), 16, 0, 300, err::Overflow},
        {int16_t{300}, 45, 0, 0, err::Overflow},
    };
    for (const auto& c : cases) {
        try {
            GetInitValueBytes(c.value, c.type, c.offset, c.length);
            // Reached only when the call returned, which would mean that a value too large was
            // encoded without an error.
            ADD_FAILURE() << VariantToText(c.value) << " type " << c.type;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), c.error) << VariantToText(c.value) << " type " << c.type;
        }
    }
}

// Two upper-case digits for 0 to 255. A value outside that range gives 0x00 instead of its low
// byte, so -1 does not become 0xFF.
TEST(ValueEncoders, ByteToHex) {
    const struct { int32_t value; const char* text; } cases[] = {
        {0, "0x00"}, {10, "0x0A"}, {171, "0xAB"}, {255, "0xFF"}, {-1, "0x00"}, {256, "0x00"}};
    for (const auto& c : cases) EXPECT_EQ(ByteToHex(c.value), c.text) << c.value;
}
