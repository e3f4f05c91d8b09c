#pragma once
// The code-memory image of the bootloader dialog, read from an Intel HEX file:
// data records (type 00) only, each placed by its own 16-bit address (a file
// whose address records move data elsewhere is marked faulty).
#include <cstdint>
#include <string>
#include <vector>

// The value of one hexadecimal digit (either case); -1 when c is none.
int HexDigit(char c);
// The value of the hexadecimal digits text[at, at + count); -1 when any is not one
// or the text ends before them.
int32_t HexValue(const std::string& text, size_t at, size_t count);

struct HexImage {
    std::vector<uint8_t> HexBuffer = std::vector<uint8_t>(65536, 0xFF);
    int32_t HexLow = -1;    // lowest load address; -1 until a file was read, 0xFFFF when it had no data
    int32_t HexHigh = 0;    // highest loaded address, inclusive
    std::string HexFileName;
    // The first fault found while reading the file ("has a fault in line 3
    // (wrong checksum)", "cannot be read"; "" for a sound file). An image with a fault is never written to the chip.
    std::string fault;
    bool Loaded() const { return HexLow >= 0; }
    // At least one data byte was read (a file without data leaves HexLow above HexHigh).
    bool HasData() const { return Loaded() && HexLow <= HexHigh; }
};

// Reads the file into a fresh image (0xFF fill). A record with a wrong checksum
// shows "Checksum-Error" and is skipped; a record that cannot be read is reported
// with its line number and skipped; data beyond address 0xFFFF are dropped (one
// message). Each of these marks the image as faulty, as do a record whose length
// byte disagrees with its data, an extended address record (02, 04) with a base
// other than 0, records without an end-of-file record, and a record set in: a
// line that does not start with ":" but has a ":" followed by eight hexadecimal
// digits (a record's count, address and type, whole or not, whatever stands in
// front), or whose first ":" follows only what shows as nothing (the codes 0 to
// 32 and 127, a UTF-8 byte-order mark, a no-break space). Other lines that do
// not start with ":" are comments and passed over; the byte-order mark at the
// file's very start is no part of its first line. False when the file cannot be read:
// the image is then an empty one marked as unreadable, so nothing of an earlier
// file is taken for this one.
bool ReadHexFile(const std::string& path, HexImage& image);

// The message that refuses to program a faulty image, naming the file and the
// line of its first fault; "" for a sound image.
std::string HexFileRefusal(const HexImage& image);
// The message that refuses to program or verify an image read from a file that
// gave no data record; "" for an image with data, and for none read yet.
std::string HexNoDataRefusal(const HexImage& image);

// "0000-1FFF": HexLow and HexHigh in upper-case hexadecimal of at least four digits.
std::string HexFileRangeText(const HexImage& image);
// The sum of HexBuffer from address 0 to HexHigh in upper-case hexadecimal.
std::string HexChecksumText(const HexImage& image);
