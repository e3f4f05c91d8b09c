/*
 * Finds the SNVT list a project uses and turns its text into table rows. A list passes first
 * through TypesOnce, which leaves out exact repeats, and then through Reader, which walks the
 * remaining lines with one current row and spreads a structure over one row per member.
 * ReadSNVTList fills the shared gSNVT and gTextSNVTIDs and reports trouble to the user, while
 * SNVTTypeNames runs the same steps on a private table and stays silent. The type names of the
 * program's own list are cached until its path, time or size changes.
 */
#include "store/SNVTList.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ItemFile.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

namespace fs = std::filesystem;

namespace {

// The lines of the list, read one after the other; reading past the end fails 62.
class Lines {
public:
    explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool AtEnd() const { return next_ >= lines_.size(); }
    std::string Next() {
        // A list that breaks off inside a type ends here; the error passes through Run to its
        // caller, and the rows filled so far stay.
        if (AtEnd()) RaiseError(err::InputPastEndOfFile);
        return lines_[next_++];
    }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The value of a keyword: the rest of the line from the second character after it.
bool ValueOf(const std::string& line, const std::string& keyword, std::string& value) {
    const size_t p = line.find(keyword);
    if (p == std::string::npos) return false;
    // The extra 1 skips the separator: in "Type ID: 5" the keyword covers positions 0 to 7, so the
    // value "5" starts at 9. A line that ends with the keyword gives an empty value, and a line
    // without it leaves the caller's string unchanged.
    const size_t from = p + keyword.size() + 1;
    value = from < line.size() ? line.substr(from) : "";
    return true;
}

template <typename T>
T NumberIn(const std::string& text) {
    const double d = RoundHalfEven(LeadingNumber(text));
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    // The range is tested before the cast, because converting a double that does not fit is
    // undefined. For int16_t, "40000" therefore gives 0, not a wrapped number.
    return (d >= lo && d <= hi) ? static_cast<T>(d) : T{0};
}

// A range number: hexadecimal, blanks ignored; up to four digits a 16-bit signed
// value, five to eight a 32-bit one.
int32_t HexNumber(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '\t') digits += c;
    // "FF FF" is joined to "&HFFFF" and gives -1, as four digits make a signed 16-bit value.
    return static_cast<int32_t>(LeadingNumber("&H" + digits));
}

// The count of "array [n]" in a text, 0 when it has none.
int16_t ArrayCount(const std::string& text) {
    const size_t p = text.find("array [");
    if (p == std::string::npos) return 0;
    // Skips the seven characters of "array [", so "array [4] of enum" is read from "4] of enum". A
    // count that does not fit 16 bits becomes 0, the same as no array.
    return NumberIn<int16_t>(text.substr(p + 7));
}

// The element type after "] of ".
std::string ElementType(const std::string& text) {
    const size_t p = text.find(']');
    // The 5 is the length of "] of ", so "array [4] of enum" gives "enum". A text that ends sooner
    // gives an empty type, which matches no known element type.
    return p == std::string::npos || p + 5 > text.size() ? std::string() : TrimText(text.substr(p + 5));
}

using SNVTTable = SlotTable<tSNVT, 801>;

// Reads the lines of a list into a table and the type numbers of its text types
// (gSNVT and gTextSNVTIDs for the list the project uses).
class Reader {
public:
    // The table and the set are held by reference and must outlive the reader. Neither is cleared
    // here, so the caller hands them over empty.
    Reader(std::vector<std::string> lines, SNVTTable& table, std::set<int16_t>& textIDs)
        : lines_(std::move(lines)), table_(table), textIDs_(textIDs) {}

    void Run() {
        while (!lines_.AtEnd()) HandleLine(lines_.Next());
    }

    int Ignored() const { return ignored_; }
    // Counts from the highest row number reached, including rows past the table's end; 0 means
    // that no "Type ID:" line was met.
    int Rows() const { return row_ + 1; }

private:
    // Gives the row to write to. Past the table's end it counts an ignored record and hands out a
    // cleared scratch row, so callers can write without a range check of their own. Use RowRef to
    // look at a row again without counting it.
    tSNVT& Row(int r) {
        if (r >= 0 && r < MaxSNVTs) return table_[static_cast<size_t>(r)];
        ++ignored_;
        scratch_ = tSNVT{};
        return scratch_;
    }

