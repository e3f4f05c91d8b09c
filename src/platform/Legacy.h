#pragma once
// The number rules the program's files and device data rely on: integer is 16 bit,
// long 32 bit, single a float; real-to-integer conversion rounds halves to even;
// number-to-text uses at most seven significant digits in the C locale; overflow is
// an error (6), never a silent wrap-around.
#include <cstdint>
#include <string>
#include <variant>

// An empty value, a flag, a number or a text (bytes in Windows-1252).
using Variant = std::variant<std::monostate, bool, int16_t, int32_t, float, double, std::string>;

bool IsEmpty(const Variant& v);
bool IsNumeric(const Variant& v);     // a number, or a text that is a whole number text
double VariantToDouble(const Variant& v);   // texts by LeadingNumber; empty 0; flags -1/0
std::string VariantToText(const Variant& v); // numbers by NumberToText; flags "True"/"False"

double RoundHalfEven(double x);

int16_t ToIntegerRounded(double x);   // ToInteger for a value that needs rounding
int32_t ToLongRounded(double x);      // ToLong for a value that needs rounding

// Rounds halves to even; fails with error 6 outside int16. A whole number in range
// (the usual case) is taken as it is.
inline int16_t ToInteger(double x) {
    if (x >= -32768.0 && x <= 32767.0) {
        const auto whole = static_cast<int16_t>(x);
        if (whole == x) return whole;
    }
    return ToIntegerRounded(x);
}

// Rounds halves to even; fails with error 6 outside int32.
inline int32_t ToLong(double x) {
    if (x >= -2147483648.0 && x <= 2147483647.0) {
        const auto whole = static_cast<int32_t>(x);
        if (whole == x) return whole;
    }
    return ToLongRounded(x);
}
float ToSingle(double x);      // fails with error 6 outside the float range
uint8_t ToByte(double x);      // rounds; fails with error 6 outside 0..255

// Quotient and remainder truncating toward zero; division by zero fails with error 11.
int32_t IntDiv(int32_t a, int32_t b);
int32_t IntMod(int32_t a, int32_t b);

// Up to seven significant digits, exponent form below 1E-05 / from 1E+07 on
// ("1E-05", "1.234568E+08", "-2.5", "100", "0.5" written "0.5").
std::string NumberToText(double x);
// Up to fifteen significant digits, same rules, for double values.
std::string DoubleToText(double x);

// Upper-case hexadecimal without leading zeros, two's complement for negatives
// ("FF", "FFFF" for -1 as 16 bit, "FFFFFFFF" for -1 as 32 bit).
std::string HexText16(int16_t v);
std::string HexText32(int32_t v);

// The number at the start of a text: leading blanks skipped, an optional sign,
// digits with an optional "." fraction and exponent, or &H hexadecimal; anything
// else ends it (" 12abc" -> 12, "abc" -> 0).
double LeadingNumber(const std::string& text);

// True when the whole text (blanks around allowed) is a number in the C locale.
bool IsNumberText(const std::string& text);

std::string TrimText(const std::string& s);
std::string UpperText(const std::string& s);   // ASCII letters only
std::string LowerText(const std::string& s);
