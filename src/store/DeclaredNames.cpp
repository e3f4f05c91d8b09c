#include "store/DeclaredNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <set>
#include <utility>

#include "data/Lookups.h"
#include "data/Tables.h"
#include "platform/Platform.h"
#include "store/ProjectState.h"
#include "store/SNVTList.h"

namespace {

using Kind = NameSource::Kind;

// The keywords of C89.
constexpr std::string_view kC89Keywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "if", "int", "long", "register", "return", "short", "signed", "sizeof", "static",
    "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while",
};

// Every word no definition may declare (see ReservedWords), sorted: the keywords
// of C89 and of Neuron C, the words of the generator's own text, and the names the
// C preprocessor keeps for itself (its operators, its predefined macros and the
// names of a variadic macro's arguments).
constexpr std::string_view kReservedWords[] = {
    "Buffer_Object", "CONFIG_TABLE_addr", "CONFIG_TABLE_pg", "Calc_Weekday", "CheckPopup", "DayChange",
    "ENUM_Anz", "FileTransfer", "Flash_BootInit_adr", "Flash_BufInit_adr", "Flash_CharInit_adr",
    "Flash_Init_Offset", "Flash_SchedulerInit_adr", "Flash_TextInit_adr", "Flash_VarInit_adr", "HourChange",
    "JUMP2PAGE0", "MaxBuffer", "MaxBufferConst", "MinuteChange", "MonthChange", "NVUP_nv_file_request",
    "NVoutVarZeiger", "OffsetIntVars", "PollNVs", "PollReset", "Prop_NVs", "ROW0INV", "RTC_schreiben",
    "SCHEDULER_ENABLED", "SNVT_file_req", "SNVT_file_status", "SaveUpdateEvent", "ScaleBuffer",
    "ScaleFloatVars", "Schreibe_Ext_RAM", "Set_Clock", "Set_LED", "Sonderzeichen_Anz", "UNS08", "UNS16",
    "Uhr_Anzeigen", "VarType_Tabelle", "VarZeiger", "Variablen_Anz", "Zeiger_Object_Methode", "_Pragma",
    "__BASE_FILE__", "__COUNTER__", "__DATE__", "__FILE_NAME__", "__FILE__", "__INCLUDE_LEVEL__", "__LINE__",
    "__STDC_HOSTED__", "__STDC_IEC_559__", "__STDC__", "__TIMESTAMP__", "__TIME__", "__VA_ARGS__", "__VA_OPT__",
    "__has_attribute", "__has_builtin", "__has_c_attribute", "__has_cpp_attribute", "__has_include",
    "__has_include_next", "ackd", "add2_addr", "addr", "authenticated", "auto", "bakbuffer", "beep",
    "bind_info", "boolean", "break", "buf_UNS", "buf_float", "buf_sgn08", "buf_sgn16", "buf_sgn32", "buf_time",
    "buf_uns08", "buf_uns16", "buffer", "cAktualisieren", "cEqual", "cFl0", "cFl1", "cFloat", "cLarger",
    "cNonEqual", "cS320", "cSGN08", "cSGN16", "cSGN32", "cShorter", "cUNS08", "cUNS16", "case",
    "changeable_type", "char", "cmpTab", "config", "config_prop", "const", "continue", "cp", "cp_family",
    "cp_info", "day", "default", "define", "defined", "director", "do", "double", "eeprom", "else", "endif",
    "enum", "extern", "far", "fblock", "float", "float_type", "flush_completes", "for", "goto", "hour", "i",
    "if", "ifdef", "implements", "index", "input", "int", "interrupt", "io_changes", "io_in", "io_out",
    "io_update_occurs", "k", "kontrast_stellen", "l", "logTab", "long", "memcpy", "minute", "month",
    "msg_arrives", "msg_completes", "msg_fails", "msg_in", "msg_out", "msg_succeeds", "msg_tag", "mtimer",
    "network", "nextPollProp", "nonauth", "nonauthenticated", "nonbind", "nonconfig", "nonpriority",
    "nv_array_index", "nv_file_request", "nv_file_status", "nv_in_addr", "nv_in_index", "nv_table_index",
    "nv_up_switch", "nv_update_completes", "nv_update_fails", "nv_update_occurs", "nv_update_succeeds",
    "offchip", "offline", "onchip", "online", "output", "page", "poll", "poll_when_reset", "polled", "pragma",
    "preempt_safe", "priority", "propagate", "ptr", "ptr_nv_elements", "ram", "rbuffer", "read_ext_mem",
    "register", "repeating", "reset", "resp_arrives", "resp_in", "resp_out", "return", "s32_type", "sUhrzeit",
    "sbuffer", "sd_string", "second", "set_id_string", "short", "signed", "sizeof", "static", "stimer",
    "struct", "switch", "sync", "synchronized", "tAdress", "tBuffer_Object", "tTab", "tVar_Type_Tabelle",
    "table_nv", "timer_expires", "typedef", "unackd", "unackd_rpt", "uninit", "union", "unsigned", "void",
    "volatile", "warnings_off", "warnings_on", "watchdog_update", "when", "while", "wink", "write_ext_mem",
    "year",
};

