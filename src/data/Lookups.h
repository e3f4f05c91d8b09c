#pragma once
// The shared lookups over the definition tables. Names compare exactly.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

int16_t FindVarIndex(const std::string& name);          // slot 0..1999, -1 when none

// The name part of a reference: its text up to the first "." or "[" (all of it
// when it has neither), so "nviTemp.value", "nviArr[2]" and "nviTemp" all name
// "nviTemp" / "nviArr".
inline std::string_view ReferenceNamePart(std::string_view reference) {
    return reference.substr(0, std::min(reference.find('.'), reference.find('[')));
}

// The slot 0..61 of the network variable bearing this name, -1 when none does
// (an empty name names none).
int FindNetworkVariable(std::string_view name);

// An element alias ("Arr<3>", an element of the array variable "Arr"): a variable
// whose name holds "<". It has no address defines of its own in the generated files.
inline bool IsElementAlias(std::string_view name) { return name.find('<') != std::string_view::npos; }

// The one reading of the alias form. alias: the name holds "<" (IsElementAlias).
// base: the text before its first "<" ("" for no alias). wellFormed: the name is
// a base that is not empty, "<", an index of decimal digits without sign, blank
// or leading zero ("0" itself allowed), and ">", with nothing after it; index is
// then that number (at most INT32_MAX), else -1.
struct ElementAliasName {
    bool alias = false;
    bool wellFormed = false;
    std::string base;
    int32_t index = -1;
};
ElementAliasName ReadElementAlias(std::string_view name);

// True when text is head itself or continues it with "." or "[": the names of a
// reference read whole, so "nviTemp" goes on in "nviTemp.value" and "nviTemp[1]",
// and "nviArr[1]" in "nviArr[1].value", while neither goes on in "nviTemp2" or
// "nviArr[10]".
inline bool ContinuesReference(std::string_view text, std::string_view head) {
    return text.starts_with(head) && (text.size() == head.size() || text[head.size()] == '.' || text[head.size()] == '[');
}

// While one lives, FindVarIndex and the generator's searches by name answer
// from an index of the definitions as they were when it was made, instead of
// searching the tables: for runs that read the definitions without renaming a
// variable, a binding or an operand (the generation after its temporary save
// and reload). An inner one leaves the outer one in charge.
class DefinitionIndex {
public:
    DefinitionIndex();
    ~DefinitionIndex();
    DefinitionIndex(const DefinitionIndex&) = delete;
    DefinitionIndex& operator=(const DefinitionIndex&) = delete;

    std::unordered_map<std::string, int16_t> names;                 // first slot of each name
    std::unordered_map<std::string, std::vector<int16_t>> operands;  // Result or InVars -> operations, ascending

private:
    bool active_ = false;
};

// The index in charge; nothing when none lives.
const DefinitionIndex* TheDefinitionIndex();
// The slots (ascending) that an index in charge lists for the key; an empty list
// when it lists none.
const std::vector<int16_t>& IndexedSlots(const std::unordered_map<std::string, std::vector<int16_t>>& map,
                                         const std::string& key);
int16_t GetTypeSize(int16_t typeCode, int16_t length);  // bytes of one element
std::string FillString(const std::string& text, int length);
int16_t FindSNVTByName(const std::string& name);        // 0..799, 800 when none
// The slot 0..99 of the first enumeration with this ID; 0 when none has it.
int16_t FindEnumIndexByID(int16_t id);
// GetSNVTNameByID and InStrRev: the program's own lookups, with no caller in it
// at present; kept with the others of the set, and tested as they are.
std::string GetSNVTNameByID(int16_t typeId);            // "" when none
int16_t GetBitmapIndex(const std::string& name);        // device slot, 0 when none
bool BitmapDirHolds(const std::string& name);           // an entry of the bitmap directory bears the name
int16_t GetPageNumByName(const std::string& name);      // page number, 0 when none
int32_t InStrRev(const std::string& text, const std::string& searched);

// Named variables with Array 2 or more and a SavingCycle other than 0.
int16_t GetArrayCnt();
// True when a named variable with Array above 1 names this one as its Backup.
bool IsArrayBackupTarget(const std::string& name);
