#pragma once
// The character generator file "char.cg": the glyphs of the display's special
// characters. One record per character: nine hexadecimal bytes, each behind a
// two-character prefix ("0x1F"), separated by commas or line ends; the record is
// the display code followed by the glyph's eight rows (bit 7 = leftmost pixel).
#include <cstdint>
#include <string>

struct CharGeneratorData {
    bool found = false;   // the file exists and could be read
    std::string problem;  // why a file that exists could not be read ("" when it was)
    std::string bytes;    // nine bytes per record
    int16_t count = 0;    // number of records
};

// Reads a character generator file. A malformed item is logged and read as 0; an
// incomplete last record is dropped with a log line. A missing file, or one that
// cannot be read (InputFile.h; `problem` says why), gives found = false and no
// records.
CharGeneratorData ReadCharGenerator(const std::string& path);

// The path of "char.cg" in the program's folder (exact name first, then a
// case-insensitive match).
std::string CharGeneratorPath();

// Writes the glyphs of every display code that the display character set maps to,
// taken from the built-in pixel font, in ascending display-code order.
void WriteCharGenerator(const std::string& path);

// The text WriteCharGenerator writes.
std::string CharGeneratorText();
