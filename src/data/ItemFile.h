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
//     ItemFileReader r = ItemFileReader::FromFile(path);   // fails 53 when missing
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
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Legacy.h"

class ItemFileWriter {
public:
    void Write(const std::string& text);
    void Write(const char* text) { Write(std::string(text)); }
    void Write(int16_t value);
    void Write(int32_t value);
    void Write(float value);
    void Write(double value);
    void Write(bool value);
    void Write(const Variant& value);
    void WriteEmpty();
    // Ends the record: CR LF.
    void EndRecord();
    // A whole line as it stands, followed by CR LF (no quoting, no separators).
    void WriteLine(const std::string& line);

    const std::string& Buffer() const { return buffer_; }
    void Clear();
    // Room for that many bytes in one piece (a file about as large as one before).
    void Reserve(size_t bytes) { buffer_.reserve(bytes); }

    // Writes the buffer as the whole file (replaced when it exists). Fails with
    // error 76 (path not found) or 75 (access) when the file cannot be written.
    void SaveTo(const std::string& path) const;
    // Appends the buffer to the file, creating it when it does not exist.
    void AppendTo(const std::string& path) const;

private:
    void Separate();
    std::string buffer_;
    bool inRecord_ = false;
};

class ItemFileReader {
public:
    explicit ItemFileReader(std::string data);
    // Reads the whole file; fails with error 53 when it does not exist. A file name
    // that does not exist exactly is looked for without regard to case in its folder.
    static ItemFileReader FromFile(const std::string& path);

    bool AtEnd() const;

    // The next item as a variant: unquoted number -> integer (int16_t when it fits,
    // else int32_t), float when the text is a single's text, else double, quoted -> text, empty -> empty, #TRUE#/#FALSE# -> flag,
    // any other unquoted text -> that text.
    Variant ReadItem();
    std::string ReadText();   // the item's text as it stands (numbers as written)
    int16_t ReadInt();        // numeric value rounded (not a number -> 0); overflow fails 6
    int32_t ReadLong();
    float ReadSingle();
    double ReadDouble();
    bool ReadBool();          // #TRUE#/#FALSE#, "True"/"False", else a number <> 0

    // The rest of the current line without its line end.
    std::string ReadLine();

    // Passes over the next record, telling what it holds: blank lines before it are
    // passed over; its items run to the line end that follows one of them (a quoted
    // item may hold line ends), which is consumed. A quoted item without its
    // closing quote fails 62. Seek(start) then reads the record's items.
    struct Record {
        size_t start = 0;    // the position of its first item
        std::string first;   // its first item's text
        int items = 0;       // how many items it holds
        int line = 0;        // the line (from 1) it starts on
    };
    Record ReadRecord();
    // Goes to a position of the data (one that Position() gave).
    void Seek(size_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }

    size_t Position() const { return pos_; }
    std::string_view Data() const { return data_; }
    // The line (from 1) that holds the position; a CR LF counts as one line end.
    int LineAt(size_t pos) const;
    // The number of the last line that holds anything but blanks.
    int LastLine() const;

private:
    // An item as it stands in the data (a view into data_, valid while the
    // reader lives).
    struct RawItem {
        std::string_view text;
        bool quoted = false;
    };
    RawItem NextRaw();
    RawItem ScanRaw();
    bool TakePlainWhole(int32_t& value, bool& negative);
    void SkipSeparator();
    double NumberOf(const RawItem& item) const;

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
