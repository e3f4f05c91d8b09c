/*
 * Converts Variant values into fixed-width byte strings and initialiser texts, with the high byte
 * of a number first. GetInitValueBytes chooses the form by type code: most values pass through
 * NumberOf, then become one or two bytes here, four in VariantTo4Bytes, or a packed date in
 * DateTimeBytes. Numbers that do not fit their bytes raise an error, whereas GetCycleBytes logs
 * the misfit and returns zeros. Saving cycles and scheduler sizes are read from the global tables,
 * which must be filled first.
 */
#include "data/ValueEncoders.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/ProgramError.h"
#include "data/DateText.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "data/SchedulerNames.h"
#include "data/Tables.h"

namespace {
// Shifts by 24, 16, 8 and 0, so the order does not depend on the host: 0x3F800000 (1.0 as a
// single) gives 3F 80 00 00.
std::string FourBytes(uint32_t bits) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((bits >> (24 - 8 * i)) & 0xFF);
    return s;
}

uint32_t SingleBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool IsLongKind(const Variant& v) { return std::holds_alternative<int16_t>(v) || std::holds_alternative<int32_t>(v); }
bool IsSingleKind(const Variant& v) { return std::holds_alternative<float>(v) || std::holds_alternative<double>(v); }

// An empty value counts as zero, and so does text that reads as the number 0; other text does not.
bool EqualsZero(const Variant& v) {
    if (IsEmpty(v)) return true;
    if (const auto* s = std::get_if<std::string>(&v)) return IsNumberText(*s) && LeadingNumber(*s) == 0.0;
    return VariantToDouble(v) == 0.0;
}

// The 32-bit pattern of a long or single value.
uint32_t NumberBits(const Variant& v) {
    if (IsLongKind(v)) return static_cast<uint32_t>(ToLong(VariantToDouble(v)));
    return SingleBits(ToSingle(VariantToDouble(v)));
}

char Byte(double value) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too. A
    // fraction within the range is cut off by the cast.
    if (!(value >= 0.0 && value <= 255.0)) RaiseError(err::Overflow);
    return static_cast<char>(static_cast<uint8_t>(value));
}

std::string HexNoZeros(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// Round half to even of the quotient of two non-negative integers.
int64_t RoundQuotient(int64_t num, int64_t den) {
    const int64_t q = num / den;
    const int64_t twiceRem = 2 * (num % den);
    // A tie goes to the even neighbour: 60 / 8 is 7 remainder 4, an exact half, and gives 8; 60 /
    // 24 is 2 remainder 12 and stays 2.
    if (twiceRem > den || (twiceRem == den && (q % 2) != 0)) return q + 1;
    return q;
}

int TwoDigits(const std::string& s) { return static_cast<int>(LeadingNumber(s)); }

// Packs year, month, day, hour and minute into four bytes; seconds are dropped. A value that is
// not text, is "0" or cannot be parsed keeps the start value, 1 January 2000, 0:00.
std::string DateTimeBytes(const Variant& value, int16_t typeCode) {
    DateTimeValue when{2000, 1, 1, 0, 0, 0};
    const std::string* text = std::get_if<std::string>(&value);
    if (text && *text != "0") {
        if (auto parsed = ParseDateText(*text)) when = *parsed;
    }
    int y = when.year >= 2000 && when.year <= 2100 ? when.year - 2000 : 0;
    int day = when.day, month = when.month, hour = when.hour, minute = when.minute;
    // Wildcards override what was parsed, using values just outside the normal range: day 0, month
    // 13, hour 24, minute 60. The first field is read from the first two characters, the second
    // from the last two.
    if (text && text->find('*') != std::string::npos) {
        const std::string first2 = text->substr(0, 2);
        const std::string last2 = text->size() >= 2 ? text->substr(text->size() - 2) : *text;
        const std::string c45 = text->size() > 3 ? text->substr(3, 2) : "";
        if (typeCode == 37) {
            day = first2 == "**" ? 0 : TwoDigits(first2);
            month = c45 == "**" ? 13 : TwoDigits(last2);
        } else if (typeCode == 34) {
            hour = first2 == "**" ? 24 : TwoDigits(first2);
            minute = c45 == "**" ? 60 : TwoDigits(last2);
        }
    }
    // The month needs four bits: its top bit goes into bit 7 of the year byte, the other three
    // above the five day bits. 5 October 2024 gives 24 + 128 = 152 and 2 * 32 + 5 = 69.
    if (month >= 8) y += 128;
    std::string s;
    s += Byte(y);
    s += Byte((month % 8) * 32 + day);
    s += Byte(hour);
    s += Byte(minute);
    return s;
}
}  // namespace

