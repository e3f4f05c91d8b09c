/*
 * Only bytes 0x80 to 0x9F need a table, since the others equal their code points. The way back
 * searches that table, so 0x20AC at index 0 gives byte 0x80, and a character found nowhere gives
 * '?'.
 */
#include "platform/CodePage1252.h"

#include <array>
#include <cstddef>

namespace {
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

char16_t CodePage1252Char(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

char CodePage1252Byte(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
    for (std::size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == ch) return static_cast<char>(0x80 + k);
    return '?';
}