    // Handles one line outside a member description. The keyword lines of a type have to come
    // before its "Type:" line, because that line starts the expansion, which copies the name,
    // comment, format, length and field count gathered so far.
    void HandleLine(const std::string& line) {
        std::string v;
        if (ValueOf(line, "Type ID:", v)) {
            ++row_;
            Row(row_).TypeID = NumberIn<int16_t>(v);
        }
        // Lines ahead of the first "Type ID:" belong to no row.
        if (row_ < 0) return;
        tSNVT& row = RowRef(row_);
        if (ValueOf(line, "Name:", v)) row.Name = v;
        if (ValueOf(line, "Cmt:", v)) row.Cmt = v;
        if (ValueOf(line, "Fmt:", v)) row.Fmt = v;
        if (ValueOf(line, "Len:", v)) row.Len = NumberIn<int16_t>(v);
        // Read from directly after the colon, unlike the other values, so "Flds:6" keeps its
        // digit.
        if (const size_t p = line.find("Flds:"); p != std::string::npos) row.Flds = NumberIn<int16_t>(line.substr(p + 5));
        std::string t;
        if (!ValueOf(line, "Type:", t)) return;
        t = TrimText(t);
        // The array part is taken off first so that the comparisons below see the bare element
        // type: "array [3] of signed long" becomes count 3 and "signed long".
        if (Contains(t, "array [")) {
            row.Array = ArrayCount(t);
            t = ElementType(t);
        } else {
            row.Array = 1;
        }
        if (t == "unsigned long" || t == "unsigned short" || t == "signed short" || t == "unsigned char" ||
            t == "signed long" || t == "enum") {
            row.Type = t;
            ValueLines(row);
            // The order matters: ElementRules tests the code set here and overwrites the Size that
            // ValueLines has just read.
            row.IDType = GetSNVTBaseTypeCode(t);
            ElementRules(row, t == "unsigned char");
        } else if (t.rfind("enum ", 0) == 0) {
            row.Type = "enum";
            ValueLines(row);
            // An enum with further text after the word skips ElementRules, so an array of four
            // stays an array of four.
            row.IDType = 0;
        } else if (t.rfind("struct ", 0) == 0 && row.Name.size() >= 2 &&
                   row.Name.compare(row.Name.size() - 2, 2, "_f") == 0 && row.Len == 4 && row.Flds == 6) {
            // A float described as a structure: one row, its description skipped.
            row.Type = "float";
            row.IDType = 8;
            // The number of lines is fixed and their content is not looked at. The end test keeps
            // a list that stops within them from failing.
            for (int i = 0; i < 30 && !lines_.AtEnd(); ++i) lines_.Next();
        } else if (t.rfind("struct ", 0) == 0) {
            const size_t p = t.find("struct of ");
            // "struct of 3" gives 3 members. Without a count n is 0, and Structure then reads no
            // lines and leaves the row as it is.
            const int n = p == std::string::npos ? 0 : NumberIn<int16_t>(t.substr(p + 10));
            Structure(n);
        }
    }

    tSNVT& RowRef(int r) { return r >= 0 && r < MaxSNVTs ? table_[static_cast<size_t>(r)] : scratch_; }

    // The four-element rule, or the text rule for unsigned char.
    void ElementRules(tSNVT& row, bool text) {
        if (text) {
            textIDs_.insert(row.TypeID);
            // For "array [31] of unsigned char" Chars keeps the full 31, Size is capped at 15 and
            // Array becomes 1, so a text counts as one element. The type number goes into the set
            // so that text types can be told by number.
            row.Chars = std::max<int16_t>(row.Array, 1);
            row.IDType = 16;
            row.Size = std::min<int16_t>(row.Array, 15);
            row.Array = 1;
        } else if (row.IDType == 0 && row.Array == 4) {
            // Code 0 covers the element types without a code of their own, so "array [4] of
            // unsigned short" becomes a single s32_type of size 4. Four elements of "unsigned
            // long" have code 1 and remain an array.
            row.Type = "s32_type";
            row.IDType = 6;
            row.Size = 4;
            row.Array = 1;
        }
    }