double NumberOf(const Variant& v) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (TrimText(*s).empty()) return 0.0;
        if (!IsNumberText(*s)) RaiseError(err::TypeMismatch);
        return LeadingNumber(*s);
    }
    return VariantToDouble(v);
}

// The clamp to 0..18 is written back through the reference, so the caller's own code changes as
// well.
int16_t GetSavingCycleMinutes(int16_t& cycleCode) {
    if (cycleCode < 0) cycleCode = 0;
    if (cycleCode > 18) cycleCode = 18;
    return gCycleMin[cycleCode];
}

std::string VariantToBEString(const Variant& value) {
    if (!IsLongKind(value) && !IsSingleKind(value)) RaiseError(err::TypeMismatch);
    return FourBytes(NumberBits(value));
}

// Unlike VariantToBEString this never raises a type mismatch: text, even "5", gives four zero
// bytes, so callers convert it with NumberOf first.
std::string VariantTo4Bytes(const Variant& value) {
    if (EqualsZero(value) || (!IsLongKind(value) && !IsSingleKind(value))) return std::string(4, '\0');
    return FourBytes(NumberBits(value));
}

float HexToSingle(const std::string& hexText) {
    const std::string t = TrimText(hexText);
    // More than eight digits would not fit 32 bits. Shorter text fills from the low end: "3F8" is
    // the pattern 0x000003F8.
    if (t.empty() || t.size() > 8) RaiseError(err::TypeMismatch);
    uint32_t bits = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else RaiseError(err::TypeMismatch);
        bits = bits * 16 + static_cast<uint32_t>(d);
    }
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The shape of a zero follows typeCode, that of other numbers the kind the Variant holds, so the
// value must already be of the kind its type needs.
std::string GetFloatInitString(const Variant& value, int16_t typeCode) {
    if (EqualsZero(value) || (!IsLongKind(value) && !IsSingleKind(value)))
        return typeCode == 8 ? "{ 0 , 0x0 , 0 ,  0x0 , 0x0000 }" : "{ 0x0 , 0x0 , 0x0 , 0x0 }";
    const uint32_t bits = NumberBits(value);
    const uint32_t b0 = bits >> 24, b1 = (bits >> 16) & 0xFF, b2 = (bits >> 8) & 0xFF, b3 = bits & 0xFF;
    if (IsLongKind(value))
        return "{ 0x" + HexNoZeros(b0) + " , 0x" + HexNoZeros(b1) + " , 0x" + HexNoZeros(b2) + " , 0x" +
               HexNoZeros(b3) + " }";
    char word[8];
    std::snprintf(word, sizeof word, "%04X", b2 * 256 + b3);
    // Splits the single into sign, upper seven exponent bits, lowest exponent bit, upper seven
    // mantissa bits and the last 16 bits: 1.5 (0x3FC00000) gives "{ 0 , 0x3F , 1 , 0x40 , 0x0000
    // }".
    return "{ " + HexNoZeros(b0 / 128) + " , 0x" + HexNoZeros(b0 % 128) + " , " + HexNoZeros(b1 / 128) + " , 0x" +
           HexNoZeros(b1 % 128) + " , 0x" + word + " }";
}

