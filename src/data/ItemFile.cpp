#include "data/ItemFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/InputFile.h"
#include "platform/ProgramError.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------- writer

void ItemFileWriter::Grow(size_t bytes) {
    buffer_.resize(std::max({buffer_.size() * 2, used_ + bytes, size_t{256}}));
}

void ItemFileWriter::Reserve(size_t bytes) {
    if (buffer_.size() < bytes) buffer_.resize(bytes);
}

void ItemFileWriter::Append(const char* bytes, size_t size) {
    char* const p = Room(size);
    std::memcpy(p, bytes, size);
    used_ += size;
}

void ItemFileWriter::WriteQuoted(const char* text, size_t size) {
    char* p = Room(size + 3);
    Separate(p);
    *p++ = '"';
    // A double quote inside the text is written as an apostrophe.
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        *p++ = c == '"' ? '\'' : c;
    }
    *p++ = '"';
    used_ = static_cast<size_t>(p - buffer_.data());
}

void ItemFileWriter::Write(float value) {
    WriteEmpty();
    const std::string text = NumberToText(value);
    Append(text.data(), text.size());
}

void ItemFileWriter::Write(double value) {
    WriteEmpty();
    const std::string text = DoubleToText(value);
    Append(text.data(), text.size());
}

void ItemFileWriter::Write(bool value) {
    WriteEmpty();
    if (value)
        Append("#TRUE#", 6);
    else
        Append("#FALSE#", 7);
}

void ItemFileWriter::Write(const Variant& value) {
    struct Visitor {
        ItemFileWriter& w;
        void operator()(std::monostate) const { w.WriteEmpty(); }
        void operator()(bool b) const { w.Write(b); }
        void operator()(int16_t i) const { w.Write(i); }
        void operator()(int32_t i) const { w.Write(i); }
        void operator()(float f) const { w.Write(f); }
        void operator()(double d) const { w.Write(d); }
        void operator()(const std::string& s) const { w.Write(s); }
    };
    std::visit(Visitor{*this}, value);
}

void ItemFileWriter::WriteLine(const std::string& line) {
    if (inRecord_) EndRecord();
    Append(line.data(), line.size());
    EndRecord();
}

void ItemFileWriter::Clear() {
    used_ = 0;
    inRecord_ = false;
}

std::ofstream OpenFileForWriting(const std::string& path, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) {
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) RaiseError(err::PathNotFound);
        RaiseError(err::PathFileAccess);
    }
    return out;
}

static void WriteBytes(const std::string& path, const std::string& bytes, std::ios::openmode mode) {
    std::ofstream out = OpenFileForWriting(path, mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) RaiseError(err::PathFileAccess);
}

void ItemFileWriter::SaveTo(const std::string& path) const { WriteBytes(path, Buffer(), std::ios::trunc); }

void ItemFileWriter::AppendTo(const std::string& path) const { WriteBytes(path, Buffer(), std::ios::app); }

// ---------------------------------------------------------------- reader

ItemFileReader::ItemFileReader(std::string data) : data_(std::move(data)) {}

ItemFileReader ItemFileReader::FromFile(const std::string& path, TextFileKind kind) {
    const std::string found = FindFileNoCase(path);
    if (found.empty()) RaiseError(err::FileNotFound);
    return ItemFileReader(ReadTextFile(found, kind));
}

static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
static bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool ItemFileReader::AtEndSlow() const {
    for (size_t i = pos_; i < data_.size(); ++i) {
        const char c = data_[i];
        if (!IsSpace(c) && !IsLineEnd(c) && c != '\x1A') return false;
    }
    return true;
}

// Consumes the separator at the current position: a comma, or one line end
// (CR LF, LF or CR). Nothing at the end of the data.
void ItemFileReader::SkipSeparator() {
    if (pos_ >= data_.size()) return;
    const char c = data_[pos_];
    if (c == ',') {
        ++pos_;
    } else if (c == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (c == '\n') {
        ++pos_;
    }
}

ItemFileReader::RawItem ItemFileReader::NextRaw() {
    const RawItem item = ScanRaw();
    SkipSeparator();
    return item;
}

// The position of the first comma or line end from pos on (the end of the
// data when there is none). Every byte above ',' is passed over at once: the
// separators are all below it.
static size_t ItemEnd(std::string_view data, size_t pos) {
    const char* const begin = data.data();
    const char* const end = begin + data.size();
    const char* p = begin + pos;
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c > ',') continue;
        if (c == ',' || IsLineEnd(static_cast<char>(c))) break;
    }
    return static_cast<size_t>(p - begin);
}