    // The five value lines, consumed in any case.
    void ValueLines(tSNVT& row) {
        std::string v;
        // The lines are expected in the order Range, Scale, Offset, Size, Units. One that lacks
        // its keyword is still used up and leaves its field unchanged, which keeps the reader in
        // step with the next type or member.
        std::string line = lines_.Next();
        if (ValueOf(line, "Range:", v)) {
            const size_t comma = v.find(',');
            // "0000,00FF" gives 0 and 255. Without a comma the whole text is the minimum and the
            // maximum is 0.
            row.RangeMin = HexNumber(v.substr(0, comma));
            row.RangeMax = comma == std::string::npos ? 0 : HexNumber(v.substr(comma + 1));
        }
        line = lines_.Next();
        if (ValueOf(line, "Scale:", v)) {
            const size_t c1 = v.find(',');
            const size_t c2 = c1 == std::string::npos ? std::string::npos : v.find(',', c1 + 1);
            row.ScaleInc = NumberIn<int16_t>(v.substr(0, c1));
            // "1,-1,0" splits into 1, -1 and 0. With one comma only, c2 is npos and the length
            // comes out huge, so substr runs to the end of the text.
            row.ScaleFixed = c1 == std::string::npos ? 0 : NumberIn<int16_t>(v.substr(c1 + 1, c2 - c1 - 1));
            row.ScaleOffset = c2 == std::string::npos ? 0 : NumberIn<int16_t>(v.substr(c2 + 1));
        }
        line = lines_.Next();
        if (ValueOf(line, "Offset:", v)) row.Offs = NumberIn<int16_t>(v);
        line = lines_.Next();
        if (ValueOf(line, "Size:", v)) row.Size = NumberIn<int16_t>(v);
        line = lines_.Next();
        if (ValueOf(line, "Units:", v)) row.Units = v;
    }

    // Reads lines up to the next member line (" is "); k follows the "array [" counts.
    std::string NextMemberLine(int16_t& k) {
        for (;;) {
            const std::string line = lines_.Next();
            const int16_t n = ArrayCount(line);
            // Set anew for each line, so the count returned is that of the member line itself and
            // not of a line skipped before it; no count, or 0, gives 1.
            k = n > 0 ? n : 1;
            if (Contains(line, " is ")) return line;
        }
    }

    static std::string MemberName(const std::string& line) {
        const size_t b = line.find_first_not_of(" \t");
        const size_t is = line.find(" is ");
        // "  value is enum" gives "value". When only blanks stand before " is ", b lies beyond it
        // and the name is empty.
        return b == std::string::npos || b > is ? std::string() : line.substr(b, is - b);
    }

    // Fills row r from the type's common fields and the member's own line, then uses up the
    // member's five value lines, so the next search for a member starts after them. The line must
    // contain " is ", which NextMemberLine guarantees.
    void FillMember(int r, const tSNVT& type, const std::string& name, const std::string& line, int16_t defaultArray) {
        tSNVT& row = Row(r);
        row = tSNVT{};
        row.TypeID = type.TypeID;
        row.Cmt = type.Cmt;
        row.Fmt = type.Fmt;
        row.Len = type.Len;
        row.Flds = type.Flds;
        row.Name = name;
        row.Type = TrimText(line.substr(line.find(" is ") + 4));
        if (Contains(row.Type, "array [")) {
            row.Array = ArrayCount(row.Type);
            row.Type = ElementType(row.Type);
        } else {
            // Applies only when the member's type gives no array count itself.
            row.Array = defaultArray;
        }
        ValueLines(row);
        row.IDType = GetSNVTBaseTypeCode(row.Type);
        ElementRules(row, Contains(row.Type, "unsigned char"));
    }