constexpr int32_t HeaderLimit = 0x2FFF;   // iVars.h: the addresses below
constexpr int32_t OlderFrom = 4095;       // .nc.old: the addresses from here on

// ---------------------------------------------------------------- hashing

// FNV-1a over the bytes, so that the hash of a name with a suffix goes on from
// the hash of the name.
constexpr uint64_t HashStart = 14695981039346656037ull;
uint64_t HashOn(uint64_t h, std::string_view text) {
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A declared name as its three pieces: a fixed head ("Cnt"), the definition's
// name and a fixed tail ("_pg", "_adr"); the text is never put together unless a
// message needs it.
struct Piecewise {
    std::string_view head, base, tail;
    uint64_t hash = 0;

    size_t Size() const { return head.size() + base.size() + tail.size(); }
    std::string Text() const {
        std::string text;
        text.reserve(Size());
        text.append(head).append(base).append(tail);
        return text;
    }
    bool Equals(std::string_view text) const {
        return text.size() == Size() && text.substr(0, head.size()) == head &&
               text.substr(head.size(), base.size()) == base && text.substr(head.size() + base.size()) == tail;
    }
    bool Equals(const Piecewise& other) const {
        if (hash != other.hash || Size() != other.Size()) return false;
        return (head == other.head && base == other.base && tail == other.tail) || other.Equals(Text());
    }
};

Piecewise Pieces(std::string_view head, std::string_view base, std::string_view tail) {
    return {head, base, tail, HashOn(HashOn(HashOn(HashStart, head), base), tail)};
}

// The slot of a hash in a table of a power of two: the high half folded into the
// low one, whose bits alone depend on the low bits of every byte.
size_t Spread(uint64_t h) { return static_cast<size_t>(h ^ (h >> 32)); }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentifierStart(char c) { return IsAsciiLetter(c) || c == '_'; }

// The characters of an identifier (ASCII letters, digits, "_"), by byte.
constexpr std::array<bool, 256> kIdentifierChar = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}();

bool AllIdentifierChars(std::string_view text) {
    bool all = true;
    for (const char c : text) all &= kIdentifierChar[static_cast<unsigned char>(c)];
    return all;
}

// A name of identifier characters that begins as an identifier does.
bool IsIdentifier(std::string_view name) { return !name.empty() && IsIdentifierStart(name[0]) && AllIdentifierChars(name); }

// The reserved words by hash: one look-up finds a word, and tells a keyword of C
// from the generator's words.
class ReservedTable {
public:
    ReservedTable() {
        for (size_t i = 0; i < std::size(kReservedWords); ++i) {
            const std::string_view word = kReservedWords[i];
            size_t at = Spread(HashOn(HashStart, word)) & Mask;
            while (slots_[at] != 0) at = (at + 1) & Mask;
            slots_[at] = static_cast<int16_t>(i + 1);
            keyword_[i] = std::find(std::begin(kC89Keywords), std::end(kC89Keywords), word) != std::end(kC89Keywords);
        }
    }

    NameFault Find(const Piecewise& name) const {
        for (size_t at = Spread(name.hash) & Mask; slots_[at] != 0; at = (at + 1) & Mask) {
            const size_t i = static_cast<size_t>(slots_[at] - 1);
            if (name.Equals(kReservedWords[i])) return keyword_[i] ? NameFault::Keyword : NameFault::GeneratorWord;
        }
        return NameFault::None;
    }

private:
    static constexpr size_t Mask = 1023;   // more than four times the words
    std::array<int16_t, Mask + 1> slots_{};
    std::array<bool, std::size(kReservedWords)> keyword_{};
};

