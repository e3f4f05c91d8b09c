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

// The number in octal digits, as "%o" writes it.
inline void AppendOctal(std::string& out, uint32_t value) {
    char digits[11];
    char* p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + (value & 7u));
        value >>= 3;
    } while (value != 0);
    out.append(p, static_cast<size_t>(digits + sizeof digits - p));
}

// The number in upper-case hexadecimal digits, at least `width` of them with
// leading zeros, as "%0*X" writes it.
inline void AppendHex(std::string& out, uint32_t value, int width) {
    char digits[8];
    char* p = digits + sizeof digits;
    do {
        *--p = "0123456789ABCDEF"[value & 15u];
        value >>= 4;
    } while (value != 0);
    const auto count = static_cast<int>(digits + sizeof digits - p);
    if (width > count) out.append(static_cast<size_t>(width - count), '0');
    out.append(p, static_cast<size_t>(count));
}