    void Structure(int n) {
        // Has to be a copy: the first FillMember clears this very row, and the later members still
        // need its fields and name.
        const tSNVT type = RowRef(row_);   // the first member takes the type's own row
        const std::string T = type.Name;
        int r = row_;
        for (int i = 0; i < n; ++i) {
            int16_t k = 1;
            const std::string line = NextMemberLine(k);
            const size_t so = line.find(" struct of ");
            // The member is itself a structure. For type T, "zone is array [3] of struct of 2"
            // gives k = 3 and m = 2, hence six rows. They are ordered by member first:
            // T.zone[0].lo, T.zone[1].lo, T.zone[2].lo, and then the same three for the second
            // member.
            if (so != std::string::npos) {
                const size_t b = line.find_first_not_of(" \t");
                const size_t e = line.find(' ', b);
                const std::string N = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
                const int m = NumberIn<int16_t>(line.substr(so + 11));
                for (int j = 0; j < m; ++j) {
                    int16_t unused = 1;
                    const std::string memberLine = NextMemberLine(unused);
                    const std::string member = MemberName(memberLine);
                    if (k < 2) {
                        FillMember(r++, type, T + "." + N + "." + member, memberLine, k);
                    } else {
                        const int first = r;
                        FillMember(r++, type, T + "." + N + "[0]." + member, memberLine, 1);
                        // The description stands in the list once, so the other elements copy the
                        // filled row and change only the name. RowRef also finds it when it went
                        // to the scratch row, without counting it again.
                        const tSNVT copy = RowRef(first);
                        for (int q = 1; q < k; ++q) {
                            tSNVT& row = Row(r++);
                            row = copy;
                            row.Name = T + "." + N + "[" + std::to_string(q) + "]." + member;
                        }
                    }
                }
            } else {
                FillMember(r++, type, T + "." + MemberName(line), line, 1);
            }
        }
        // Leaves row_ on the last member, so the next type starts on the row after it. With no
        // members it stays put, or the next type would overwrite this one.
        row_ = n > 0 ? r - 1 : row_;
    }

    Lines lines_;
    SNVTTable& table_;
    std::set<int16_t>& textIDs_;
    // Before the first type; each "Type ID:" line steps it up by one.
    int row_ = -1;
    int ignored_ = 0;
    tSNVT scratch_;
};

// The lines of a list, with a type that repeats an earlier one line for line left
// out, so that it makes its rows once; `repeats` names the types whose number or
// name another type has already (with both lines).
std::vector<std::string> TypesOnce(ItemFileReader& r, std::vector<std::string>& repeats) {
    std::vector<std::string> all;
    while (!r.AtEnd()) all.push_back(r.ReadLine());
    std::vector<bool> dropped(all.size(), false);
    std::unordered_set<std::string> texts;                 // every type read, line for line
    std::unordered_map<int16_t, size_t> lineOfNumber;      // the first type of each number
    std::unordered_map<std::string, size_t> lineOfName;    // and of each name
    // An end-of-file mark (0x1A) counts as blank, so a last type followed by one still equals its
    // earlier copy.
    const auto isBlank = [](const std::string& l) { return l.find_first_not_of(" \t\x1A") == std::string::npos; };
    const auto lines = [](size_t a, size_t b) {
        return " on line " + std::to_string(a + 1) + " and line " + std::to_string(b + 1);
    };
    for (size_t first = 0; first < all.size(); ++first) {
        std::string v;
        // Lines before the first type are kept as they are.
        if (!ValueOf(all[first], "Type ID:", v)) continue;
        const int16_t id = NumberIn<int16_t>(v);
        // The type's lines run to the next type; blank lines at its end do not count.
        size_t end = first + 1;
        while (end < all.size() && all[end].find("Type ID:") == std::string::npos) ++end;
        size_t last = end;
        while (last > first + 1 && isBlank(all[last - 1])) --last;
        std::string text, name;
        for (size_t k = first; k < last; ++k) {
            // The line ends are part of the text compared, so the same characters broken into
            // lines differently do not match.
            text += all[k];
            text += '\n';
            if (name.empty() && ValueOf(all[k], "Name:", v)) name = TrimText(v);
        }
        // An exact copy is dropped without a report; the first one stands. Types that share only a
        // number or a name are both kept and noted in repeats.
        if (!texts.insert(text).second) {
            for (size_t k = first; k < last; ++k) dropped[k] = true;
            continue;
        }
        // emplace keeps the earlier entry, so every later repeat is reported against the first
        // line that had the number or name. A type that repeats both is reported for its number
        // only.
        const auto number = lineOfNumber.emplace(id, first);
        const bool nameSeen = !name.empty() && !lineOfName.emplace(name, first).second;
        if (!number.second)
            repeats.push_back("the type number " + std::to_string(id) + lines(number.first->second, first));
        else if (nameSeen)
            repeats.push_back("the type name " + name + lines(lineOfName[name], first));
        // The loop's own step then lands on the next "Type ID:" line.
        first = end - 1;
    }
    std::vector<std::string> kept;
    for (size_t i = 0; i < all.size(); ++i)
        if (!dropped[i]) kept.push_back(std::move(all[i]));
    return kept;
}

// Failures to open the file, for which choosing another one can help; ReadSNVTList gives up on
// other errors.
bool IsOpenFailure(int32_t number) {
    return number == err::FileNotFound || number == err::PathFileAccess || number == err::PathNotFound;
}

}  // namespace