const ReservedTable& Reserved() {
    static const ReservedTable table;
    return table;
}

// The fault of a name that is an identifier (told by the caller) or not.
NameFault FaultOf(const Piecewise& name, bool identifier) {
    return identifier ? Reserved().Find(name) : NameFault::NotIdentifier;
}

// The words the generated files write for the project's network variables beside
// the names they declare: the SNVT type of each declaration (for the network
// variables the files declare), and each member of a path that a variable's source
// or destination names after a network variable's name ("state" in
// "nviHeatRequest.state", "x" in "nvoA.x[2]"). A define of a variable or an
// enumeration bearing one would take it over; a network variable bearing a type
// would stand where the type does. Beside them, every type of the SNVT list the
// project reads and of the program's own list: the device's compiler knows the
// standard types whatever list a project reads, so none may be declared either.
// Made in one pass over the tables, looked up by the hash of the declared name.
class NetworkVariableWords {
public:
    enum class Use : uint8_t { Type, Source, Destination, ListType };
    struct Word {
        std::string_view text;
        uint64_t hash = 0;
        Use use = Use::Type;
        int16_t slot = -1;   // Type: the network variable's; ListType: ProjectList or ProgramList; else the variable's
    };
    static constexpr int16_t ProjectList = -1, ProgramList = -2;

    NetworkVariableWords() {
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[static_cast<size_t>(s)];
            if (nv.Name.empty()) continue;
            if (nv.IO == "input" || nv.IO == "output") AddWords(nv.Type, 0, Use::Type, s);
        }
        for (int r = 0; r < MaxSNVTs; ++r) AddTypeName(gSNVT[static_cast<size_t>(r)].Name, ProjectList);
        for (const std::string& type : ProgramSNVTTypeNames()) AddTypeName(type, ProgramList);
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[static_cast<size_t>(i)];
            if (v.Name.empty()) continue;
            for (const auto& [text, use] : {std::pair<const std::string&, Use>{v.SNVTVariable, Use::Source},
                                            std::pair<const std::string&, Use>{v.Backup, Use::Destination}}) {
                // A member is named after a "." that follows the name part.
                if (text.find('.') == std::string::npos) continue;
                const std::string_view name = ReferenceNamePart(text);
                if (FindNetworkVariable(name) >= 0) AddWords(text, name.size(), use, i);
            }
        }
        if (words_.empty()) return;
        size_t size = 64;
        while (size < 4 * words_.size()) size *= 2;
        table_.assign(size, 0);
        std::vector<Word> kept;
        for (const Word& w : words_) {
            size_t at = Spread(w.hash) & (size - 1);
            bool met = false;
            for (; table_[at] != 0 && !met; at = (at + 1) & (size - 1)) met = kept[table_[at] - 1].text == w.text;
            if (met) continue;
            kept.push_back(w);
            table_[at] = static_cast<uint32_t>(kept.size());
        }
        words_ = std::move(kept);
    }

    // The first use of the word that the name is, or nothing; `types`: only a type.
    const Word* Find(const Piecewise& name, bool types) const {
        if (table_.empty()) return nullptr;
        const size_t mask = table_.size() - 1;
        for (size_t at = Spread(name.hash) & mask; table_[at] != 0; at = (at + 1) & mask) {
            const Word& w = words_[table_[at] - 1];
            if (w.hash == name.hash && name.Equals(w.text))
                return types && w.use != Use::Type && w.use != Use::ListType ? nullptr : &w;
        }
        return nullptr;
    }

    // Where the files write the word.
    static std::string UseText(const Word& w) {
        if (w.use == Use::Type)
            return "the type of the network variable \"" + gNV[static_cast<size_t>(w.slot)].Name + "\"";
        if (w.use == Use::ListType) {
            if (w.slot == ProgramList) return "a type of the program's SNVT list " + TheProgram().folder + "/SNVT.LST";
            return gSNVTListRead.empty() ? std::string("a type of the SNVT list") : "a type of the SNVT list " + gSNVTListRead;
        }
        const tVariable& v = gVar[static_cast<size_t>(w.slot)];
        return w.use == Use::Source ? "a member in the source \"" + v.SNVTVariable + "\" of the variable \"" + v.Name + "\""
                                    : "a member in the destination \"" + v.Backup + "\" of the variable \"" + v.Name + "\"";
    }

