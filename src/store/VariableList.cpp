#include "store/VariableList.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/Backup.h"
#include "store/BindingFaults.h"
#include "store/DeclaredNames.h"
#include "store/ElementAliases.h"
#include "store/InternalVariables.h"
#include "data/ItemFile.h"
#include "store/ReaderMessages.h"
#include "data/Lookups.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t PageSize = 4096;
constexpr int32_t RamOrigin = 0x2000;
constexpr int32_t FixedAddressLimit = 0x2FFF;   // predefined variables lie below
constexpr int MaxNVSlots = 63;                  // the list keeps slots 0..62
constexpr const char* EndOfBlock = "@EndOfBlock";

bool StartsWithAt(std::string_view name) { return !name.empty() && name[0] == '@'; }

// A Faktor of 0 (or empty) becomes 1 and an Offset that is not a number 0, as the
// reader would take them, so that a list reads back as it was written.
void FixFactor(tVariable& v) {
    if (!IsNumeric(v.Offset)) v.Offset = int16_t{0};
    if (IsEmpty(v.Faktor) || (IsNumeric(v.Faktor) && VariantToDouble(v.Faktor) == 0.0)) v.Faktor = int16_t{1};
}

void NormalizeRead(tVariable& v) {
    if (!IsNumeric(v.Offset)) v.Offset = int16_t{0};
    if (!IsNumeric(v.Faktor)) v.Faktor = int16_t{1};
}

// ------------------------------------------------------------ record layouts

const char* const kVarColumns[] = {"Typ", "Bytes", "Laenge", "Dezimal", "Array", "Adresse", "Bereich",
                                   "Offset", "Faktor", "SNVTVariable", "Init", "Backup", "Differential",
                                   "BlockLen", "SavingCycle", "Comment", "Popup-Relation", "Popup-Value",
                                   "Memory-location", "NoPropagate", "UserEditPropagate"};
const char* const kEnumColumns[] = {".ID", ".MaxLen", ".MaxEntries", "EntryIndex", ".Entry(j)", ".Cmt"};
const char* const kNVColumns[] = {".TypeID", ".Type", ".IO", ".Modifier", ".Class", ".BindInfo",
                                  ".SDString", ".Array", ".Init", ".Polling", ".ScaleInc", ".Cmt"};
const char* const kSchedulerColumns[] = {"Variable0", "Variable1", "Variable2", "Variable3"};
const char* const kLogicColumns[] = {"Logic/Comare.Name", ".Result", ".CompareRelation", ".CompareValue",
                                     ".Logic", ".InVars(0)", ".InVars(1)", ".InVars(2)", ".InVars(3)",
                                     ".InVars(4)", ".InVars(5)", ".InVars(6)", ".InVars(7)", ".Comment"};

template <size_t N>
void WriteTrailer(ItemFileWriter& w, const char* const (&columns)[N]) {
    w.Write(EndOfBlock);
    for (const char* c : columns) w.Write(c);
    w.EndRecord();
}

void WriteVariable(ItemFileWriter& w, const tVariable& v) {
    w.Write(v.Name);
    w.Write(v.Typ);
    w.Write(v.Bytes);
    w.Write(v.Laenge);
    w.Write(v.Dezimal);
    w.Write(v.Array);
    w.Write(v.Adresse);
    w.Write(v.Bereich);
    w.Write(v.Offset);
    w.Write(v.Faktor);
    w.Write(v.SNVTVariable);
    w.Write(v.Init);
    w.Write(v.Backup);
    w.Write(v.Differential);
    w.Write(v.BlockLen);
    w.Write(v.SavingCycle);
    w.Write(v.Comment);
    w.Write(v.PopupRelation);
    w.Write(v.PopupValue);
    w.Write(v.MemoryLocation);
    w.Write(v.NoPropagate);
    w.Write(v.UserEditPropagate);
    w.EndRecord();
}

// Reads one variable record of `items` items (17, 19, 20, 21 or 22) into a fresh
// variable (left half read when a field fails).
void ReadVariable(ItemFileReader& r, int items, tVariable& v) {
    v.Name = r.ReadText();
    v.Typ = r.ReadInt();
    v.Bytes = r.ReadInt();
    v.Laenge = r.ReadInt();
    v.Dezimal = r.ReadInt();
    v.Array = r.ReadInt();
    v.Adresse = r.ReadLong();
    v.Bereich = r.ReadText();
    v.Offset = r.ReadItem();
    v.Faktor = r.ReadItem();
    v.SNVTVariable = r.ReadText();
    v.Init = r.ReadItem();
    v.Backup = r.ReadText();
    v.Differential = r.ReadInt();
    v.BlockLen = r.ReadInt();
    v.SavingCycle = r.ReadInt();
    v.Comment = r.ReadText();
    if (items >= 18) v.PopupRelation = r.ReadText();
    if (items >= 19) v.PopupValue = r.ReadSingle();
    if (items >= 20) v.MemoryLocation = r.ReadInt();
    if (items >= 21) v.NoPropagate = r.ReadBool();
    if (items >= 22) v.UserEditPropagate = r.ReadBool();
}

struct EnumRecord {
    std::string name;
    int16_t id = 0, maxLen = 0, maxEntries = 0, index = 0;
    std::string entry, cmt;
};

EnumRecord ReadEnum(ItemFileReader& r) {
    EnumRecord e;
    e.name = r.ReadText();
    e.id = r.ReadInt();
    e.maxLen = r.ReadInt();
    e.maxEntries = r.ReadInt();
    e.index = r.ReadInt();
    e.entry = r.ReadText();
    e.cmt = r.ReadText();
    return e;
}

tNV ReadNV(ItemFileReader& r) {
    tNV n;
    n.Name = r.ReadText();
    n.TypeID = r.ReadInt();
    n.Type = r.ReadText();
    n.IO = r.ReadText();
    n.Modifier = r.ReadText();
    n.Class = r.ReadText();
    n.BindInfo = r.ReadText();
    n.SDString = r.ReadText();
    n.Array = r.ReadInt();
    n.Init = r.ReadText();
    n.Polling = r.ReadLong();
    n.ScaleInc = r.ReadInt();
    n.Cmt = r.ReadText();
    return n;
}

