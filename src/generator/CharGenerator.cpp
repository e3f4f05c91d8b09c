/*
 * Reads and writes the text form of the display's special glyphs, nine byte items to a character.
 * Reading splits the text into items, turns each into a byte and packs the whole groups of nine
 * into one string; a bad item is logged and the rest is still read. Writing starts from the
 * built-in font instead: it finds a source character for each display code and puts out the code
 * followed by that character's glyph rows.
 */
#include "generator/CharGenerator.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/DisplayCharset.h"
#include "data/InputFile.h"
#include "generator/GeneratedFile.h"
#include "data/ValueEncoders.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "data/ErrorLog.h"

namespace fs = std::filesystem;

namespace {
std::string TrimItem(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The value of an item from its third character on; -1 when it is no byte.
int ItemValue(const std::string& item) {
    // Two prefix characters, skipped whatever they are, and one or two digits: "0x1F" gives 1 * 16
    // + 15 = 31, "0x7" gives 7.
    if (item.size() < 3 || item.size() > 4) return -1;
    int v = 0;
    for (size_t i = 2; i < item.size(); ++i) {
        const char c = item[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return -1;
        v = v * 16 + d;
    }
    return v;
}
}  // namespace

CharGeneratorData ReadCharGenerator(const std::string& path) {
    CharGeneratorData data;
    std::string text;
    try {
        text = ReadTextFile(path, TextFileKind::CharGenerator);
    } catch (const ProgramError& e) {
        // A missing file leaves problem empty, so a caller can tell it from a file that failed to
        // read.
        if (e.Number() != err::FileNotFound) data.problem = e.Description();
        return data;
    }
    data.found = true;

    // Items are separated by commas and line ends; blank lines and a comma that
    // ends a line add no item.
    std::vector<std::string> items;
    size_t pos = 0;
    // A CR LF pair yields an empty piece between its two characters, which adds no item, as does
    // the empty rest after a final line end.
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        if (!TrimItem(line).empty()) {
            std::vector<std::string> parts;
            size_t p = 0;
            while (true) {
                const size_t comma = line.find(',', p);
                parts.push_back(TrimItem(line.substr(p, comma == std::string::npos ? std::string::npos : comma - p)));
                if (comma == std::string::npos) break;
                p = comma + 1;
            }
            // An empty item between two commas stays in the list and later becomes a logged 0, so
            // the items after it keep their places.
            if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
            items.insert(items.end(), parts.begin(), parts.end());
        }
        pos = end + 1;
    }

    // Rounds down to whole records: 20 items give 18, and the last 2 are dropped.
    const size_t whole = items.size() / 9 * 9;
    for (size_t i = 0; i < whole; ++i) {
        int v = ItemValue(items[i]);
        if (v < 0 || v > 255) {
            WriteErrorLog("Invalid item in char.cg, character " + std::to_string(i / 9 + 1) + ": " + items[i]);
            v = 0;
        }
        // A bad item still adds its byte, which keeps the records after it aligned to nine.
        data.bytes += static_cast<char>(v);
    }
    data.count = static_cast<int16_t>(whole / 9);
    if (whole < items.size())
        WriteErrorLog("Incomplete last character in char.cg dropped (" + std::to_string(items.size() - whole) +
                      " of 9 items)");
    return data;
}

std::string CharGeneratorPath() { return FindFileInFolder(TheProgram().folder, "char.cg"); }

std::string CharGeneratorText() {
    // The source character of each display code; where two characters share a
    // display code, the later one (ö for 20, Ü for 26) is the glyph the font shows.
    std::array<int, 256> source;
    source.fill(-1);
    for (int c = 0; c < 256; ++c) {
        const unsigned char d = ToDisplayCode(static_cast<unsigned char>(c));
        // A character that maps to itself records nothing; a code still at -1 afterwards gets no
        // line.
        if (d != c) source[d] = c;
    }
    std::string text;
    for (int d = 0; d < 256; ++d) {
        if (source[d] < 0) continue;
        const uint8_t* rows = PixelFont::Glyph(static_cast<uint8_t>(source[d]));
        text += ByteToHex(d);
        for (int r = 0; r < PixelFont::GlyphRows; ++r) text += "," + ByteToHex(rows[r]);
        text += "\r\n";
    }
    return text;
}

void WriteCharGenerator(const std::string& path) { WriteGeneratedFile(path, CharGeneratorText()); }