private:
    // A type of an SNVT list, by the name of its row (a member's row names its
    // type before the ".").
    void AddTypeName(std::string_view row, int16_t list) {
        const std::string_view type = row.substr(0, row.find('.'));
        if (type.empty() || !IsIdentifierStart(type[0])) return;
        for (const char c : type)
            if (!kIdentifierChar[static_cast<unsigned char>(c)]) return;
        words_.push_back({type, HashOn(HashStart, type), Use::ListType, list});
    }

    // The words of `text` from `from` on: all of them for a type, those after a "."
    // for a member path.
    void AddWords(std::string_view text, size_t from, Use use, int slot) {
        for (size_t i = from; i < text.size();) {
            if (!kIdentifierChar[static_cast<unsigned char>(text[i])]) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && kIdentifierChar[static_cast<unsigned char>(text[end])]) ++end;
            const std::string_view word = text.substr(i, end - i);
            if (IsIdentifierStart(word[0]) && (use == Use::Type || (i > 0 && text[i - 1] == '.')))
                words_.push_back({word, HashOn(HashStart, word), use, static_cast<int16_t>(slot)});
            i = end;
        }
    }

    std::vector<Word> words_;
    std::vector<uint32_t> table_;   // 0 free, else 1 + the index into words_
};

// Where a declaration comes from, without its texts: a definition's kind and
// slot, or a constant's index.
struct SourceRef {
    Kind kind = Kind::Generator;
    int16_t index = -1;
};

// Walks the declarations of the files asked for, in their order, in one pass for
// both checks: a name met again in one file is a clash; a name no C compiler takes
// is unfit, noted once per definition and file with the first of its names there
// that is (one finding for the files where that name is the same). The
// generator's own names are reserved words: a definition bearing one is unfit,
// not a clash.
class DeclarationWalk {
public:
    explicit DeclarationWalk(const std::vector<std::string>& constants) : constants_(constants) {
        entryOf_.fill(-1);
        notedIn_.fill(0);
    }

    // The next file, which declares about `names` names (the table grows beyond).
    void BeginFile(GeneratedFileKind file, size_t names) {
        file_ = file;
        ++fileOrdinal_;
        size_t size = 256;
        while (size < 2 * names) size *= 2;
        table_.assign(size, 0);
        declared_.clear();
        declared_.reserve(names);
    }

    // A name, and whether it is an identifier.
    void Declare(const Piecewise& name, SourceRef source, bool identifier) {
        if (source.kind != Kind::Constant) NoteUnfit(name, source, identifier);
        const size_t mask = table_.size() - 1;
        size_t at = Spread(name.hash) & mask;
        for (; table_[at] != 0; at = (at + 1) & mask) {
            const Declared& met = declared_[table_[at] - 1];
            if (!met.name.Equals(name)) continue;
            if (!SameSource(met.source, source)) Clash(name, met.source, source);
            return;
        }
        declared_.push_back({name, source});
        table_[at] = static_cast<uint32_t>(declared_.size());
        if (2 * declared_.size() > table_.size()) Grow();
    }

    // A variable's name and its page and offset defines.
    void DeclareVariable(int slot, std::string_view name) {
        const SourceRef source{Kind::Variable, static_cast<int16_t>(slot)};
        // The hash and the character check in one pass over the name.
        uint64_t h = HashStart;
        bool chars = true;
        for (const char c : name) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            chars &= kIdentifierChar[static_cast<unsigned char>(c)];
        }
        // With a tail the name begins as the tail does when it is empty.
        const bool begins = name.empty() || IsIdentifierStart(name[0]);
        Declare({"", name, "", h}, source, chars && !name.empty() && begins);
        Declare({"", name, "_pg", HashOn(h, "_pg")}, source, chars && begins);
        Declare({"", name, "_adr", HashOn(h, "_adr")}, source, chars && begins);
    }

    void DeclareNetworkVariables() {
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[static_cast<size_t>(s)];
            if (!nv.Name.empty() && (nv.IO == "input" || nv.IO == "output"))
                Declare(Pieces("", nv.Name, ""), {Kind::NetworkVariable, static_cast<int16_t>(s)}, IsIdentifier(nv.Name));
        }
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[static_cast<size_t>(s)];
            if (!nv.Name.empty() && nv.Polling != 0)
                Declare(Pieces("Cnt", nv.Name, ""), {Kind::NetworkVariable, static_cast<int16_t>(s)},
                        AllIdentifierChars(nv.Name));   // "Cnt" begins it
        }
    }

    void DeclareConstants() {
        for (size_t i = 0; i < constants_.size(); ++i)
            Declare(Pieces("", constants_[i], ""), {Kind::Constant, static_cast<int16_t>(i)}, true);
    }

    NameFindings Take() {
        // A clash of a reserved word is told as the unfit name it is.
        std::erase_if(found_.clashes, [](const NameClash& c) { return NameFaultOf(c.name) != NameFault::None; });
        return std::move(found_);
    }

