#include "data/TextEncoding.h"

#include <algorithm>
#include <cstring>

#include "platform/ProgramError.h"

namespace {

constexpr const char* kAdvice = "; save it as plain text (ANSI, Windows-1252). Nothing was read from it.";

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

// What the first bytes of a file say of its encoding; "" when they say nothing.
std::string ByteOrderMark(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xFF\xFE\0\0"sv) || StartsWith(bytes, "\0\0\xFE\xFF"sv)) return "is saved as UTF-32";
    if (StartsWith(bytes, "\xFF\xFE"sv) || StartsWith(bytes, "\xFE\xFF"sv)) return "is saved as UTF-16";
    return "";
}

// A file with NUL bytes: what its first bytes look like. Text of one byte a
// character saved as UTF-16 has a NUL in every other byte, as UTF-32 three in
// every four.
std::string WithNul(std::string_view bytes) {
    const size_t n = std::min<size_t>(bytes.size(), 256) / 4 * 4;
    size_t second = 0, threeOfFour = 0;
    for (size_t i = 0; i < n; i += 4) {
        const bool a = bytes[i] == '\0', b = bytes[i + 1] == '\0', c = bytes[i + 2] == '\0', d = bytes[i + 3] == '\0';
        if ((b && d && !a && !c) || (a && c && !b && !d)) ++second;
        if (static_cast<int>(a) + b + c + d == 3) ++threeOfFour;
    }
    const size_t groups = n / 4;
    if (groups > 0 && threeOfFour * 4 >= groups * 3) return "is saved as UTF-32 (without a byte-order mark)";
    if (groups > 0 && second * 4 >= groups * 3) return "is saved as UTF-16 (without a byte-order mark)";
    return "holds NUL bytes, which no text file holds";
}

bool HasNul(std::string_view bytes) { return std::memchr(bytes.data(), 0, bytes.size()) != nullptr; }

}  // namespace

std::string ForeignTextEncoding(std::string_view bytes) {
    std::string look = ByteOrderMark(bytes);
    if (look.empty() && HasNul(bytes)) look = WithNul(bytes);
    return look.empty() ? "" : "the file " + look + kAdvice;
}

void TextEncodingCheck::Feed(std::string_view piece) {
    if (!problem_.empty()) return;
    if (first_) {
        first_ = false;
        problem_ = ForeignTextEncoding(piece);
    } else if (HasNul(piece)) {
        problem_ = std::string("the file holds NUL bytes, which no text file holds") + kAdvice;
    }
}

void RefuseForeignEncoding(std::string_view bytes) {
    if (std::string problem = ForeignTextEncoding(bytes); !problem.empty())
        throw ProgramError(ForeignEncodingError, "Morvelan", std::move(problem));
}
