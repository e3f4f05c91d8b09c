#pragma once
// Generated text is appended straight to its buffer: a line and its CR LF, and
// numbers in octal or hexadecimal, without a text made in between.
#include <cstdint>
#include <string>
#include <string_view>

// The text and CR LF.
inline void Line(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n", 2);
}

// The number in octal digits, as "%o" writes it, at p (room for 11); returns
// the end of the digits.
inline char* PutOctal(char* p, uint32_t value) {
    int count = 1;
    for (uint32_t rest = value >> 3; rest != 0; rest >>= 3) ++count;
    char* const end = p + count;
    for (char* d = end; d != p; value >>= 3) *--d = static_cast<char>('0' + (value & 7u));
    return end;
}

// The number in upper-case hexadecimal digits, at least `width` of them with
// leading zeros, as "%0*X" writes it, at p (room for 8 or width); returns the
// end of the digits.
inline char* PutHex(char* p, uint32_t value, int width) {
    int count = 1;
    for (uint32_t rest = value >> 4; rest != 0; rest >>= 4) ++count;
    if (width > count) count = width;
    char* const end = p + count;
    for (char* d = end; d != p; value >>= 4) *--d = "0123456789ABCDEF"[value & 15u];
    return end;
}

inline void AppendOctal(std::string& out, uint32_t value) {
    char digits[11];
    out.append(digits, static_cast<size_t>(PutOctal(digits, value) - digits));
}

inline void AppendHex(std::string& out, uint32_t value, int width) {
    if (width > 8) out.append(static_cast<size_t>(width - 8), '0');
    char digits[8];
    out.append(digits, static_cast<size_t>(PutHex(digits, value, width > 8 ? 8 : width) - digits));
}
