#include "device/HexFile.h"

#include <algorithm>
#include <cstddef>

#include "data/InputFile.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of the hexadecimal digits text[at, at + count); -1 when any is not one.
int32_t HexValue(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size()) return -1;
    int32_t v = 0;
    for (size_t i = at; i < at + count; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

namespace {

std::string Hex(uint32_t value, size_t minDigits) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[value & 15]);
        value >>= 4;
    } while (value);
    if (out.size() < minDigits) out.insert(0, minDigits - out.size(), '0');
    return out;
}

// The lines of a text with CR LF, LF or CR line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Whether line[0, colon) is made only of what shows as nothing in front of a
// record: the codes 0 to 32 and 127, the UTF-8 byte-order mark EF BB BF and the
// no-break space (UTF-8 C2 A0, or A0 alone).
bool OnlyBlankBefore(const std::string& line, size_t colon) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(line[i]); };
    for (size_t i = 0; i < colon;) {
        const unsigned char c = at(i);
        if (c <= 32 || c == 127 || c == 0xA0) {
            ++i;
        } else if (c == 0xC2 && i + 1 < colon && at(i + 1) == 0xA0) {
            i += 2;
        } else if (c == 0xEF && i + 2 < colon && at(i + 1) == 0xBB && at(i + 2) == 0xBF) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// Whether some ":" of the line is followed by eight hexadecimal digits: what a
// record's count, address and type would be.
bool RecordStartIn(const std::string& line) {
    for (size_t colon = line.find(':'); colon != std::string::npos; colon = line.find(':', colon + 1)) {
        if (line.size() - colon - 1 < 8) return false;
        if (std::all_of(line.begin() + static_cast<std::ptrdiff_t>(colon + 1),
                        line.begin() + static_cast<std::ptrdiff_t>(colon + 9), [](char c) { return HexDigit(c) >= 0; }))
            return true;
    }
    return false;
}

// Whether a line that does not start with ":" may hold a record the chip would
// miss if the line were passed over: a ":" in it begins what can be a record,
// whole or damaged, whatever stands in front (a byte-order mark of a file joined
// on, a line or paragraph separator, a zero-width space, half a character, a
// word, another ":"), or its first ":" stands behind nothing that shows. Only a
// line with neither is a comment ("Time:12:00:00", "; note: 0000000000").
bool HiddenRecord(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    return RecordStartIn(line) || OnlyBlankBefore(line, colon);
}

}  // namespace