tLogic ReadLogic(ItemFileReader& r) {
    tLogic l;
    l.Name = r.ReadText();
    l.Result = r.ReadText();
    l.CompareRelation = r.ReadInt();
    l.CompareValue = r.ReadItem();
    l.Logic = r.ReadBool();
    for (size_t i = 0; i < 8; ++i) l.InVars[i] = r.ReadText();
    l.Comment = r.ReadText();
    return l;
}

// "Scheduler" followed by a number: the number, else 0.
int SchedulerNumber(const std::string& name) {
    const std::string prefix = "Scheduler";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 4) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    return std::stoi(digits);
}

// Items per variable record by the commas of the first line; 9 is the oldest layout.
int ItemsForCommas(int commas) {
    if (commas >= 18 && commas <= 21) return commas + 1;
    if (commas >= 10) return 17;
    return 9;
}

// The items of one line, split at the commas outside double-quoted texts, each
// without the blanks around it.
std::vector<std::string> SplitLine(const std::string& line) {
    std::vector<std::string> items(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted)
            items.emplace_back();
        else
            items.back() += c;
    }
    for (std::string& item : items) {
        const size_t first = item.find_first_not_of(" \t");
        const size_t last = item.find_last_not_of(" \t");
        item = first == std::string::npos ? std::string() : item.substr(first, last - first + 1);
    }
    return items;
}

bool IsQuotedText(const std::string& item) {
    return item.size() >= 2 && item.front() == '"' && item.back() == '"' &&
           item.find('"', 1) == item.size() - 1;
}

bool IsWholeNumber(const std::string& item) {
    size_t i = !item.empty() && (item[0] == '-' || item[0] == '+') ? 1 : 0;
    if (i >= item.size() || item.size() - i > 10) return false;
    for (; i < item.size(); ++i)
        if (item[i] < '0' || item[i] > '9') return false;
    return true;
}

// The line at the reader's position; the reader stays where it is.
std::string PeekLine(ItemFileReader& r) {
    const size_t at = r.Position();
    std::string line = r.ReadLine();
    r.Seek(at);
    return line;
}

// The first line (from 1) that is not a record of the oldest layout (a quoted name,
// five whole numbers, a quoted text, two whole numbers); 0 when every line is one.
int OldLayoutProblemLine(const ItemFileReader& reader) {
    ItemFileReader r = reader;
    while (!r.AtEnd()) {
        const size_t start = r.Position();
        const std::string line = r.ReadLine();
        if (line.find_first_not_of(" \t\x1A") == std::string::npos) continue;
        const std::vector<std::string> items = SplitLine(line);
        bool ok = items.size() == 9 && IsQuotedText(items[0]) && IsQuotedText(items[6]);
        for (size_t k : {1, 2, 3, 4, 5, 7, 8}) ok = ok && IsWholeNumber(items[k]);
        if (!ok) return r.LineAt(start);
    }
    return 0;
}

// The refusal of a list whose first line has the oldest layout's few commas but whose
// lines are not all records of that layout; "" when they are.
std::string OldLayoutProblem(const ItemFileReader& reader, const std::string& path) {
    const int bad = OldLayoutProblemLine(reader);
    if (bad == 0) return "";
    return "The variable list " + path + " cannot be read: line " + std::to_string(bad) +
           " is neither of the oldest layout nor of a later one. Nothing was changed.";
}

// Counts the records that did not fit and reports them once at the end.
struct IgnoredRecords {
    std::map<std::string, int> counts;
    void Add(const std::string& what) { ++counts[what]; }
    void Report() const {
        std::string text;
        for (const auto& [what, n] : counts) {
            if (!text.empty()) text += "\r\n";
            text += std::to_string(n) + " " + what + " records ignored";
        }
        if (!text.empty()) ReaderMessage(text, MsgIcon::Exclamation);
    }
};

// The named slots among the first `slots` of a table.
template <typename Table>
int16_t NamedCount(const Table& table, int slots) {
    int16_t n = 0;
    for (int i = 0; i < slots; ++i)
        if (!table[static_cast<size_t>(i)].Name.empty()) ++n;
    return n;
}

template <typename Table>
int AfterHighestNamed(const Table& table, int slots) {
    for (int i = slots - 1; i >= 0; --i)
        if (!table[static_cast<size_t>(i)].Name.empty()) return i + 1;
    return 0;
}

// Adds the names of the first `slots` slots of a table to `names`.
template <typename Table>
void NoteNames(const Table& table, int slots, std::unordered_set<std::string>& names) {
    for (int i = 0; i < slots; ++i)
        if (!table[static_cast<size_t>(i)].Name.empty()) names.insert(table[static_cast<size_t>(i)].Name);
}


bool gCountItemsFirst = false;

// The records of a file one by one, each checked for the number of items its block
// gives; a record of another number is passed over and noted for the one report.
// A block's trailer ends it whatever number of items it holds; other records whose
// name begins with "@" are never taken and are passed over silently.
class RecordSource {
public:
    explicit RecordSource(ItemFileReader& r) : r_(r) {}