// Passes an item of the plain shapes (quoted with its separator right after the
// closing quote, or unquoted without blanks, quotes or control bytes), the position
// then on the separator after it; false, the position unchanged, for any other.
bool ItemFileReader::PassPlainItem() {
    const char* const begin = data_.data();
    const char* const end = begin + data_.size();
    const char* p = begin + pos_;
    if (*p == '"') {
        const char* const close = FindQuote(p + 1, end);
        if (!close) return false;
        p = close + 1;
    } else {
        // Every byte above ',' belongs to the item; '#' (of a flag) and '!' do as well.
        while (static_cast<unsigned char>(*p) > ',' || *p == '#' || *p == '!') ++p;
    }
    const char c = *p;
    if (c != ',' && c != '\r' && c != '\n' && p != end) return false;
    pos_ = static_cast<size_t>(p - begin);
    return true;
}

// The item at the position, which then stands on the separator after it.
ItemFileReader::RawItem ItemFileReader::ScanRaw() {
    while (pos_ < data_.size() && IsSpace(data_[pos_])) ++pos_;
    if (pos_ >= data_.size()) RaiseError(err::InputPastEndOfFile);
    RawItem item;
    if (data_[pos_] == '"') {
        const size_t close = data_.find('"', pos_ + 1);
        if (close == std::string::npos) {
            pos_ = data_.size();
            RaiseError(err::InputPastEndOfFile);
        }
        item.text = std::string_view(data_).substr(pos_ + 1, close - pos_ - 1);
        item.quoted = true;
        pos_ = ItemEnd(data_, close + 1);
    } else {
        const size_t start = pos_;
        pos_ = ItemEnd(data_, pos_);
        size_t end = pos_;
        while (end > start && IsSpace(data_[end - 1])) --end;
        item.text = std::string_view(data_).substr(start, end - start);
    }
    return item;
}

// The value of a number written plainly: an optional minus, digits and an
// optional decimal point with digits, nothing else. Such a text is read by the
// legacy rules to the value strtod gives, which from_chars gives as well,
// without a copy. False for any other text, which takes the legacy road.
static bool PlainNumber(std::string_view s, double& value) {
    if (s.empty() || s.size() > 40) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    const size_t first = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == first) return false;
    const bool whole = i == s.size();
    if (i < s.size() && s[i] == '.') {
        const size_t point = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == point) return false;
    }
    if (i != s.size()) return false;
    if (whole && i - first <= 15) {
        // Whole numbers of up to 15 digits are exact in a double: no parse needed.
        int64_t digits = 0;
        for (size_t k = first; k < i; ++k) digits = digits * 10 + (s[k] - '0');
        value = static_cast<double>(digits);
        if (first == 1) value = -value;   // "-0" gives -0, as strtod does
        return true;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    return ec == std::errc() && end == s.data() + s.size();
}

double ItemFileReader::NumberOf(const RawItem& item) const {
    if (!item.quoted) {
        if (item.text == "#TRUE#") return -1.0;
        if (item.text == "#FALSE#") return 0.0;
    }
    double value = 0.0;
    if (PlainNumber(item.text, value)) return value;
    const std::string text(item.text);
    return IsNumberText(text) ? LeadingNumber(text) : 0.0;
}

// Whole number text: optional sign and digits only.
static bool IsWholeNumberText(std::string_view s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i >= s.size() || s.size() - i > 18) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

Variant ItemFileReader::ReadItem() {
    int32_t whole = 0;
    bool negative = false;
    if (TakePlainWhole(whole, negative)) {
        if (whole >= INT16_MIN && whole <= INT16_MAX) return static_cast<int16_t>(whole);
        return whole;
    }
    const RawItem item = NextRaw();
    if (item.quoted) return std::string(item.text);
    if (item.text.empty() || item.text == "#NULL#") return std::monostate{};
    if (item.text == "#TRUE#") return true;
    if (item.text == "#FALSE#") return false;
    if (IsWholeNumberText(item.text)) {
        long long v = 0;
        const size_t sign = item.text[0] == '+' ? 1 : 0;
        std::from_chars(item.text.data() + sign, item.text.data() + item.text.size(), v);
        if (v >= INT16_MIN && v <= INT16_MAX) return static_cast<int16_t>(v);
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        return static_cast<double>(v);
    }
    const std::string text(item.text);
    if (IsNumberText(text)) {
        // A single as the writer gives it reads back as a single, so it is written
        // again the same way; anything more precise stays a double.
        const double d = LeadingNumber(text);
        if (std::fabs(d) <= 3.4028234e38 && NumberToText(static_cast<float>(d)) == text)
            return static_cast<float>(d);
        return d;
    }
    return text;
}

