#pragma once
// Text files written as other programs save them: in UTF-16 or UTF-32 (with and
// without a byte-order mark) or with a NUL byte among their text; and what the
// program's refusal of each says it looks like.
#include <string>
#include <vector>

namespace foreign {

struct Encoding {
    const char* name;
    std::string (*encode)(const std::string& text);
    const char* looks;   // in the refusal: "the file " + looks
};

// Each byte of the text as one code unit of `width` bytes (the text's letters are
// below 0x100), least significant first or last.
inline std::string Units(const std::string& text, int width, bool little) {
    std::string out;
    for (char c : text) {
        std::string unit(static_cast<size_t>(width), '\0');
        unit[little ? 0 : static_cast<size_t>(width - 1)] = c;
        out += unit;
    }
    return out;
}

inline std::vector<Encoding> Encodings() {
    return {
        {"UTF-16 little-endian", [](const std::string& t) { return std::string("\xFF\xFE") + Units(t, 2, true); },
         "is saved as UTF-16;"},
        {"UTF-16 big-endian", [](const std::string& t) { return std::string("\xFE\xFF") + Units(t, 2, false); },
         "is saved as UTF-16;"},
        {"UTF-32 little-endian",
         [](const std::string& t) { return std::string("\xFF\xFE\0\0", 4) + Units(t, 4, true); }, "is saved as UTF-32;"},
        {"UTF-32 big-endian", [](const std::string& t) { return std::string("\0\0\xFE\xFF", 4) + Units(t, 4, false); },
         "is saved as UTF-32;"},
        {"UTF-16 without a byte-order mark", [](const std::string& t) { return Units(t, 2, true); },
         "is saved as UTF-16 (without a byte-order mark);"},
        {"a NUL byte at the end of the text", [](const std::string& t) { return t + std::string(1, '\0') + "\r\n"; },
         "holds NUL bytes"},
    };
}

}  // namespace foreign