// Gives 0 for every type not named here, such as "unsigned short" or "enum". The codes 6, 8 and 16
// are set by Reader from more than the type's name.
int16_t GetSNVTBaseTypeCode(const std::string& elementType) {
    if (elementType == "unsigned long") return 1;
    if (elementType == "signed short") return 4;
    if (elementType == "signed long") return 5;
    return 0;
}

std::string DefaultSNVTFile() {
    // A stored path wins without a check that the file exists; ReadSNVTList stores the one the
    // user picks.
    const std::string stored = TheSettings().GetSetting("Variablen", "SNVTPath", "");
    if (!stored.empty()) return stored;
    return TheProgram().folder + "/SNVT.LST";
}

std::string ProjectFolderSNVTList(const std::string& folder) {
    std::error_code ec;
    // The name is appended directly, so the folder needs its trailing separator, as FolderOf
    // returns it.
    const std::string snvt = FindFileNoCase(folder + "SNVT.lst");
    if (snvt.empty()) return "";
    // An empty file stands for none, and so does one that holds nothing but a
    // UTF-8 byte-order mark (which every reader passes over); a name that is no
    // file at all (a folder, a FIFO) is taken, so that its reading refuses it,
    // naming it.
    const fs::file_status st = fs::status(snvt, ec);
    // When the status or size cannot be had, the name is still returned, so the trouble shows up
    // when the list is read and is not taken for a missing list.
    if (ec || st.type() != fs::file_type::regular) return snvt;
    const uintmax_t size = fs::file_size(snvt, ec);
    if (ec) return snvt;
    if (size == 0) return "";
    if (size == 3) {
        try {
            if (ReadBinaryFile(snvt) == "\xEF\xBB\xBF") return "";
        } catch (const ProgramError&) {
            // Its reading says why it cannot be read.
        }
    }
    return snvt;
}

std::string SNVTListOfProject(const std::string& folder) {
    const std::string own = ProjectFolderSNVTList(folder);
    return own.empty() ? DefaultSNVTFile() : own;
}

void ReadSNVTList(const std::vector<std::string>& lookedAt, bool ask) {
    // Set before the attempt, so it names the list even when the reading fails.
    gSNVTListRead = gSNVTFile;
    gTextSNVTIDs.clear();
    std::optional<ItemFileReader> file;
    // Repeats until a list opens: each failed choice brings its message and the dialog again. It
    // is left early by an error other than an open failure, by ask being false, or by Cancel,
    // which throws.
    while (!file) {
        try {
            file.emplace(ItemFileReader::FromFile(gSNVTFile, TextFileKind::SNVTList));
        } catch (const ProgramError& e) {
            if (e.Number() == err::FileNotFound) {
                std::string places;
                for (const std::string& place : lookedAt) places += "\r\n" + place;
                MsgBox("No SNVT list was found. It was looked for at:" + places + "\r\n" + gSNVTFile);
            } else {
                MsgBox("The SNVT list " + gSNVTFile + " cannot be read: " + e.Description());
            }
            if (!IsOpenFailure(e.Number())) return;
            if (!ask) {
                // With no list and no question allowed, the table is emptied so that no types of
                // an earlier list remain.
                for (auto& row : gSNVT) row = tSNVT{};
                return;
            }
            FileDialogSpec spec;
            spec.title = "SNVT-List open";
            spec.filter = "SNVT-List (*.lst)|*.lst|All Files (*.*)|*.*";
            spec.defaultExt = "lst";
            spec.fileName = gSNVTFile;
            const std::optional<std::string> chosen = TheUi().FileOpen(spec);
            if (!chosen) throw ProgramError(SNVTOpenCancelled, "CommonDialog", "Cancel was selected.");
            gSNVTFile = gSNVTListRead = *chosen;
            TheSettings().SaveSetting("Variablen", "SNVTPath", gSNVTFile);
        }
    }
    // Cleared only once a list is open, so a cancelled dialog leaves the earlier rows in place.
    for (auto& row : gSNVT) row = tSNVT{};
    std::vector<std::string> repeats;
    Reader reader(TypesOnce(*file, repeats), gSNVT, gTextSNVTIDs);
    try {
        reader.Run();
    } catch (const ProgramError& e) {
        MsgBox("The SNVT list " + gSNVTFile + " cannot be read: " + e.Description());
    }
    if (!repeats.empty()) {
        std::string text = "The SNVT list " + gSNVTFile + " holds a type twice:";
        for (const std::string& r : repeats) text += "\r\n" + r;
        MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
    }
    if (reader.Ignored() > 0)
        MsgBox(std::to_string(reader.Ignored()) + " SNVT records ignored", MsgButtons::OK, MsgIcon::Exclamation);
    else if (reader.Rows() == 0)
        MsgBox("No SNVT types found in " + gSNVTFile, MsgButtons::OK, MsgIcon::Exclamation);
}