std::string GetCycleBytes(int16_t& cycleCode, int32_t elementCount, const std::string& varName) {
    if (cycleCode == 0) return std::string(5, '\0');
    const int64_t m = GetSavingCycleMinutes(cycleCode);
    const int64_t n = elementCount;
    const int64_t T = n * m;
    // q = T / n is the cycle in minutes.
    const int64_t q = m;
    // a is the cycle in minutes, capped at 60, and b the rounded number of such steps in an hour.
    // With 60 minutes and 100 elements, T is 6000, a 60, b 1, c 0, d 24 and e 0.
    const int64_t a = q <= 60 ? q : 60;
    const int64_t b = (q <= 60 && q != 1 && a != 0) ? RoundQuotient(60, a) : 0;
    // c is set only when the steps cover exactly one week: 168 elements at 60 minutes give T =
    // 10080 and c = 24.
    const int64_t c = (a * b * 24 * 7 == T) ? b * 24 : 0;
    const int64_t r1 = T - (a * b * 24 + c * 60 * 7);
    // d = n / (T / 1440): the elements of one day
    const int64_t d = (r1 > 0 && a > 1 && T > 0) ? RoundQuotient(n * 1440, T) : 0;
    const int64_t r2 = T - (d * 24 * 60 + c * 60 * 7 + a * b * 24);
    // e = T / (d * 24) / 720; a day count of 0 gives 0
    const int64_t e = (r2 > 0 && a > 1 && d > 0) ? RoundQuotient(T, d * 24 * 720) : 0;
    const int64_t bytes[5] = {e, d, c, b, a};
    std::string s(5, '\0');
    for (int i = 0; i < 5; ++i) {
        // A cycle of 2 minutes with 1000 elements gives d = 720, which no byte holds; the result
        // is then the same five zeros as for code 0.
        if (bytes[i] < 0 || bytes[i] > 255) {
            WriteErrorLog("Saving cycle does not fit the array size of Variable: " + varName);
            return std::string(5, '\0');
        }
        s[i] = static_cast<char>(bytes[i]);
    }
    return s;
}

// Makes a number usable inside a name: "-2,5" becomes "M2_5". The decimal separator may be a comma
// or a point.
std::string NumberToIdentifier(const Variant& value) {
    std::string t = VariantToText(value);
    size_t p = t.find(',');
    if (p == std::string::npos) p = t.find('.');
    if (p != std::string::npos) t[p] = '_';
    const size_t minus = t.find('-');
    if (minus != std::string::npos) t = "M" + t.substr(minus + 1);
    return t;
}

int16_t GetSchedulerVarSize(int slot, int target) {
    const int16_t i = SchedulerTargetSlot(gScheduler[slot].Variable[target]);
    // A target that resolves to no variable counts as one byte.
    if (i < 0) return 1;
    return GetTypeSize(gVar[i].Typ, gVar[i].Laenge);
}

// The result is four bytes whatever the type; shorter values stand at the front and the rest stays
// zero.
std::string GetInitValueBytes(const Variant& value, int16_t typeCode, int32_t textOffset, int32_t length) {
    std::string s(4, '\0');
    switch (typeCode) {
    case 0:
    case 3:
    case 4: {
        double x = NumberOf(value);
        // Negative values are rounded and wrapped to two's complement, so -1.5 becomes -2 and then
        // 254, while positive ones are truncated. -0.4 rounds to zero, is not wrapped, and
        // truncates to 0.
        if (RoundHalfEven(x) < 0) x = RoundHalfEven(x) + 256;
        s[0] = Byte(std::trunc(x));
        return s;
    }
    case 1:
    case 5:
    case 10: {
        int64_t v = ToLong(NumberOf(value));
        // Signed and unsigned words share this path: -2 becomes 65534, bytes FF FE.
        if (v < 0) v += 65536;
        if (v < 0 || v > 65535) RaiseError(err::Overflow);
        s[0] = static_cast<char>(v / 256);
        s[1] = static_cast<char>(v % 256);
        return s;
    }
    case 2:
    case 6:
        return VariantTo4Bytes(Variant{ToLong(NumberOf(value))});
    case 8:
        return VariantTo4Bytes(Variant{ToSingle(NumberOf(value))});
    case 11:
    case 12:
    case 13:
    case 14:
        // Rounds where the default case truncates: 2.7 gives 3 here and 2 there.
        s[0] = Byte(RoundHalfEven(NumberOf(value)));
        return s;
    case 16:
    case 17:
        // Texts ignore value and store where they lie: offset 300 with length 20 gives 01 2C 00
        // 14. A length above 255 raises an overflow.
        if (textOffset < 0 || textOffset > 65535) RaiseError(err::Overflow);
        s[0] = static_cast<char>(textOffset / 256);
        s[1] = static_cast<char>(textOffset % 256);
        s[3] = Byte(length);
        return s;
    default:
        if (typeCode >= 32 && typeCode <= 37) return DateTimeBytes(value, typeCode);
        s[0] = Byte(std::trunc(NumberOf(value)));
        return s;
    }
}

std::string ByteToHex(int32_t value) {
    // Out-of-range values give the same text as 0 instead of an error.
    if (value < 0 || value > 255) return "0x00";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {'0', 'x', kDigits[value >> 4], kDigits[value & 15]};
}