bool ReadHexFile(const std::string& path, HexImage& image) {
    HexImage fresh;
    fresh.HexFileName = path;
    std::string content;
    try {
        content = ReadTextFile(path, TextFileKind::HexFile);
    } catch (const ProgramError& e) {
        MsgBox(e.Number() == err::FileNotFound ? ErrorDescription(err::FileNotFound)
                                               : "The HEX file " + path + " cannot be read: " + e.Description());
        fresh.fault = "cannot be read";
        if (e.Number() != err::FileNotFound) fresh.fault += ": " + e.Description();
        image = std::move(fresh);
        return false;
    }
    fresh.HexLow = 0xFFFF;
    fresh.HexHigh = 0;
    bool beyond = false;
    size_t records = 0;       // lines that begin with ":"
    bool endRecord = false;   // an end-of-file record (01) was read
    const auto fault = [&](size_t line, const char* what) {
        if (fresh.fault.empty()) fresh.fault = "has a fault in line " + std::to_string(line) + " (" + what + ")";
    };
    const std::vector<std::string> lines = Lines(content);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.empty()) continue;
        if (line[0] != ':') {
            if (HiddenRecord(line))
                fault(n + 1, "record indented: its \":\" is not the first character of the line");
            continue;
        }
        const int32_t count = HexValue(line, 1, 2);
        const int32_t address = HexValue(line, 3, 4);
        const int32_t type = HexValue(line, 7, 2);
        const std::string rest = line.size() > 9 ? line.substr(9) : std::string();
        const bool readable = count >= 0 && address >= 0 && type >= 0 && rest.size() >= 2 &&
                              rest.size() - 2 >= static_cast<size_t>(count) * 2;
        ++records;
        std::vector<uint8_t> data;
        int32_t sum = count + address / 256 + address % 256 + type;
        bool digits = readable;
        for (int32_t i = 0; digits && i < count; ++i) {
            const int32_t b = HexValue(rest, static_cast<size_t>(i) * 2, 2);
            if (b < 0) digits = false;
            else {
                data.push_back(static_cast<uint8_t>(b));
                sum += b;
            }
        }
        if (!digits) {
            MsgBox("Invalid HEX record in line " + std::to_string(n + 1));
            fault(n + 1, "invalid record");
            continue;
        }
        const int32_t checksum = (256 - sum % 256) % 256;
        if (HexValue(rest, rest.size() - 2, 2) != checksum) {
            MsgBox("Checksum-Error", MsgButtons::OK, MsgIcon::Critical);
            fault(n + 1, "wrong checksum");
            continue;
        }
        // Data digits beyond the length byte: the record is malformed, and its
        // checksum may cover only part of what it carries.
        if (rest.size() - 2 != static_cast<size_t>(count) * 2) fault(n + 1, "length byte does not match its data");
        if (type == 1) endRecord = true;
        // An extended segment (02) or linear (04) address record with a base
        // other than 0 puts the data after it beyond the chip's 64 KB: placed by
        // their own 16-bit address they would land on the file's own code.
        // Such a record carries its base in exactly two bytes: one of another
        // length is malformed, and no base can be told from it.
        if ((type == 2 || type == 4) && count != 2)
            fault(n + 1, type == 2 ? "extended segment address record not 2 bytes long"
                                   : "extended linear address record not 2 bytes long");
        else if ((type == 2 || type == 4) && (data[0] != 0 || data[1] != 0))
            fault(n + 1, type == 2 ? "extended segment address other than 0" : "extended linear address other than 0");
        // A record without data loads nothing and leaves the range alone; any
        // other raises the end to its own last byte, so the tail of a record
        // that overlaps an earlier one is programmed too.
        if (type != 0 || count == 0) continue;
        if (address < fresh.HexLow) fresh.HexLow = address;
        fresh.HexHigh = std::max(fresh.HexHigh, std::min<int32_t>(address + count - 1, 0xFFFF));
        for (int32_t i = 0; i < count; ++i) {
            if (address + i > 0xFFFF) {
                beyond = true;
                fault(n + 1, "data beyond address FFFF");
                break;
            }
            fresh.HexBuffer[static_cast<size_t>(address + i)] = data[static_cast<size_t>(i)];
        }
    }
    if (beyond) MsgBox("HEX-Data beyond address FFFF ignored", MsgButtons::OK, MsgIcon::Exclamation);
    // Records without their end-of-file record: the file was cut short.
    if (records > 0 && !endRecord) fault(lines.size() + 1, "no end-of-file record: the file is cut short");
    image = std::move(fresh);
    return true;
}

std::string HexFileRefusal(const HexImage& image) {
    if (image.fault.empty()) return "";
    return "The HEX file " + image.HexFileName + " " + image.fault + ": nothing was erased or written on the chip.";
}

std::string HexNoDataRefusal(const HexImage& image) {
    if (!image.Loaded() || image.HasData()) return "";
    return "The HEX file " + image.HexFileName + " holds no data record: nothing was erased or written on the chip.";
}

std::string HexFileRangeText(const HexImage& image) {
    return Hex(static_cast<uint32_t>(image.HexLow), 4) + "-" + Hex(static_cast<uint32_t>(image.HexHigh), 4);
}

std::string HexChecksumText(const HexImage& image) {
    uint32_t sum = 0;
    for (int32_t a = 0; a <= image.HexHigh && a <= 0xFFFF; ++a) sum += image.HexBuffer[static_cast<size_t>(a)];
    return Hex(sum, 0);
}