    // Goes to the next record of `items` items, or a trailer, and reads it with
    // `read` (given the reader at its first item); false at the end. A record
    // whose items cannot be read (a number out of range) is noted with its line
    // and passed over. `read` may thus be called for records passed over before
    // the one gone to: whatever it sets for a record it must set for every one.
    template <typename Fn>
    bool Next(int items, Fn&& read) {
        const std::string_view data = r_.Data();
        for (;;) {
            r_.Seek(end_);
            if (r_.AtEnd()) return false;
            // A record that fails to be scanned is told by the line the last one
            // ended on.
            line_ = gCountItemsFirst ? r_.LineAt(end_) : endLine_;
            // Blank lines are passed over, their line ends counted as LineAt does.
            size_t start = end_;
            int startLine = endLine_;
            for (;; ++start) {
                const char c = data[start];
                if (c == '\n' || (c == '\r' && data.data()[start + 1] != '\n'))
                    ++startLine;
                else if (c != '\r' && c != ' ' && c != '\t')
                    break;
            }
            // Most records are read straight away: a quoted name (not one of
            // "@"), and the items read end with the one line end on their way.
            // That holds them to be a record of `items` items, as counting them
            // first would find.
            if (!gCountItemsFirst && data[start] == '"' && data.data()[start + 1] != '@') {
                r_.Seek(start);
                bool readWhole = true;
                try {
                    read(r_);
                } catch (const std::exception&) {
                    readWhole = false;   // read again below, by the full rules
                }
                const size_t end = r_.Position();
                if (readWhole) {
                    const int ends = r_.LineEnds(start, end);
                    if ((ends == 1 && (data[end - 1] == '\n' || data[end - 1] == '\r')) ||
                        (ends == 0 && end == data.size())) {
                        line_ = startLine;
                        end_ = end;
                        endLine_ = startLine + ends;
                        trailer_ = false;
                        return true;
                    }
                }
            }
            // By the full rules: the items counted first, then read. When every
            // record goes this way, the lines are counted from the data instead
            // of being carried on.
            r_.Seek(start);
            const ItemFileReader::Record next = r_.PassRecord();
            line_ = gCountItemsFirst ? r_.LineAt(start) : startLine;
            end_ = r_.Position();
            endLine_ = startLine + r_.LineEnds(start, end_);
            trailer_ = next.first == EndOfBlock;
            if (next.items != items && !trailer_) {
                if (StartsWithAt(next.first)) continue;
                refused_.push_back("line " + std::to_string(line_) + " holds " + std::to_string(next.items) +
                                   " items instead of " + std::to_string(items) + ".");
                continue;
            }
            if (trailer_) return true;
            r_.Seek(next.start);
            try {
                read(r_);
            } catch (const std::exception& e) {
                refused_.push_back("line " + std::to_string(line_) + ": " + FailureDescription(e));
                continue;
            }
            return true;
        }
    }

    // Whether the record gone to last is a block's trailer.
    bool AtTrailer() const { return trailer_; }

    // The line of the record gone to last.
    int Line() const { return line_; }

    // The refused records, each on a line of its own after `heading`; "" when
    // there were none.
    std::string Refused(const std::string& heading) const {
        if (refused_.empty()) return "";
        std::string text = heading;
        for (const std::string& r : refused_) text += "\r\n" + r;
        return text;
    }

private:
    ItemFileReader& r_;
    size_t end_ = 0;     // where the record gone to last ends,
    int endLine_ = 1;    // and the line there
    int line_ = 0;
    bool trailer_ = false;
    std::vector<std::string> refused_;
};

// The number of items of the variable records: that of the variable block's
// trailer (the first record that begins a line with "@EndOfBlock") when it has that
// of a known layout (17 to 22), else `fallback`. The reader stays where it was.
int VariableItems(ItemFileReader& r, int fallback) {
    const size_t back = r.Position();
    const std::string_view data = r.Data();
    // Looked for by the name and its closing quote: an "@" is rare, a quote is not.
    const std::string marker = std::string(EndOfBlock) + "\"";
    int items = fallback;
    for (size_t name = data.find(marker, back); name != std::string_view::npos; name = data.find(marker, name + 1)) {
        if (name == back || data[name - 1] != '"') continue;
        const size_t at = name - 1;
        if (at > 0 && data[at - 1] != '\n' && data[at - 1] != '\r') continue;
        r.Seek(at);
        try {
            const int n = r.PassRecord().items;
            if (n >= 17 && n <= 22) items = n;
        } catch (const std::exception&) {
            // A quote left open: the first line's layout stands.
        }
        break;
    }
    r.Seek(back);
    return items;
}

// The predefined variables of one "Init.ini", read whole and checked: the records
// up to and including the trailer's slot; a problem (naming the file and the line)
// leaves `vars` empty.
struct InitFile {
    std::vector<tVariable> vars;
    std::vector<int> lines;   // the line of each of vars
    std::string problem;
};

// Where the predefined variables read last came from, by slot ("line 3 of
// /p/Init.ini"); empty for the built-in ones.
std::vector<std::string> gInitPlaces;

InitFile ReadInitFile(const std::string& file) {
    InitFile result;
    const auto fail = [&](const std::string& text) {
        result.vars.clear();
        result.problem = "The predefined variables of " + file + " were not read: " + text;
        return result;
    };
    int line = 0;
    try {
        ItemFileReader r = ItemFileReader::FromFile(file, TextFileKind::InitIni);
        if (r.AtEnd()) return fail("the file ends early: it is empty.");
        const int items = VariableItems(r, ItemsForCommas(CountCommasOutsideQuotes(PeekLine(r))));
        if (items < 17) return fail("line 1 is no variable record.");
        RecordSource records(r);
        bool ended = false;
        IgnoredRecords ignored;
        for (;;) {
            tVariable v;
            if (!records.Next(items, [&](ItemFileReader& rec) { ReadVariable(rec, items, v); })) break;
            line = records.Line();
            if (records.AtTrailer()) {
                if (result.vars.size() < static_cast<size_t>(MaxVars)) {
                    result.vars.emplace_back();
                    result.lines.push_back(line);
                }
                ended = true;
                break;
            }
            if (result.vars.size() >= static_cast<size_t>(MaxVars)) {
                ignored.Add("Init.ini variable");
                continue;
            }
            NormalizeRead(v);
            result.vars.push_back(std::move(v));
            result.lines.push_back(line);
        }
        if (std::string refused = records.Refused("The predefined variables of " + file + " were not read:");
            !refused.empty()) {
            result.vars.clear();
            result.problem = refused;
            return result;
        }
        if (!ended) return fail("the file ends early after line " + std::to_string(r.LastLine()) + ".");
        ignored.Report();
    } catch (const std::exception& e) {
        return fail((line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + FailureDescription(e));
    }
    return result;
}

}  // namespace

void SetVarListCountItemsFirst(bool on) { gCountItemsFirst = on; }

// ---------------------------------------------------------------- placement

