/*
 * Converts between numbers, texts and variants, and narrows doubles to smaller types with an error
 * in place of wrapping. The integer conversions round first and check the range on the rounded
 * result. Variants are dispatched by the type they hold to the same helpers that serve plain
 * values. Reading a number is lenient and takes what it can, while the numeric test demands that
 * the whole text fits. The code after a RaiseError call relies on that call not returning.
 */
#include "platform/Legacy.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/ProgramError.h"

bool IsEmpty(const Variant& v) { return std::holds_alternative<std::monostate>(v); }

bool IsNumeric(const Variant& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return IsNumberText(*s);
    // Flags count as numeric, like the number types; only an empty value and unsuitable texts do
    // not.
    return !IsEmpty(v);
}

double VariantToDouble(const Variant& v) {
    struct Visitor {
        double operator()(std::monostate) const { return 0.0; }
        double operator()(bool b) const { return b ? -1.0 : 0.0; }
        double operator()(int16_t i) const { return i; }
        double operator()(int32_t i) const { return i; }
        double operator()(float f) const { return f; }
        double operator()(double d) const { return d; }
        double operator()(const std::string& s) const { return LeadingNumber(s); }
    };
    return std::visit(Visitor{}, v);
}

std::string VariantToText(const Variant& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int16_t i) const { return std::to_string(i); }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return NumberToText(f); }
        std::string operator()(double d) const { return DoubleToText(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

double RoundHalfEven(double x) {
    // The default floating-point environment rounds to nearest, halves to even.
    return std::nearbyint(x);
}

int16_t ToIntegerRounded(double x) {
    const double r = RoundHalfEven(x);
    // Written as a negated range test so that NaN, which fails every comparison, raises the error
    // too. 32767.5 rounds to 32768 and fails, while -32768.5 rounds to -32768 and passes.
    if (!(r >= -32768.0 && r <= 32767.0)) RaiseError(err::Overflow);
    return static_cast<int16_t>(r);
}

int32_t ToLongRounded(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) RaiseError(err::Overflow);
    return static_cast<int32_t>(r);
}

float ToSingle(double x) {
    // NaN needs its own test, since its comparison with FLT_MAX is false. The check precedes the
    // cast because converting an out-of-range double to float is undefined.
    if (std::isnan(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) RaiseError(err::Overflow);
    return static_cast<float>(x);
}

uint8_t ToByte(double x) {
    const double r = RoundHalfEven(x);
    // The rounded value decides: -0.5 becomes 0 and passes, 255.5 becomes 256 and fails.
    if (!(r >= 0.0 && r <= 255.0)) RaiseError(err::Overflow);
    return static_cast<uint8_t>(r);
}

int32_t IntDiv(int32_t a, int32_t b) {
    if (b == 0) RaiseError(err::DivisionByZero);
    // The quotient would be 2147483648, one more than int32 holds.
    if (a == std::numeric_limits<int32_t>::min() && b == -1) RaiseError(err::Overflow);
    return a / b;  // C++ truncates toward zero
}

int32_t IntMod(int32_t a, int32_t b) {
    if (b == 0) RaiseError(err::DivisionByZero);
    // The remainder by -1 is 0 for any number, and computing it for the smallest int32 would be
    // undefined. Otherwise the sign follows a: -7 and 3 give -1.
    if (b == -1) return 0;
    return a % b;
}

static std::string FormatG(double x, int digits) {
    // Catches negative zero as well, which would print as "-0".
    if (x == 0.0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, x);
    return buf;
}

std::string NumberToText(double x) {
    // Values beyond the single range keep their double value (no float overflow).
    if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) return FormatG(x, 7);
    return FormatG(static_cast<double>(static_cast<float>(x)), 7);
}

// Fifteen digits hide the usual binary noise: 0.1 + 0.2 prints as "0.3".
std::string DoubleToText(double x) { return FormatG(x, 15); }

static std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// Going through uint16_t stops a negative value from being sign-extended to eight digits.
std::string HexText16(int16_t v) { return Hex(static_cast<uint16_t>(v)); }
std::string HexText32(int32_t v) { return Hex(static_cast<uint32_t>(v)); }

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

double LeadingNumber(const std::string& text) {
    // Blanks are skipped wherever they stand, as the classic Val does.
    std::string s;
    // Blanks inside the number vanish too, so "1 2 3" reads as 123.
    for (char c : text)
        if (!IsBlank(c)) s += c;
    size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        uint32_t v = 0;
        size_t n = 0;
        // At most eight digits are taken, so v cannot overflow; further ones are ignored.
        for (i = 2; i < s.size() && n < 8; ++i, ++n) {
            const char c = s[i];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else break;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        // The count of digits written, leading zeros included, picks the width: "&HFFFF" is -1,
        // but "&H0FFFF" is 65535. Without digits the result is 0.
        if (n <= 4) return static_cast<int16_t>(static_cast<uint16_t>(v));
        return static_cast<int32_t>(v);
    }
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { num += s[i++]; digits = true; }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { num += s[i++]; digits = true; }
    }
    // A sign or a point alone is no number, while ".5" and "5." are.
    if (!digits) return 0.0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // strtod does not know the 'D' exponent, so it is rewritten: "1D3" becomes "1E3", which is
        // 1000. An exponent without digits is dropped, so "12E" gives 12.
        std::string exp = "E";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') { exp += s[j++]; expDigits = true; }
        if (expDigits) num += exp;
    }
    return std::strtod(num.c_str(), nullptr);
}

// Stricter than LeadingNumber: inner blanks, hexadecimal and a 'D' exponent are refused, so "1 2"
// is no number text here although LeadingNumber reads 12.
bool IsNumberText(const std::string& text) {
    const std::string s = TrimText(text);
    if (s.empty()) return false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; expDigits = true; }
        // A started exponent must have digits, so "1E" and "1E+" fail.
        if (!expDigits) return false;
    }
    return i == s.size();
}

std::string TrimText(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    // For a text of blanks only, both ends meet and the result is empty.
    return s.substr(b, e - b);
}

std::string UpperText(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerText(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}
