#pragma once
// Item files: the text files of the project (project file, variable list, Init.ini,
// bitmap library, error log) are sequences of records, one record per line, each a
// list of items separated by commas and ended by CR LF.
//
// Writing (ItemFileWriter collects the text in a buffer; save it when done):
//
//     ItemFileWriter w;
//     w.Write("Page1");            // text: "Page1" (a double quote inside becomes ')
//     w.Write(int16_t{3});         // integer / long: 3, -3
//     w.Write(1.5f);               // single: 1.5 (seven significant digits, "." decimal sign)
//     w.Write(true);               // flag: #TRUE# / #FALSE#
//     w.Write(someVariant);        // by its content; the empty variant writes nothing
//     w.WriteEmpty();              // an empty item
//     w.EndRecord();               // CR LF
//     w.SaveTo(path);              // or AppendTo(path), or Buffer()
//
//   gives the line   "Page1",3,1.5,#TRUE#,<variant>,<empty> CR LF
//
// Reading (ItemFileReader over a buffer or a file):
//
//     ItemFileReader r = ItemFileReader::FromFile(path, TextFileKind::VariableList);
//         // read through InputFile (InputFile.h): fails 53 when missing, 75 when it
//         // cannot be read, 54 when not text
//     while (!r.AtEnd()) {
//         std::string name = r.ReadText();
//         int16_t n = r.ReadInt();
//         Variant v = r.ReadItem();
//         ...
//     }
//
//   Items are separated by a comma or a line end (CR LF, LF or CR), so a record may
//   run on over the next line and a request goes on where the previous one stopped.
//   Blanks and tabs in front of an item are skipped. A quoted item runs to the next
//   double quote (commas and line ends included); anything between the closing quote
//   and the next separator is dropped. An unquoted item runs to the next comma or line
//   end, without its trailing blanks. A request at the end of the data, or a quoted
//   item whose closing quote is missing, fails with error 62 "Input past end of file".
//   AtEnd() is true when nothing but blanks and line ends is left.
//   ReadLine() returns the rest of the current line without its line end.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/InputFile.h"
#include "platform/Legacy.h"

class ItemFileWriter {
public:
    void Write(const std::string& text) { WriteQuoted(text.data(), text.size()); }
    void Write(const char* text) { WriteQuoted(text, std::char_traits<char>::length(text)); }
    void Write(std::string_view text) { WriteQuoted(text.data(), text.size()); }
    void Write(int16_t value) { WriteWhole(value); }
    void Write(int32_t value) { WriteWhole(value); }
    void Write(float value);
    void Write(double value);
    void Write(bool value);
    void Write(const Variant& value);
    void WriteEmpty() {
        char* p = Room(1);
        Separate(p);
        used_ = static_cast<size_t>(p - buffer_.data());
    }
    // Ends the record: CR LF.
    void EndRecord() {
        char* p = Room(2);
        *p++ = '\r';
        *p++ = '\n';
        used_ = static_cast<size_t>(p - buffer_.data());
        inRecord_ = false;
    }
    // A whole line as it stands, followed by CR LF (no quoting, no separators).
    void WriteLine(const std::string& line);

    // The whole text, once writing is done: asking for it cuts off the room taken
    // ahead, which the next write takes again (View() is the cheap look while
    // writing goes on).
    const std::string& Buffer() const {
        buffer_.resize(used_);
        return buffer_;
    }
    // What was written so far, without trimming the room ahead (valid until the
    // next write).
    std::string_view View() const { return {buffer_.data(), used_}; }
    void Clear();
    // Room for that many bytes in one piece (a file about as large as one before).
    void Reserve(size_t bytes);