// Returns each type name once, in the order of the list, without touching gSNVT or showing a
// message.
std::vector<std::string> SNVTTypeNames(const std::string& path) {
    std::vector<std::string> names;
    try {
        ItemFileReader file = ItemFileReader::FromFile(path, TextFileKind::SNVTList);
        std::vector<std::string> repeats;
        auto table = std::make_unique<SNVTTable>();
        std::set<int16_t> textIDs;
        Reader reader(TypesOnce(file, repeats), *table, textIDs);
        try {
            reader.Run();
        } catch (const ProgramError&) {
            // The rows read before the failure stand, as in the table.
        }
        std::unordered_set<std::string> met;
        for (int r = 0; r < MaxSNVTs; ++r) {
            const std::string& name = (*table)[static_cast<size_t>(r)].Name;
            if (name.empty()) continue;
            // The member rows "T.a" and "T.b" both shorten to "T", which is added once; a name
            // without a dot is taken whole.
            std::string type = name.substr(0, name.find('.'));
            if (met.insert(type).second) names.push_back(std::move(type));
        }
    } catch (const ProgramError&) {
        // A list that cannot be read has no types.
    }
    return names;
}

namespace {

// The program's list as last read, and the file it was read from.
struct ProgramListRead {
    std::string path;
    fs::file_time_type time;
    uintmax_t size = 0;
    std::vector<std::string> names;
};
ProgramListRead gProgramListRead;
// Tells a filled cache from a fresh or forgotten one.
bool gProgramListReadOnce = false;

}  // namespace

void ForgetProgramSNVTTypeNames() {
    gProgramListRead = ProgramListRead{};
    gProgramListReadOnce = false;
}

// Returns a reference into the cache, whose content a later call or ForgetProgramSNVTTypeNames may
// replace; copy the names to keep them.
const std::vector<std::string>& ProgramSNVTTypeNames() {
    ProgramListRead& read = gProgramListRead;
    bool& once = gProgramListReadOnce;
    const std::string spelled = TheProgram().folder + "/SNVT.LST";
    std::string path = FindFileNoCase(spelled);
    if (path.empty()) path = spelled;
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(path, ec);
    // The size is not asked for after a failed time query, since a success there would clear ec
    // and hide the failure.
    const uintmax_t size = ec ? 0 : fs::file_size(path, ec);
    if (ec) {
        read = ProgramListRead{path, {}, 0, {}};
        // Makes the next call look again, so a list that appears later is read.
        once = false;
        return read.names;
    }
    if (once && read.path == path && read.time == time && read.size == size) return read.names;
    // Time and size were taken before the reading, so a change made meanwhile shows as a
    // difference on the next call. An unreadable list is cached too, with no names, until one of
    // them changes.
    read = ProgramListRead{path, time, size, SNVTTypeNames(path)};
    once = true;
    return read.names;
}