AddressPlacer::AddressPlacer(bool legacy) : legacy_(legacy) {
    for (int i = 0; i < 3; ++i) offset_[i] = base_[i] = 0;
    if (!legacy_) {
        offset_[0] = PageSize - 1;
        base_[1] = 0x20000;
        base_[2] = 0x100000;
    }
}

int32_t AddressPlacer::Place(int16_t memory, int32_t bytes) {
    const int k = legacy_ ? 0 : (memory == 0 ? 0 : memory == 1 ? 1 : 2);
    const int32_t b = bytes < 0 ? 0 : bytes;
    if (offset_[k] + b > PageSize) {
        offset_[k] = 0;
        base_[k] += PageSize;
    }
    const int32_t address = (!legacy_ && k == 0 ? RamOrigin : 0) + base_[k] + offset_[k];
    offset_[k] += b;
    if (offset_[k] > PageSize) {
        // A variable larger than a page: the next one starts after its end.
        base_[k] += (offset_[k] / PageSize) * PageSize;
        offset_[k] %= PageSize;
    }
    return address;
}

void PlaceElementAlias(int16_t slot) {
    const int16_t b = FitAliasBase(slot);
    if (b < 0) return;
    tVariable& v = gVar[static_cast<size_t>(slot)];
    const tVariable& base = gVar[static_cast<size_t>(b)];
    const int16_t size = GetTypeSize(base.Typ, base.Laenge);
    v.Adresse = base.Adresse + static_cast<int32_t>(size) * ReadElementAlias(v.Name).index;
    v.Typ = base.Typ;
    v.Bytes = size;
    v.Array = 1;
    v.MemoryLocation = base.MemoryLocation;
}

std::vector<int> PlaceVariables() {
    std::vector<int> order;
    AddressPlacer placer;
    for (int i = 0; i < MaxVars; ++i) {
        tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty() || v.MemoryLocation != 0 || IsElementAlias(v.Name)) continue;
        if (v.Adresse == 0 || v.Adresse >= FixedAddressLimit) v.Adresse = placer.Place(0, v.Bytes);
        FixFactor(v);
        order.push_back(i);
    }
    for (int i = 0; i < MaxVars; ++i) {
        tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty() || v.MemoryLocation == 0 || IsElementAlias(v.Name)) continue;
        v.Adresse = placer.Place(v.MemoryLocation, v.Bytes);
        FixFactor(v);
        order.push_back(i);
    }
    for (int i = 0; i < MaxVars; ++i) {
        tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty() || !IsElementAlias(v.Name)) continue;
        FixFactor(v);
        PlaceElementAlias(static_cast<int16_t>(i));
        order.push_back(i);
    }
    return order;
}

// ---------------------------------------------------------------- writing

bool WriteVarList(const std::string& path) {
    std::vector<std::string> notSaved;
    try {
        ItemFileWriter w;
        for (int slot : PlaceVariables()) WriteVariable(w, gVar[static_cast<size_t>(slot)]);
        WriteTrailer(w, kVarColumns);

        for (int i = 0; i < MaxEnums; ++i) {
            const tEnum& e = gEnum[static_cast<size_t>(i)];
            if (e.Name.empty()) continue;
            if (e.MaxEntries <= 0) notSaved.push_back("Enumeration " + e.Name + " (no entries)");
            const int entries = std::min<int>(e.MaxEntries, static_cast<int>(e.Entry.size()));
            for (int j = 0; j < entries; ++j) {
                w.Write(e.Name);
                w.Write(e.ID);
                w.Write(e.MaxLen);
                w.Write(e.MaxEntries);
                w.Write(static_cast<int32_t>(j));
                w.Write(e.Entry[static_cast<size_t>(j)]);
                w.Write(e.Cmt);
                w.EndRecord();
            }
        }
        WriteTrailer(w, kEnumColumns);

        for (int i = 0; i < MaxNVSlots; ++i) {
            const tNV& n = gNV[static_cast<size_t>(i)];
            if (n.Name.empty()) continue;
            if (n.TypeID == 0) {
                notSaved.push_back("Network variable " + n.Name + " (no type)");
                continue;
            }
            w.Write(n.Name);
            w.Write(n.TypeID);
            w.Write(n.Type);
            w.Write(n.IO);
            w.Write(n.Modifier);
            w.Write(n.Class);
            w.Write(n.BindInfo);
            w.Write(n.SDString);
            w.Write(n.Array);
            w.Write(n.Init);
            w.Write(n.Polling);
            w.Write(n.ScaleInc);
            w.Write(n.Cmt);
            w.EndRecord();
        }
        WriteTrailer(w, kNVColumns);

        // Schedulers by their number, so a deleted one leaves the others in place.
        for (int i = 0; i < MaxSchedulers; ++i) {
            const tScheduler& s = gScheduler[static_cast<size_t>(i)];
            if (s.Name.empty()) continue;
            w.Write("Scheduler" + std::to_string(i + 1));
            for (size_t k = 0; k < 4; ++k) w.Write(s.Variable[k]);
            w.EndRecord();
        }
        WriteTrailer(w, kSchedulerColumns);

        for (int i = 0; i < MaxLogics; ++i) {
            const tLogic& l = gLogic[static_cast<size_t>(i)];
            if (l.Name.empty()) continue;
            w.Write(l.Name);
            w.Write(l.Result);
            w.Write(l.CompareRelation);
            w.Write(l.CompareValue);
            w.Write(l.Logic);
            for (size_t k = 0; k < 8; ++k) w.Write(l.InVars[k]);
            w.Write(l.Comment);
            w.EndRecord();
        }
        WriteTrailer(w, kLogicColumns);

        WriteProjectFile(path, gVarListFile, w.Buffer());
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
        return false;
    } catch (const std::exception& e) {
        MsgBox(e.what());
        return false;
    }
    if (!notSaved.empty() && !gTempSave) {
        std::string text = "Not saved in the variable list:";
        for (const auto& s : notSaved) text += "\r\n" + s;
        MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
    }
    return true;
}

// ---------------------------------------------------------------- reading

