/*
 * Answers questions about the program's global tables by name or number, mostly by scanning a
 * table from its first row and returning the first match. While a DefinitionIndex is alive,
 * FindVarIndex takes its answer from that index's map instead of scanning gVar. What stands for
 * "not found" differs by function (-1, 0, MaxSNVTs or an empty string), so a caller must test for
 * the right one before using the result as a subscript.
 */
#include "data/Lookups.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/Tables.h"

namespace {
const DefinitionIndex* gDefinitionIndex = nullptr;
}  // namespace

// The maps are a snapshot: a variable renamed after this point is still found under its old name
// until the index is gone. A nested index fills nothing, so lookups must go through
// TheDefinitionIndex().
DefinitionIndex::DefinitionIndex() {
    if (gDefinitionIndex) return;   // an outer one already answers
    names.reserve(MaxVars);
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        // emplace keeps the first entry for a repeated name, so the lowest slot wins, just as in
        // the scan in FindVarIndex.
        names.emplace(v.Name, static_cast<int16_t>(i));
    }
    for (int j = 0; j < MaxLogics; ++j) {
        const tLogic& op = gLogic[static_cast<size_t>(j)];
        auto add = [&](const std::string& name) {
            if (name.empty()) return;
            auto& slots = operands[name];
            // All names of one logic are added in a row, so looking at the last slot is enough to
            // avoid duplicates: a name that is both result and input of logic 4 gets a single 4.
            if (slots.empty() || slots.back() != j) slots.push_back(static_cast<int16_t>(j));
        };
        add(op.Result);
        for (const auto& in : op.InVars) add(in);
    }
    gDefinitionIndex = this;
    active_ = true;
}

// An inner index never became active, so its end leaves the outer one in place.
DefinitionIndex::~DefinitionIndex() {
    if (active_) gDefinitionIndex = nullptr;
}

const DefinitionIndex* TheDefinitionIndex() { return gDefinitionIndex; }

const std::vector<int16_t>& IndexedSlots(const std::unordered_map<std::string, std::vector<int16_t>>& map,
                                         const std::string& key) {
    // Static, so the reference returned for a miss stays valid.
    static const std::vector<int16_t> none;
    const auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

ElementAliasName ReadElementAlias(std::string_view name) {
    ElementAliasName read;
    const size_t lt = name.find('<');
    if (lt == std::string_view::npos) return read;
    read.alias = true;
    read.base = std::string(name.substr(0, lt));
    // The text between '<' and the last character: "Tank<12>" has lt 4 and size 8, giving two
    // characters from position 5. The size test keeps "Tank<" from wrapping below zero.
    const std::string_view digits = name.substr(lt + 1, name.size() >= lt + 2 ? name.size() - lt - 2 : 0);
    // From here on a failure returns alias true but wellFormed false. "A<0>" passes, "A<07>" does
    // not.
    if (lt == 0 || name.back() != '>' || digits.empty() || (digits.size() > 1 && digits[0] == '0')) return read;
    int64_t index = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return read;
        // Held at INT32_MAX at each digit, so a long run of digits cannot overflow.
        index = std::min<int64_t>(index * 10 + (c - '0'), INT32_MAX);
    }
    read.wellFormed = true;
    read.index = static_cast<int32_t>(index);
    return read;
}

int FindNetworkVariable(std::string_view name) {
    if (name.empty()) return -1;
    for (int s = 0; s < MaxNVs; ++s)
        if (gNV[static_cast<size_t>(s)].Name == name) return s;
    return -1;
}

int16_t FindVarIndex(const std::string& name) {
    if (gDefinitionIndex) {
        const auto it = gDefinitionIndex->names.find(name);
        return it == gDefinitionIndex->names.end() ? int16_t{-1} : it->second;
    }
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[static_cast<size_t>(i)].Name == name) return static_cast<int16_t>(i);
    return -1;
}

int16_t GetTypeSize(int16_t typeCode, int16_t length) {
    switch (typeCode) {
    case 1: case 5: case 10: return 2;
    case 2: case 6: case 8: return 4;
    case 16: case 17: return length;
    case 32: case 33: case 34: case 35: case 36: case 37: return 7;
    default: return 1;
    }
}

// Pads with blanks to the full length (fixed-width device data keeps its width),
// or cuts the text to it.
std::string FillString(const std::string& text, int length) {
    if (length < 0) {
        MsgBox(ErrorDescription(err::InvalidProcedureCall), MsgButtons::OK, MsgIcon::None, "FillStringErr");
        return "";
    }
    const auto n = static_cast<size_t>(length);
    if (text.size() < n) return text + std::string(n - text.size(), ' ');
    return text.substr(0, n);
}

// Matches by prefix: "ab" finds "abc" if that row comes first, and an empty name finds row 0. A
// miss gives MaxSNVTs, one past the last row.
int16_t FindSNVTByName(const std::string& name) {
    for (int i = 0; i < MaxSNVTs; ++i)
        if (gSNVT[static_cast<size_t>(i)].Name.compare(0, name.size(), name) == 0) return static_cast<int16_t>(i);
    return MaxSNVTs;
}

// A miss gives 0, the same as a match in row 0.
int16_t FindEnumIndexByID(int16_t id) {
    for (int i = 0; i < MaxEnums; ++i)
        if (gEnum[static_cast<size_t>(i)].ID == id) return static_cast<int16_t>(i);
    return 0;
}

std::string GetSNVTNameByID(int16_t typeId) {
    for (int i = 0; i < MaxSNVTs; ++i) {
        const tSNVT& row = gSNVT[static_cast<size_t>(i)];
        if (row.TypeID == typeId) {
            const size_t dot = row.Name.find('.');
            return dot == std::string::npos ? row.Name : row.Name.substr(0, dot);
        }
    }
    return "";
}

int16_t GetBitmapIndex(const std::string& name) {
    for (const tBitmapDirEntry& e : gBitmapDir)
        if (e.Name == name) return e.Slot;
    return 0;
}

// Tells a missing name from an entry whose slot is 0, which GetBitmapIndex cannot.
bool BitmapDirHolds(const std::string& name) {
    for (const tBitmapDirEntry& e : gBitmapDir)
        if (e.Name == name) return true;
    return false;
}

int16_t GetPageNumByName(const std::string& name) {
    for (const tPageDirEntry& e : gPageDir)
        if (e.Name == name) return e.PageNum;
    return 0;
}

// Positions count from 1: the last "." in "a.b.c" gives 4. Empty text raises an error, even when
// the searched text is empty too.
int32_t InStrRev(const std::string& text, const std::string& searched) {
    if (text.empty()) RaiseError(err::InvalidProcedureCall);
    if (searched.empty()) return static_cast<int32_t>(text.size());
    for (size_t p = text.size(); p >= 1; --p)
        if (text.compare(p - 1, searched.size(), searched) == 0) return static_cast<int32_t>(p);
    return 0;
}

int16_t GetArrayCnt() {
    int16_t n = 0;
    for (int i = 0; i < MaxVars; ++i)
        if (!gVar[i].Name.empty() && gVar[i].Array >= 2 && gVar[i].SavingCycle != 0) ++n;
    return n;
}

bool IsArrayBackupTarget(const std::string& name) {
    // Without this, an empty name would match any array that has no backup set.
    if (name.empty()) return false;
    for (int i = 0; i < MaxVars; ++i)
        if (!gVar[i].Name.empty() && gVar[i].Array > 1 && gVar[i].Backup == name) return true;
    return false;
}
