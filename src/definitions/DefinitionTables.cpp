/*
 * Creates, finds and clears the records of the fixed global tables of network variables,
 * enumerations and operations, and finds free scheduler numbers. An empty Name marks a slot as
 * free: deleting clears it, the other records keep their slots, and a later New can fill the gap.
 * The New functions return the slot, or -1 when they find none. The functions proposing a name
 * work from the caller's counter and store nothing in the tables.
 */
#include "definitions/DefinitionTables.h"

#include <algorithm>

#include "definitions/DefinitionSupport.h"
#include "data/Lookups.h"
#include "data/Tables.h"

// --- Network variables ---

std::string NextNVName(int16_t& counter) {
    const std::string name = "nviSNVT" + Dec(counter);
    ++counter;
    return name;
}

// Sets the remaining fields as well as the name, because DeleteNV clears only the name and a
// reused slot still holds the values of its former record.
int16_t NewSNVT(const std::string& name, const std::string& typeName) {
    for (int slot = 0; slot < MaxNVs; ++slot) {
        tNV& n = gNV[slot];
        if (!n.Name.empty()) continue;
        n.Name = name;
        n.TypeID = 0;
        n.Type = typeName;
        n.IO = "input";
        n.Modifier.clear();
        n.Class.clear();
        n.Array = 1;
        n.BindInfo.clear();
        n.SDString.clear();
        n.Init = "0";
        n.Polling = 0;
        n.ScaleInc = 0;
        n.Cmt.clear();
        // The count only grows, to cover the highest slot filled: slot 4 raises a count of 4 to 5,
        // while filling a gap at slot 1 leaves it alone.
        if (slot >= gNVCount) gNVCount = static_cast<int16_t>(slot + 1);
        return static_cast<int16_t>(slot);
    }
    return -1;
}

void DeleteNV(int16_t slot) {
    if (slot >= 0 && slot < MaxNVs) gNV[slot].Name.clear();
}

// --- Enumerations ---

namespace {
bool EnumNameInUse(const std::string& name) {
    for (int i = 0; i < MaxEnums; ++i)
        if (gEnum[i].Name == name) return true;
    return false;
}
// The count serves as the last slot to search, itself included. The clamp keeps the searches
// inside the table, and -1 makes them look at no slot.
int LastEnumSlot() { return std::clamp<int>(gEnumCount, -1, MaxEnums - 1); }
}  // namespace

// Skips the numbers whose names are taken: with Enum1 and Enum2 in use, a counter of 1 gives
// "Enum3" and is left at 4.
std::string NextEnumName(int16_t& counter) {
    std::string name = "Enum" + Dec(counter);
    while (EnumNameInUse(name)) {
        ++counter;
        name = "Enum" + Dec(counter);
    }
    ++counter;
    return name;
}

int16_t FreeEnumSlot() {
    for (int i = 0; i < MaxEnums; ++i)
        if (gEnum[i].Name.empty()) return static_cast<int16_t>(i);
    return -1;
}

int16_t NewEnum(const std::string& name) {
    const int16_t slot = FreeEnumSlot();
    if (slot < 0) return -1;
    ++gEnumCount;
    tEnum& e = gEnum[slot];
    e.Name = name;
    // The ID follows from the slot, so records made here in different slots have different IDs,
    // and a reused slot gets its former ID again.
    e.ID = static_cast<int16_t>(FirstEnumID + slot);
    e.MaxLen = 5;
    e.MaxEntries = 0;
    e.Cmt.clear();
    return slot;
}

void DeleteEnum(int16_t slot) {
    if (slot < 0 || slot >= MaxEnums) return;
    tEnum& e = gEnum[slot];
    e.Name.clear();
    e.MaxEntries = 0;
    e.Entry.Clear();
}

int16_t FindEnumByName(const std::string& name, bool lastMatch) {
    int16_t found = -1;
    for (int k = 0; k <= LastEnumSlot(); ++k) {
        if (gEnum[k].Name.empty() || gEnum[k].Name != name) continue;
        found = static_cast<int16_t>(k);
        // Without lastMatch the lowest matching slot wins; with it the search runs on and each
        // later match replaces the one before.
        if (!lastMatch) break;
    }
    return found;
}

int16_t FindEnumByID(int16_t id, bool lastMatch) {
    int16_t found = -1;
    for (int k = 0; k <= LastEnumSlot(); ++k) {
        if (gEnum[k].ID != id) continue;
        found = static_cast<int16_t>(k);
        if (!lastMatch) break;
    }
    return found;
}

// --- Operations ---

namespace {
bool LogicNameInUse(const std::string& name) {
    for (int i = 0; i < MaxLogics; ++i)
        if (gLogic[i].Name == name) return true;
    return false;
}
}  // namespace

// Unlike NextEnumName, this leaves the counter at the number it used, so a second call gives the
// same name until that name is stored.
std::string NextLogicName(int16_t& counter) {
    std::string name = "Logic/Compare" + Dec(counter);
    while (LogicNameInUse(name)) {
        ++counter;
        name = "Logic/Compare" + Dec(counter);
    }
    return name;
}

bool CanAddLogic() { return gLogicCount < MaxLogics; }

int16_t NewLogic(const std::string& name, const std::string& result) {
    for (int k = 0; k < MaxLogics; ++k) {
        tLogic& l = gLogic[k];
        // Takes the first slot that is free or already bears this name; a record of that name
        // reached this way is reset to the starting values.
        if (!l.Name.empty() && l.Name != name) continue;
        l.Name = name;
        l.CompareRelation = 0;
        // A Float result can only take a calculation: start with its first code.
        const int16_t resultSlot = result.empty() ? int16_t{-1} : FindVarIndex(result);
        // Together with Logic set to true below, code 6 is shown as the kind Calc with its first
        // entry, "+".
        if (resultSlot >= 0 && gVar[resultSlot].Typ == 8) l.CompareRelation = 6;
        l.CompareValue = int16_t{0};
        for (int i = 0; i < 8; ++i) l.InVars[i].clear();
        l.Logic = true;
        l.Result = result;
        l.Comment.clear();
        if (gLogicCount <= k) gLogicCount = static_cast<int16_t>(k + 1);
        return static_cast<int16_t>(k);
    }
    return -1;
}

void DeleteLogic(int16_t slot) {
    if (slot < 0 || slot >= MaxLogics) return;
    tLogic& l = gLogic[slot];
    l.Name.clear();
    l.Comment.clear();
    l.CompareRelation = 0;
    l.CompareValue = int16_t{0};
    l.Logic = true;
    l.Result.clear();
    for (int i = 0; i < 8; ++i) l.InVars[i].clear();
}

// Clearing the name is enough to free the slot, since NewLogic sets the other fields again when it
// takes it.
void DropNewLogic(int16_t slot) {
    if (slot >= 0 && slot < MaxLogics) gLogic[slot].Name.clear();
}

// --- Schedulers ---

int16_t FreeSchedulerNumber() {
    // Scheduler numbers are one above their slot, so slot 0 gives 1 and the result 0 is left to
    // mean that none is free.
    for (int i = 0; i < MaxSchedulers; ++i)
        if (gScheduler[i].Name.empty()) return static_cast<int16_t>(i + 1);
    return 0;
}

std::string SchedulerName(int16_t n) { return "Scheduler" + Dec(n); }