int CountCommasOutsideQuotes(const std::string& line) {
    int commas = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) ++commas;
    }
    return commas;
}

int16_t InitVarList(const std::string& path) {
    // The list's folder first, then the program's folder. A file that is damaged is
    // reported and changes nothing: the next place is tried, and at last the
    // built-in list is used.
    std::vector<std::string> places;
    const size_t sep = path.find_last_of("/\\");
    if (sep != std::string::npos) places.push_back(path.substr(0, sep + 1) + "Init.ini");
    if (!TheProgram().folder.empty()) places.push_back(TheProgram().folder + "/Init.ini");
    std::string tried;
    for (const std::string& place : places) {
        const std::string file = FindFileNoCase(place);
        std::error_code ec;
        if (file.empty()) continue;
        if (!tried.empty() && fs::equivalent(tried, file, ec)) continue;   // the same file twice
        tried = file;
        InitFile init = ReadInitFile(file);
        if (!init.problem.empty()) {
            ReaderMessage(init.problem);
            continue;
        }
        gInitPlaces.clear();
        for (size_t i = 0; i < init.vars.size(); ++i) {
            gVar[i] = std::move(init.vars[i]);
            gInitPlaces.push_back("line " + std::to_string(init.lines[i]) + " of " + file);
        }
        return static_cast<int16_t>(init.vars.size());
    }
    gInitPlaces.clear();
    return InitInternalVariables();
}

std::vector<DroppedScheduler> gDroppedSchedulers;

void ReadVarListOld(const std::string& path) {
    for (auto& e : gEnum) e = tEnum{};
    for (auto& n : gNV) n = tNV{};
    for (auto& v : gVar) v = tVariable{};
    gEnumCount = 0;
    int vars = 0;
    IgnoredRecords ignored;
    AddressPlacer placer(true);
    int line = 0;
    try {
        ItemFileReader r = ItemFileReader::FromFile(path, TextFileKind::VariableList);
        while (!r.AtEnd()) {
            line = r.LineAt(r.Position());
            const std::string name = r.ReadText();
            const int16_t kind = r.ReadInt();
            const int16_t a3 = r.ReadInt(), a4 = r.ReadInt(), a5 = r.ReadInt(), a6 = r.ReadInt();
            const std::string a7 = r.ReadText();
            const int32_t a8 = r.ReadLong();
            const int16_t a9 = r.ReadInt();
            if (name.empty() || StartsWithAt(name)) continue;
            if (kind == 16000) {
                if (a5 < 0 || a5 >= MaxEnums || a3 < 0 || a3 >= static_cast<int>(tEnum{}.Entry.size())) {
                    ignored.Add("enumeration");
                    continue;
                }
                tEnum& e = gEnum[static_cast<size_t>(a5)];
                e.Name = name;
                e.MaxLen = a4;
                e.MaxEntries = a6;
                e.Entry.Set(static_cast<size_t>(a3), a7);
                e.ID = a9;
                e.Cmt = "";
                if (a5 > gEnumCount) gEnumCount = a5;
            } else if (kind == 32000) {
                if (a5 < 0 || a5 >= MaxNVSlots) {
                    ignored.Add("network variable");
                    continue;
                }
                // The old layout names no SNVT type: the variable stays without one.
                tNV& n = gNV[static_cast<size_t>(a5)];
                n.Name = name;
                n.TypeID = 0;
                n.Type = "";
                n.IO = std::to_string(a3);
                n.Modifier = std::to_string(a4);
                n.Class = std::to_string(a8);
                n.BindInfo = std::to_string(a9);
                n.SDString = "0";
                n.Init = "0";
                n.Polling = a5;
                n.ScaleInc = a6;
                n.Cmt = "";
            } else {
                if (vars >= MaxVars) {
                    ignored.Add("variable");
                    continue;
                }
                tVariable& v = gVar[static_cast<size_t>(vars++)];
                v.Name = name;
                v.Typ = kind;
                v.Bytes = a3;
                v.Laenge = a4;
                v.Dezimal = a5;
                v.Array = a6;
                v.Bereich = a7;
                v.Offset = (a8 >= INT16_MIN && a8 <= INT16_MAX) ? Variant{static_cast<int16_t>(a8)} : Variant{a8};
                v.Comment = "";
                v.Adresse = placer.Place(0, a3);
            }
        }
    } catch (const ProgramError& e) {
        ReaderMessage("The variable list " + path + ", line " + std::to_string(line) + ": " + e.Description());
    }
    gVarCount = static_cast<int16_t>(vars);
    gNVCount = static_cast<int16_t>(AfterHighestNamed(gNV, MaxNVSlots));
    gSchedulerCount = NamedCount(gScheduler, MaxSchedulers);
    gLogicCount = static_cast<int16_t>(AfterHighestNamed(gLogic, MaxLogics));
    ignored.Report();
}

namespace {

template <typename T, size_t N>
void SwapTable(SlotTable<T, N>& table, std::vector<T>& held) {
    held.resize(N);
    std::swap_ranges(table.begin(), table.end(), held.begin());
}

}  // namespace

void SwapDefinitions(HeldDefinitions& held) {
    SwapTable(gVar, held.vars);
    SwapTable(gNV, held.nvs);
    SwapTable(gEnum, held.enums);
    SwapTable(gLogic, held.logics);
    SwapTable(gScheduler, held.schedulers);
    std::swap(gVarCount, held.varCount);
    std::swap(gNVCount, held.nvCount);
    std::swap(gEnumCount, held.enumCount);
    std::swap(gSchedulerCount, held.schedulerCount);
    std::swap(gLogicCount, held.logicCount);
    std::swap(gInitPlaces, held.initPlaces);
    std::swap(gDefinitionPlaces, held.places);
}