    // Writes the buffer as the whole file (replaced when it exists). Fails with
    // error 76 (path not found) or 75 (access) when the file cannot be written.
    void SaveTo(const std::string& path) const;
    // Appends the buffer to the file, creating it when it does not exist.
    void AppendTo(const std::string& path) const;

private:
    // The items are written straight into the buffer: its bytes from used_ on are
    // room taken ahead, cut off when the buffer is asked for.
    char* Room(size_t bytes) {
        if (buffer_.size() - used_ < bytes) Grow(bytes);
        return buffer_.data() + used_;
    }
    void Grow(size_t bytes);
    void Separate(char*& p) {
        if (inRecord_) *p++ = ',';
        inRecord_ = true;
    }
    void WriteQuoted(const char* text, size_t size);
    void WriteWhole(int32_t value) {
        // A separator, a minus and ten digits at most.
        char* p = Room(12);
        Separate(p);
        uint32_t magnitude = static_cast<uint32_t>(value);
        if (value < 0) {
            *p++ = '-';
            magnitude = 0u - magnitude;
        }
        // The digits go straight into the room, the last one first. (Made on the
        // stack and copied, they would be read back before their bytes had
        // settled, which stalls the processor on every number.)
        const uint32_t m = magnitude;
        const size_t count = 1 + (m >= 10u) + (m >= 100u) + (m >= 1000u) + (m >= 10000u) + (m >= 100000u) +
                             (m >= 1000000u) + (m >= 10000000u) + (m >= 100000000u) + (m >= 1000000000u);
        char* d = p + count;
        do {
            *--d = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        p += count;
        used_ = static_cast<size_t>(p - buffer_.data());
    }
    void Append(const char* bytes, size_t size);

    mutable std::string buffer_;
    size_t used_ = 0;
    bool inRecord_ = false;
};

class ItemFileReader {
public:
    explicit ItemFileReader(std::string data);
    // Reads the whole text file (InputFile.h); fails with error 53 when it does not
    // exist. A file name that does not exist exactly is looked for without regard to
    // case in its folder.
    static ItemFileReader FromFile(const std::string& path, TextFileKind kind);

    bool AtEnd() const {
        // Nearly always an item follows at once.
        if (pos_ < data_.size()) {
            const char c = data_[pos_];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\x1A') return false;
        }
        return AtEndSlow();
    }

    // The next item as a variant: unquoted number -> integer (int16_t when it fits,
    // else int32_t), float when the text is a single's text, else double, quoted -> text, empty -> empty, #TRUE#/#FALSE# -> flag,
    // any other unquoted text -> that text.
    Variant ReadItem();
    // The item's text as it stands (numbers as written).
    std::string ReadText() {
        std::string_view text;
        return TakeQuoted(text) ? std::string(text) : ReadTextSlow();
    }
    // The same as a view into the data, valid while the reader lives.
    std::string_view ReadTextView() {
        std::string_view text;
        return TakeQuoted(text) ? text : NextRaw().text;
    }
    // Numeric value rounded (not a number -> 0); overflow fails 6.
    int16_t ReadInt() {
        int32_t whole = 0;
        bool negative = false;
        if (!TakePlainWhole(whole, negative)) return ReadIntSlow();
        if (whole < INT16_MIN || whole > INT16_MAX) FailOverflow();
        return static_cast<int16_t>(whole);
    }
    int32_t ReadLong() {
        int32_t whole = 0;
        bool negative = false;
        return TakePlainWhole(whole, negative) ? whole : ReadLongSlow();
    }
    float ReadSingle() {
        int32_t whole = 0;
        bool negative = false;
        if (!TakePlainWhole(whole, negative)) return ReadSingleSlow();
        // "-0" gives -0, as the number's text read in full does
        return whole == 0 && negative ? -0.0f : static_cast<float>(static_cast<double>(whole));
    }
    double ReadDouble() {
        int32_t whole = 0;
        bool negative = false;
        if (!TakePlainWhole(whole, negative)) return ReadDoubleSlow();
        // "-0" gives -0, as the number's text read in full does
        return whole == 0 && negative ? -0.0 : static_cast<double>(whole);
    }
    // #TRUE#/#FALSE#, "True"/"False", else a number <> 0.
    bool ReadBool() {
        // The flags as the writer gives them are taken straight from the bytes.
        const char* const p = data_.data() + pos_;
        const size_t left = data_.size() - pos_;
        if (left >= 6 && std::memcmp(p, "#TRUE#", 6) == 0 && TakeSeparatorAt(pos_ + 6)) return true;
        if (left >= 7 && std::memcmp(p, "#FALSE#", 7) == 0 && TakeSeparatorAt(pos_ + 7)) return false;
        return ReadBoolSlow();
    }

    // The rest of the current line without its line end.
    std::string ReadLine();