std::string ItemFileReader::ReadTextSlow() { return std::string(NextRaw().text); }

void ItemFileReader::FailOverflow() { RaiseError(err::Overflow); }

int16_t ItemFileReader::ReadIntSlow() { return ToInteger(NumberOf(NextRaw())); }

int32_t ItemFileReader::ReadLongSlow() { return ToLong(NumberOf(NextRaw())); }

float ItemFileReader::ReadSingleSlow() { return ToSingle(NumberOf(NextRaw())); }

double ItemFileReader::ReadDoubleSlow() { return NumberOf(NextRaw()); }

bool ItemFileReader::ReadBoolSlow() {
    const RawItem item = NextRaw();
    if (item.text == "#TRUE#") return true;
    if (item.text == "#FALSE#") return false;
    const std::string upper = UpperText(std::string(item.text));
    if (upper == "#TRUE#" || upper == "TRUE") return true;
    if (upper == "#FALSE#" || upper == "FALSE") return false;
    return NumberOf(item) != 0.0;
}

// The line ends that lie in [from, to) of the data: each LF, and each CR that no
// LF follows (a CR LF ends its line at the LF). Behind the last byte stands a NUL.
static size_t CountLineEnds(const char* bytes, size_t from, size_t to) {
    size_t count = 0;
    size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time; most hold no line end at all.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; to - i >= 16; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf)));
        unsigned returns = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)));
        for (; feeds != 0; feeds &= feeds - 1) ++count;
        for (; returns != 0; returns &= returns - 1)
            if (bytes[i + static_cast<size_t>(__builtin_ctz(returns)) + 1] != '\n') ++count;
    }
#endif
    for (; i < to; ++i) {
        const char c = bytes[i];
        if (c == '\n' || (c == '\r' && bytes[i + 1] != '\n')) ++count;
    }
    return count;
}

int ItemFileReader::LineEnds(size_t from, size_t to) const {
    to = std::min(to, data_.size());
    return from < to ? static_cast<int>(CountLineEnds(data_.data(), from, to)) : 0;
}

int ItemFileReader::LineAt(size_t pos) const {
    // Counted on (or back) from the position asked last, so that asking record by
    // record costs one pass over the data.
    const size_t end = std::min(pos, data_.size());
    if (end >= countedTo_) {
        countedLine_ += static_cast<int>(CountLineEnds(data_.data(), countedTo_, end));
    } else if (countedTo_ - end < end) {
        countedLine_ -= static_cast<int>(CountLineEnds(data_.data(), end, countedTo_));
    } else {
        countedLine_ = 1 + static_cast<int>(CountLineEnds(data_.data(), 0, end));
    }
    countedTo_ = end;
    return countedLine_;
}

int ItemFileReader::LastLine() const {
    size_t last = data_.size();
    while (last > 0 && (IsSpace(data_[last - 1]) || IsLineEnd(data_[last - 1]) || data_[last - 1] == '\x1A')) --last;
    return last == 0 ? 0 : LineAt(last - 1);
}

std::string ItemFileReader::ReadLine() {
    if (pos_ >= data_.size()) RaiseError(err::InputPastEndOfFile);
    const size_t start = pos_;
    while (pos_ < data_.size() && !IsLineEnd(data_[pos_])) ++pos_;
    std::string line = data_.substr(start, pos_ - start);
    SkipSeparator();
    return line;
}

ItemFileReader::Record ItemFileReader::PassRecord() {
    while (pos_ < data_.size() && (IsSpace(data_[pos_]) || IsLineEnd(data_[pos_]))) ++pos_;
    Record record;
    record.start = pos_;
    for (;;) {
        // An item after the last comma of the data is empty.
        if (record.items == 0) {
            if (pos_ < data_.size()) record.first = ScanRaw().text;
        } else if (pos_ < data_.size() && !PassPlainItem()) {
            ScanRaw();
        }
        ++record.items;
        if (pos_ >= data_.size() || data_[pos_] != ',') break;
        ++pos_;
    }
    SkipSeparator();
    return record;
}

// ---------------------------------------------------------------- file names

std::string FindFileNoCase(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return "";
    if (fs::exists(path, ec)) return path;
    const fs::path p(path);
    fs::path dir = p.parent_path();
    const std::string wanted = LowerText(p.filename().string());
    if (dir.empty()) dir = ".";
    fs::directory_iterator it(dir, ec);
    if (ec) return "";
    for (const auto& entry : it) {
        if (LowerText(entry.path().filename().string()) == wanted) {
            return (p.parent_path().empty() ? entry.path().filename() : p.parent_path() / entry.path().filename())
                .string();
        }
    }
    return "";
}