void ReadVarListAside(const std::string& path, HeldDefinitions& into) {
    // The program's definitions are copied aside, the list is read over them, and
    // the two are exchanged.
    into.vars.assign(gVar.begin(), gVar.end());
    into.nvs.assign(gNV.begin(), gNV.end());
    into.enums.assign(gEnum.begin(), gEnum.end());
    into.logics.assign(gLogic.begin(), gLogic.end());
    into.schedulers.assign(gScheduler.begin(), gScheduler.end());
    into.varCount = gVarCount;
    into.nvCount = gNVCount;
    into.enumCount = gEnumCount;
    into.schedulerCount = gSchedulerCount;
    into.logicCount = gLogicCount;
    into.initPlaces = gInitPlaces;
    into.places = gDefinitionPlaces;
    // The project's settings stay as they are: the number of array buffers is
    // not the list's to set (the reading's start value does not reach the
    // project), and the internal variables that mirror the settings take them
    // over the values the list's Init.ini gives.
    const int16_t maxArrayBuffers = gProject.MaxArrayBuffers;
    try {
        ReadVarList(path, false);
        ApplySettingsToInternalVariables();
    } catch (...) {
        SwapDefinitions(into);
        gProject.MaxArrayBuffers = maxArrayBuffers;
        throw;
    }
    SwapDefinitions(into);
    gProject.MaxArrayBuffers = maxArrayBuffers;
}

std::string VarListProblem(const std::string& path) {
    const std::string file = FindFileNoCase(path);
    if (file.empty()) return "";
    try {
        ItemFileReader reader = ItemFileReader::FromFile(file, TextFileKind::VariableList);
        if (reader.AtEnd()) return "";
        if (ItemsForCommas(CountCommasOutsideQuotes(PeekLine(reader))) != 9) return "";
        return OldLayoutProblem(reader, path);
    } catch (const ProgramError& e) {
        return "The variable list " + path + " cannot be read: " + e.Description();
    }
}

namespace {

// One reading of a list's five blocks into the tables: each block is read by a
// function of its own, in the file's order; a block is read only when the one
// before it ended with its trailer.
class ListReading {
public:
    ListReading(const std::string& path, bool merge, ItemFileReader& r, int items)
        : path_(path), merge_(merge), r_(r), items_(items), records_(r) {}

    // Takes the tables as they stand before the list (the predefined variables of
    // a replacing read, or everything of a merge).
    void Begin(int nextVar) {
        gDroppedSchedulers.clear();
        NoteNames(gVar, MaxVars, notedVars_);
        if (merge_) {
            NoteNames(gEnum, MaxEnums, notedEnums_);
            NoteNames(gNV, MaxNVs, notedNVs_);
            nextVar = AfterHighestNamed(gVar, MaxVars);
            nextNV_ = AfterHighestNamed(gNV, MaxNVs);
            nextLogic_ = AfterHighestNamed(gLogic, MaxLogics);
        }
        nextVar_ = firstNewVar_ = nextVar;
        if (!merge_)
            for (size_t i = 0; i < gInitPlaces.size() && i < varPlaces_.size(); ++i) varPlaces_[i] = gInitPlaces[i];
    }

    // Keeps where each definition this reading read was read from: a replacing
    // reading replaces the places kept, a merge adds to them.
    void KeepPlaces() const {
        const auto keep = [&](std::vector<DefinitionPlaces::Entry>& kept, const std::vector<std::string>& places,
                              const auto& table) {
            if (!merge_) kept.clear();
            kept.resize(std::max(kept.size(), places.size()));
            for (size_t i = 0; i < places.size() && i < table.size(); ++i)
                if (!places[i].empty()) kept[i] = {table[i].Name, places[i]};
        };
        keep(gDefinitionPlaces.variables, varPlaces_, gVar);
        keep(gDefinitionPlaces.enumerations, enumPlaces_, gEnum);
        keep(gDefinitionPlaces.networkVariables, nvPlaces_, gNV);
    }

    // Reports every name the generated files would declare twice, and every name
    // no C compiler takes, naming where each definition was read. A variable the
    // list names twice has been reported as such.
    void ReportNameClashes() const {
        const NameFindings found = FindNameFaults(kEveryGeneratedFile, {}, DefinitionPlace);
        std::vector<NameClash> shown;
        for (const NameClash& c : found.clashes)
            if (!(c.first.kind == NameSource::Kind::Variable && c.second.kind == NameSource::Kind::Variable &&
                  c.first.name == c.second.name && repeatedNames_.count(c.first.name)))
                shown.push_back(c);
        if (!shown.empty())
            ReaderMessage("The definitions read with the variable list " + path_ +
                              " would declare a name twice in the generated files:\r\n" +
                              DescribeNameClashes(shown, NeuronCLabel()),
                          MsgIcon::Exclamation);
        if (const std::vector<UnfitName>& unfit = found.unfit; !unfit.empty())
            ReaderMessage("The definitions read with the variable list " + path_ +
                              " would declare names that a C compiler does not take in the generated files:\r\n" +
                              DescribeUnfitNames(unfit, NeuronCLabel()),
                          MsgIcon::Exclamation);
        // Judged with the SNVT list in use, which is read before the variable list.
        if (const std::vector<UnfitName> bindings = FindUnfitBindings(DefinitionPlace); !bindings.empty())
            ReaderMessage("The definitions read with the variable list " + path_ +
                              " give variables sources or destinations that their lists do not offer, which the "
                              "generated files cannot take:\r\n" +
                              DescribeUnfitNames(bindings, NeuronCLabel()),
                          MsgIcon::Exclamation);
    }

    void ReadBlocks() {
        try {
            ReadVariables();
            if (blocksEnded_ == 1) ReadEnumerations();
            gEnumCount = NamedCount(gEnum, MaxEnums);
            if (blocksEnded_ == 2) ReadNetworkVariables();
            if (blocksEnded_ == 3) ReadSchedulers();
            if (blocksEnded_ == 4) ReadOperations();
            // The writer always ends the list with the fifth trailer; a list without it
            // was cut short. What was read is kept, and the user is told.
            if (blocksEnded_ < 5 && r_.LastLine() > 0)
                ReaderMessage("The variable list " + path_ + " ends early after line " + std::to_string(r_.LastLine()) +
                                  ": what follows it is missing.",
                              MsgIcon::Exclamation);
        } catch (const std::exception& e) {
            ReaderMessage("The variable list " + path_ + ", line " + std::to_string(records_.Line()) + ": " +
                          FailureDescription(e));
        }
        if (const std::string refused =
                records_.Refused("The variable list " + path_ + ": records that could not be read were left out:");
            !refused.empty())
            ReaderMessage(refused, MsgIcon::Exclamation);
        if (!repeats_.empty()) {
            std::string text = "The variable list " + path_ + " names a variable twice:";
            for (const std::string& repeat : repeats_) text += "\r\n" + repeat;
            ReaderMessage(text, MsgIcon::Exclamation);
        }
    }