private:
    struct Declared {
        Piecewise name;
        SourceRef source;
    };

    void Grow() {
        table_.assign(2 * table_.size(), 0);
        const size_t mask = table_.size() - 1;
        for (size_t i = 0; i < declared_.size(); ++i) {
            size_t at = Spread(declared_[i].name.hash) & mask;
            while (table_[at] != 0) at = (at + 1) & mask;
            table_[at] = static_cast<uint32_t>(i + 1);
        }
    }

    const std::string& NameOf(SourceRef s) const {
        static const std::string none;
        const auto i = static_cast<size_t>(s.index);
        switch (s.kind) {
        case Kind::Variable: return gVar[i].Name;
        case Kind::Enumeration: return gEnum[i].Name;
        case Kind::NetworkVariable: return gNV[i].Name;
        case Kind::Constant: return constants_[i];
        case Kind::Generator: break;
        }
        return none;
    }

    NameSource Source(SourceRef s) const {
        return {s.kind, s.kind == Kind::Constant ? -1 : s.index, NameOf(s), ""};
    }

    bool SameSource(SourceRef a, SourceRef b) const {
        if (a.kind != b.kind) return false;
        return a.kind == Kind::Constant ? NameOf(a) == NameOf(b) : a.index == b.index;
    }

    // A pair of sources met again (in another file) adds that file to its clash.
    void Clash(const Piecewise& name, SourceRef first, SourceRef second) {
        for (size_t i = 0; i < pairs_.size(); ++i) {
            if (!(SameSource(pairs_[i].first, first) && SameSource(pairs_[i].second, second))) continue;
            std::vector<GeneratedFileKind>& files = found_.clashes[i].files;
            if (std::find(files.begin(), files.end(), file_) == files.end()) files.push_back(file_);
            return;
        }
        pairs_.emplace_back(first, second);
        found_.clashes.push_back({name.Text(), {file_}, Source(first), Source(second)});
    }

    void NoteUnfit(const Piecewise& name, SourceRef source, bool identifier) {
        const size_t key = static_cast<size_t>(source.kind) * SlotsPerKind + static_cast<size_t>(source.index);
        if (notedIn_[key] == fileOrdinal_) return;   // its first unfit name in this file is noted
        NameFault fault = FaultOf(name, identifier);
        const NetworkVariableWords::Word* word = nullptr;
        if (fault == NameFault::None && identifier) {
            word = words_.Find(name, source.kind == Kind::NetworkVariable);
            if (word)
                fault = word->use == NetworkVariableWords::Use::ListType ? NameFault::SNVTType
                                                                         : NameFault::NetworkVariableWord;
        }
        if (fault == NameFault::None) return;
        notedIn_[key] = fileOrdinal_;
        // The same name in an earlier file: one finding for both files.
        if (const int32_t entry = entryOf_[key]; entry >= 0) {
            UnfitName& u = found_.unfit[static_cast<size_t>(entry)];
            if (name.Equals(u.name)) {
                u.files.push_back(file_);
                return;
            }
        }
        entryOf_[key] = static_cast<int32_t>(found_.unfit.size());
        found_.unfit.push_back(
            {name.Text(), {file_}, Source(source), fault, word ? NetworkVariableWords::UseText(*word) : ""});
    }

    static constexpr size_t SlotsPerKind = 2048;   // beyond every table's slots

    const std::vector<std::string>& constants_;
    const NetworkVariableWords words_;
    GeneratedFileKind file_ = GeneratedFileKind::Header;
    uint8_t fileOrdinal_ = 0;         // 1, 2, 3 for the files walked
    std::vector<uint32_t> table_;     // 0 free, else 1 + the index into declared_
    std::vector<Declared> declared_;  // the names of the file so far
    std::vector<std::pair<SourceRef, SourceRef>> pairs_;   // the sources of each clash
    std::array<int32_t, 3 * SlotsPerKind> entryOf_{};      // a definition's latest unfit finding, -1 for none
    std::array<uint8_t, 3 * SlotsPerKind> notedIn_{};      // the file where it was noted last (its ordinal)
    NameFindings found_;
};