    // Passes over the next record, telling what it holds: blank lines before it are
    // passed over; its items run to the line end that follows one of them (a quoted
    // item may hold line ends), which is consumed. A quoted item without its
    // closing quote fails 62. Seek(start) then reads the record's items.
    struct Record {
        size_t start = 0;    // the position of its first item
        std::string_view first;   // its first item's text (valid while the reader lives)
        int items = 0;       // how many items it holds
        int line = 0;        // the line (from 1) it starts on
    };
    Record ReadRecord() {
        Record record = PassRecord();
        record.line = LineAt(record.start);
        return record;
    }
    // The same without its line (left 0), which takes a count of the line ends
    // in front of it.
    Record PassRecord();
    // Goes to a position of the data (one that Position() gave).
    void Seek(size_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }

    size_t Position() const { return pos_; }
    std::string_view Data() const { return data_; }
    // The line (from 1) that holds the position; a CR LF counts as one line end.
    int LineAt(size_t pos) const;
    // The line ends in [from, to) of the data: each LF, and each CR that no LF
    // follows.
    int LineEnds(size_t from, size_t to) const;
    // The number of the last line that holds anything but blanks.
    int LastLine() const;

private:
    // An item as it stands in the data (a view into data_, valid while the
    // reader lives).
    struct RawItem {
        std::string_view text;
        bool quoted = false;
    };
    bool AtEndSlow() const;
    RawItem NextRaw();
    RawItem ScanRaw();
    bool PassPlainItem();
    void SkipSeparator();
    double NumberOf(const RawItem& item) const;

    // The fast roads of the typed reads. Each takes an item of the plain shape the
    // writer gives and passes the separator after it; for any other item it
    // leaves the position as it is, and the full rules read it. The data always
    // has a NUL behind its last byte (a std::string's), so a look one byte past
    // the item needs no bounds check.

    // The first double quote in [p, end), or null. Most quoted texts are short:
    // their first sixteen bytes are looked at in one step.
    static const char* FindQuote(const char* p, const char* end) {
#if defined(__SSE2__)
        if (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))));
            if (quotes != 0) return p + __builtin_ctz(quotes);
            p += 16;
        }
#endif
        return static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
    }
    // Passes the separator at `at` (a comma, a line end, or the end of the data).
    bool TakeSeparatorAt(size_t at) {
        const char* p = data_.data() + at;
        const char c = *p;
        if (c == ',' || c == '\n') {
            ++p;
        } else if (c == '\r') {
            ++p;
            if (*p == '\n') ++p;
        } else if (at != data_.size()) {
            return false;
        }
        pos_ = static_cast<size_t>(p - data_.data());
        return true;
    }
    // A whole number written plainly (an optional minus and one to nine digits, no
    // blanks) up to its separator.
    bool TakePlainWhole(int32_t& value, bool& negative) {
        const char* const start = data_.data() + pos_;
        const bool minus = *start == '-';
        const char* const first = start + minus;
        const char* p = first;
        uint32_t v = 0;
        for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p) v = v * 10 + digit;
        if (static_cast<size_t>(p - first) - 1 >= 9) return false;   // no digit, or more than nine
        if (!TakeSeparatorAt(static_cast<size_t>(p - data_.data()))) return false;
        negative = minus;
        value = minus ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
        return true;
    }
    // A quoted item whose closing quote is followed by its separator.
    bool TakeQuoted(std::string_view& text) {
        const char* const open = data_.data() + pos_;
        if (*open != '"') return false;
        const char* const close = FindQuote(open + 1, data_.data() + data_.size());
        if (!close) return false;
        const size_t start = pos_ + 1;
        if (!TakeSeparatorAt(static_cast<size_t>(close + 1 - data_.data()))) return false;
        text = std::string_view(data_.data() + start, static_cast<size_t>(close - open - 1));
        return true;
    }
    std::string ReadTextSlow();
    int16_t ReadIntSlow();
    int32_t ReadLongSlow();
    float ReadSingleSlow();
    double ReadDoubleSlow();
    bool ReadBoolSlow();
    [[noreturn]] static void FailOverflow();

    std::string data_;
    size_t pos_ = 0;
    mutable size_t countedTo_ = 0;   // LineAt's last position and its line
    mutable int countedLine_ = 1;
};

// The existing file for a path: the path itself when it exists, else a file of the
// same name in any case in the same folder, else "".
std::string FindFileNoCase(const std::string& path);

// Opens a file for binary writing with the given mode (trunc or app). A missing
// folder fails with error 76, any other failure to open with error 75.
std::ofstream OpenFileForWriting(const std::string& path, std::ios::openmode mode);