    // Sets the counts from what the tables hold now and reports the records that
    // found no room.
    void Finish() {
        gVarCount = static_cast<int16_t>(nextVar_);
        gEnumCount = NamedCount(gEnum, MaxEnums);
        gNVCount = static_cast<int16_t>(nextNV_);
        gSchedulerCount = NamedCount(gScheduler, MaxSchedulers);
        gLogicCount = static_cast<int16_t>(nextLogic_);
        if (merge_) {
            // Variables of a merged enumeration that moved take its new type code.
            for (int i = firstNewVar_; i < nextVar_; ++i) {
                tVariable& v = gVar[static_cast<size_t>(i)];
                const auto it = enumIdOfList_.find(v.Typ);
                if (!v.Name.empty() && it != enumIdOfList_.end()) v.Typ = it->second;
            }
            PlaceVariables();
        }
        ignored_.Report();
    }

private:
    // Block 1: variables.
    void ReadVariables() {
        AddressPlacer placer;
        std::unordered_map<std::string, int> lineOfName;   // the list's own variables: name -> line
        lineOfName.reserve(static_cast<size_t>(MaxVars));
        for (;;) {
            tVariable v;
            if (!records_.Next(items_, [&](ItemFileReader& rec) { ReadVariable(rec, items_, v); })) break;
            if (records_.AtTrailer() && ++blocksEnded_) break;
            NormalizeRead(v);
            if (!v.Name.empty() && !StartsWithAt(v.Name)) {
                const auto [seen, first] = lineOfName.emplace(v.Name, records_.Line());
                if (!first) repeatedNames_.insert(v.Name);
                if (!first)
                    repeats_.push_back("\"" + v.Name + "\" on line " + std::to_string(seen->second) + " and line " +
                                       std::to_string(records_.Line()));
            }
            if (notedVars_.count(v.Name)) {
                if (!merge_) {
                    // A predefined variable keeps size, count, address and factor of Init.ini.
                    tVariable& target = gVar[static_cast<size_t>(FindVarIndex(v.Name))];
                    v.Bytes = target.Bytes;
                    v.Array = target.Array;
                    v.Adresse = target.Adresse;
                    v.Faktor = target.Faktor;
                    target = std::move(v);
                    varPlaces_[static_cast<size_t>(&target - &gVar[0])] = Place();
                }
                continue;
            }
            if (v.Name.empty() || StartsWithAt(v.Name)) continue;
            if (nextVar_ >= MaxVars) {
                ignored_.Add("variable");
                continue;
            }
            const bool alias = IsElementAlias(v.Name);
            if (!alias) v.Adresse = placer.Place(v.MemoryLocation, v.Bytes);
            varPlaces_[static_cast<size_t>(nextVar_)] = Place();
            const int16_t slot = static_cast<int16_t>(nextVar_++);
            gVar[static_cast<size_t>(slot)] = std::move(v);
            // An alias is placed as the writer places it; an unfit one keeps what was read.
            if (alias) PlaceElementAlias(slot);
        }
    }

    // Block 2: enumerations, one record per entry.
    void ReadEnumerations() {
        for (;;) {
            EnumRecord e;
            if (!records_.Next(7, [&](ItemFileReader& rec) { e = ReadEnum(rec); })) break;
            if (records_.AtTrailer() && ++blocksEnded_) break;
            if (e.name.empty() || StartsWithAt(e.name)) continue;
            if (notedEnums_.count(e.name)) {
                // Kept as it is; the list's variables of that type use the existing one.
                for (int i = 0; i < MaxEnums; ++i)
                    if (gEnum[static_cast<size_t>(i)].Name == e.name) enumIdOfList_[e.id] = gEnum[static_cast<size_t>(i)].ID;
                continue;
            }
            const int16_t id = merge_ ? MergedEnumID(e.id) : e.id;
            const int slot = id - FirstEnumID;
            if (slot < 0 || slot >= MaxEnums || e.index < 0 || e.index >= static_cast<int>(tEnum{}.Entry.size())) {
                ignored_.Add("enumeration");
                continue;
            }
            tEnum& t = gEnum[static_cast<size_t>(slot)];
            if (t.Name != e.name) enumPlaces_[static_cast<size_t>(slot)] = Place();
            t.Name = e.name;
            t.ID = id;
            t.MaxLen = e.maxLen;
            t.MaxEntries = e.maxEntries;
            t.Cmt = e.cmt;
            t.Entry.Set(static_cast<size_t>(e.index), e.entry);
        }
    }

    // A merge: the ID in the table of the list's enumeration ID, the first free
    // slot from the list's ID on (else from the start) for one not met before; -1
    // when the table is full.
    int16_t MergedEnumID(int16_t listID) {
        const auto it = enumIdOfList_.find(listID);
        if (it != enumIdOfList_.end()) return it->second;
        int found = -1;
        const int from = std::clamp<int>(listID - FirstEnumID, 0, MaxEnums);
        for (int k = 0; k < MaxEnums && found < 0; ++k) {
            const int slot = (from + k) % MaxEnums;
            if (gEnum[static_cast<size_t>(slot)].Name.empty()) found = slot;
        }
        const int16_t id = found < 0 ? int16_t{-1} : static_cast<int16_t>(found + FirstEnumID);
        enumIdOfList_[listID] = id;
        return id;
    }