static_assert(static_cast<int>(Kind::Variable) == 0 && static_cast<int>(Kind::Enumeration) == 1 &&
              static_cast<int>(Kind::NetworkVariable) == 2);
static_assert(MaxVars <= 2048 && MaxEnums <= 2048 && MaxNVs <= 2048);

NameFindings WalkDeclarations(const std::vector<GeneratedFileKind>& files, const std::vector<std::string>& constants) {
    const auto asked = [&](GeneratedFileKind f) { return std::find(files.begin(), files.end(), f) != files.end(); };
    DeclarationWalk walk(constants);
    // An element alias ("Arr<3>") has no address defines of its own.
    const auto declared = [](const tVariable& v) { return !v.Name.empty() && !IsElementAlias(v.Name); };
    if (asked(GeneratedFileKind::Header)) {
        walk.BeginFile(GeneratedFileKind::Header, 256);
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[static_cast<size_t>(i)];
            if (v.Adresse <= 0 || v.Adresse >= HeaderLimit || !declared(v)) continue;
            const std::string_view name = v.Name;
            walk.DeclareVariable(i, name.starts_with("__") ? name.substr(2) : name);
        }
    }
    if (asked(GeneratedFileKind::NeuronC)) {
        walk.BeginFile(GeneratedFileKind::NeuronC, 2 * MaxNVs);
        walk.DeclareNetworkVariables();
    }
    if (asked(GeneratedFileKind::OlderNeuronC)) {
        walk.BeginFile(GeneratedFileKind::OlderNeuronC,
                       constants.size() + MaxEnums + 2 * MaxNVs + 3 * static_cast<size_t>(std::clamp<int>(gVarCount, 0, MaxVars)));
        walk.DeclareConstants();
        for (int s = 0; s < MaxEnums; ++s) {
            const std::string& name = gEnum[static_cast<size_t>(s)].Name;
            if (!name.empty())
                walk.Declare(Pieces("", name, ""), {Kind::Enumeration, static_cast<int16_t>(s)}, IsIdentifier(name));
        }
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[static_cast<size_t>(i)];
            if (v.Adresse >= OlderFrom && declared(v)) walk.DeclareVariable(i, v.Name);
        }
        walk.DeclareNetworkVariables();
    }
    return walk.Take();
}

std::string KindText(Kind kind) {
    switch (kind) {
    case Kind::Variable: return "the variable";
    case Kind::Enumeration: return "the enumeration";
    case Kind::NetworkVariable: return "the network variable";
    case Kind::Constant: return "the scaling constant";
    case Kind::Generator: return "the generator's own name";
    }
    return "";
}

std::string SourceText(const NameSource& s) {
    std::string text = KindText(s.kind) + " \"" + s.name + "\"";
    if (!s.where.empty()) text += " (" + s.where + ")";
    return text;
}

std::string FilesText(const std::vector<GeneratedFileKind>& files, const std::string& neuronC) {
    std::string text;
    for (size_t i = 0; i < files.size(); ++i) {
        if (i > 0) text += i + 1 == files.size() ? " and " : ", ";
        text += GeneratedFileLabel(files[i], neuronC);
    }
    return text;
}


std::string FaultText(const UnfitName& u) {
    switch (u.fault) {
    case NameFault::NotIdentifier:
        return "is not an identifier (a letter or \"_\" first, then letters, digits and \"_\")";
    case NameFault::Keyword: return "is a keyword of C";
    case NameFault::GeneratorWord: return "is a word the generated files use in their own text";
    case NameFault::ElementAlias:
        return "is an element alias, which has no address defines of its own, and would be written " + u.use;
    case NameFault::NetworkVariableWord: return "is a word the generated files write for the network variables: " + u.use;
    case NameFault::SNVTType: return "is a standard network variable type, which the device's compiler knows: " + u.use;
    case NameFault::Destination: return "is a destination the older file cannot assign to: it " + u.use;
    case NameFault::Source: return "is a source the older file cannot copy as meant: it " + u.use;
    case NameFault::None: break;
    }
    return "";
}

}  // namespace

std::span<const std::string_view> ReservedWords() { return kReservedWords; }
std::span<const std::string_view> C89Keywords() { return kC89Keywords; }

NameFault NameFaultOf(std::string_view name) { return FaultOf(Pieces("", name, ""), IsIdentifier(name)); }

