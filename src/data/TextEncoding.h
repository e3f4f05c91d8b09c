#pragma once
// The one check of the text files the program reads (project file, variable list,
// bitmap library, SNVT list, Init.ini, HEX file, ...), made block by block as
// InputFile (InputFile.h) reads them: they are single-byte text (Windows-1252; a
// UTF-8 byte-order mark is passed over before the check), so a file that begins
// with the byte-order mark of UTF-16 or UTF-32, or holds a NUL byte anywhere, is
// refused as a whole.
#include <cstdint>
#include <string>
#include <string_view>

// The error number a refused file fails with (never one of a file that is missing
// or cannot be opened).
constexpr int32_t ForeignEncodingError = 54;

// "" for a file of text bytes; else what the bytes look like ("saved as UTF-16",
// "saved as UTF-32", "holds NUL bytes"), followed by what to do about it.
std::string ForeignTextEncoding(std::string_view bytes);

// The same check for a file read piece by piece: the pieces in their order.
class TextEncodingCheck {
public:
    void Feed(std::string_view piece);
    // "" or what ForeignTextEncoding would say of the whole.
    const std::string& Problem() const { return problem_; }

private:
    bool first_ = true;
    std::string problem_;
};

// Fails with ForeignEncodingError and the text of ForeignTextEncoding when the
// bytes are not text.
void RefuseForeignEncoding(std::string_view bytes);