    // Block 3: network variables.
    void ReadNetworkVariables() {
        for (;;) {
            tNV n;
            if (!records_.Next(13, [&](ItemFileReader& rec) { n = ReadNV(rec); })) break;
            if (records_.AtTrailer() && ++blocksEnded_) break;
            if (n.Name.empty() || StartsWithAt(n.Name) || notedNVs_.count(n.Name)) continue;
            if (nextNV_ >= MaxNVSlots) {
                ignored_.Add("network variable");
                continue;
            }
            nvPlaces_[static_cast<size_t>(nextNV_)] = Place();
            gNV[static_cast<size_t>(nextNV_++)] = std::move(n);
        }
    }

    // Block 4: schedulers, by their number.
    void ReadSchedulers() {
        for (;;) {
            tScheduler s;
            if (!records_.Next(5, [&](ItemFileReader& rec) {
                    s.Name = rec.ReadText();
                    for (size_t k = 0; k < 4; ++k) s.Variable[k] = rec.ReadText();
                }))
                break;
            if (records_.AtTrailer() && ++blocksEnded_) break;
            const int number = SchedulerNumber(s.Name);
            if (number < 1) continue;
            if (number > MaxSchedulers) {
                ignored_.Add("scheduler");
                continue;
            }
            tScheduler& slot = gScheduler[static_cast<size_t>(number - 1)];
            if (merge_ && !slot.Name.empty()) {
                DroppedScheduler dropped{number, {}};
                for (size_t k = 0; k < dropped.targets.size(); ++k) dropped.targets[k] = s.Variable[k];
                gDroppedSchedulers.push_back(std::move(dropped));
                continue;
            }
            s.Name = "Scheduler" + std::to_string(number);
            slot = std::move(s);
        }
    }

    // Block 5: logic, compare and calc operations.
    void ReadOperations() {
        for (;;) {
            tLogic l;
            if (!records_.Next(14, [&](ItemFileReader& rec) { l = ReadLogic(rec); })) break;
            if (records_.AtTrailer() && ++blocksEnded_) break;
            if (nextLogic_ >= MaxLogics) {
                ignored_.Add("logic");
                continue;
            }
            gLogic[static_cast<size_t>(nextLogic_++)] = std::move(l);
        }
    }

    // The line of the record read last, as a place.
    std::string Place() const { return "line " + std::to_string(records_.Line()) + " of " + path_; }

    // The Neuron C file the project's batch build writes beside the list.
    std::string NeuronCLabel() const {
        const size_t slash = path_.find_last_of("/\\");
        const std::string title = slash == std::string::npos ? path_ : path_.substr(slash + 1);
        const size_t dot = title.rfind('.');
        return (dot == std::string::npos ? title : title.substr(0, dot)) + ".nc";
    }

    const std::string& path_;
    const bool merge_;
    ItemFileReader& r_;
    const int items_;
    RecordSource records_;
    int blocksEnded_ = 0;   // the five blocks each end with their trailer
    int nextVar_ = 0, firstNewVar_ = 0, nextNV_ = 0, nextLogic_ = 0;
    std::unordered_set<std::string> notedVars_, notedEnums_, notedNVs_;
    std::map<int16_t, int16_t> enumIdOfList_;   // merge: the list's enumeration ID -> ID in the table
    std::vector<std::string> repeats_;
    std::unordered_set<std::string> repeatedNames_;
    IgnoredRecords ignored_;
    // Where each slot's definition was read from, when this reading read it.
    std::vector<std::string> varPlaces_ = std::vector<std::string>(static_cast<size_t>(MaxVars) + 1);
    std::vector<std::string> enumPlaces_ = std::vector<std::string>(static_cast<size_t>(MaxEnums) + 1);
    std::vector<std::string> nvPlaces_ = std::vector<std::string>(static_cast<size_t>(MaxNVSlots));
};

}  // namespace

void ReadVarList(const std::string& path, bool merge) {
    // The file is read and its layout told before any table changes, so a file that
    // is no variable list leaves the tables as they were.
    const std::string file = FindFileNoCase(path);
    const bool missing = file.empty();
    std::optional<ItemFileReader> reader;
    int items = 22;
    if (!missing) {
        try {
            reader.emplace(ItemFileReader::FromFile(file, TextFileKind::VariableList));
        } catch (const ProgramError& e) {
            ReaderMessage("The variable list " + path + " cannot be read: " + e.Description());
            return;
        }
        if (!reader->AtEnd()) items = ItemsForCommas(CountCommasOutsideQuotes(PeekLine(*reader)));
        if (items == 9 && !merge) {
            if (const std::string problem = OldLayoutProblem(*reader, path); !problem.empty()) {
                ReaderMessage(problem, MsgIcon::Exclamation);
                return;
            }
            ClearDefinitionTables();
            gProject.MaxArrayBuffers = 10;
            ResetDefinitionPlaces();
            ReadVarListOld(file);
            if (const std::string notice = UnfitElementAliasNotice(path); !notice.empty())
                ReaderMessage(notice, MsgIcon::Exclamation);
            return;
        }
    }

    int firstVar = 0;
    if (!merge) {
        ClearDefinitionTables();
        gProject.MaxArrayBuffers = 10;
        firstVar = InitVarList(path);
        gEnumCount = 0;
    }
    ItemFileReader empty{std::string()};
    ItemFileReader& r = reader ? *reader : empty;
    if (!missing && items != 9 && !r.AtEnd()) items = VariableItems(r, items);
    ListReading reading(path, merge, r, items);
    reading.Begin(firstVar);

    if (missing) {
        ReaderMessage("File: " + path + " not found !", MsgIcon::Information, "File not found");
    } else if (items == 9) {
        ReaderMessage("The variable list " + path + " has the oldest layout and cannot be merged.",
                      MsgIcon::Exclamation);
    } else if (r.AtEnd()) {
        ReaderMessage("The variable list " + path + " ends early: it is empty, so every definition is missing.",
                      MsgIcon::Exclamation);
    } else {
        reading.ReadBlocks();
    }
    reading.Finish();
    reading.KeepPlaces();
    reading.ReportNameClashes();
    if (const std::string notice = UnfitElementAliasNotice(path); !notice.empty())
        ReaderMessage(notice, MsgIcon::Exclamation);
}