NameFindings FindNameFaults(const std::vector<GeneratedFileKind>& files, const std::vector<std::string>& constants,
                            const SourcePlace& where) {
    NameFindings found = WalkDeclarations(files, constants);
    if (where) {
        for (NameClash& c : found.clashes) {
            c.first.where = where(c.first);
            c.second.where = where(c.second);
        }
        for (UnfitName& u : found.unfit) u.source.where = where(u.source);
    }
    return found;
}

std::string GeneratedFileLabel(GeneratedFileKind kind, const std::string& neuronC) {
    switch (kind) {
    case GeneratedFileKind::Header: return "iVars.h";
    case GeneratedFileKind::NeuronC: return neuronC;
    case GeneratedFileKind::OlderNeuronC: return neuronC + ".old";
    }
    return "";
}

namespace {
// Each finding that concerns one of the files, with only those of its files.
template <class Finding>
std::vector<Finding> Concerning(const std::vector<Finding>& findings, const std::vector<GeneratedFileKind>& files) {
    std::vector<Finding> concerned;
    for (const Finding& found : findings) {
        Finding mine = found;
        mine.files.clear();
        for (GeneratedFileKind f : found.files)
            if (std::find(files.begin(), files.end(), f) != files.end()) mine.files.push_back(f);
        if (!mine.files.empty()) concerned.push_back(std::move(mine));
    }
    return concerned;
}
}  // namespace

std::string DescribeNameClashes(const std::vector<NameClash>& clashes, const std::string& neuronC) {
    std::string text;
    for (const NameClash& c : clashes) {
        if (!text.empty()) text += "\r\n";
        text += FilesText(c.files, neuronC) + ": \"" + c.name + "\" of " + SourceText(c.first) + " and of " +
                SourceText(c.second);
    }
    return text;
}

std::string NameClashRefusal(const std::vector<NameClash>& clashes, const std::vector<GeneratedFileKind>& files,
                             const std::string& neuronC, const std::string& what) {
    const std::vector<NameClash> concerned = Concerning(clashes, files);
    if (concerned.empty()) return "";
    return what + " not written: a name would be declared twice.\r\n" + DescribeNameClashes(concerned, neuronC);
}

std::string DescribeUnfitNames(const std::vector<UnfitName>& unfit, const std::string& neuronC) {
    std::string text;
    for (const UnfitName& u : unfit) {
        if (!text.empty()) text += "\r\n";
        text += FilesText(u.files, neuronC) + ": \"" + u.name + "\" of " + SourceText(u.source) + " " + FaultText(u);
    }
    return text;
}

std::string UnfitNameRefusal(const std::vector<UnfitName>& unfit, const std::vector<GeneratedFileKind>& files,
                             const std::string& neuronC, const std::string& what) {
    const std::vector<UnfitName> concerned = Concerning(unfit, files);
    if (concerned.empty()) return "";
    return what + " not written: a name would not be taken by a C compiler.\r\n" + DescribeUnfitNames(concerned, neuronC);
}

std::string UnfitNameWarning(const std::vector<UnfitName>& unfit) {
    std::string text;
    std::set<std::string> named;
    for (const UnfitName& u : unfit) {
        if (!named.insert(u.name).second) continue;
        text += "\r\n\"" + u.name + "\" of " + SourceText(u.source) + " " + FaultText(u);
    }
    if (text.empty()) return "";
    return "These names would not be taken by a C compiler; the image holds addresses only and is made all the "
           "same:" +
           text;
}

// ---------------------------------------------------------------- places

DefinitionPlaces gDefinitionPlaces;

std::string DefinitionPlace(const NameSource& source) {
    const std::vector<DefinitionPlaces::Entry>* entries = nullptr;
    switch (source.kind) {
    case Kind::Variable: entries = &gDefinitionPlaces.variables; break;
    case Kind::Enumeration: entries = &gDefinitionPlaces.enumerations; break;
    case Kind::NetworkVariable: entries = &gDefinitionPlaces.networkVariables; break;
    default: return "";
    }
    if (source.slot < 0 || static_cast<size_t>(source.slot) >= entries->size()) return "";
    const DefinitionPlaces::Entry& e = (*entries)[static_cast<size_t>(source.slot)];
    return e.name == source.name ? e.place : "";
}

void ResetDefinitionPlaces() { gDefinitionPlaces = {}; }
