/*
 * Holds the program-wide tables of fixed size with their fill counts, and empties them at two
 * depths: the definitions alone, or everything including types, directories and project. Clearing
 * the definitions leaves the five counts as they were, so a caller that stops there has to set
 * them itself.
 */
#include "store/Tables.h"

#include <memory>

#include "platform/Platform.h"

std::array<tVariable, 2001> gVar;
std::array<tNV, 63> gNV;
std::array<tEnum, 101> gEnum;
std::array<tLogic, 501> gLogic;
std::array<tScheduler, 11> gScheduler;
std::array<tSNVT, 801> gSNVT;
std::array<tPageDirEntry, 201> gPageDir;
std::array<tBitmapDirEntry, 201> gBitmapDir;
std::array<std::string, 21> gTypeName;
std::array<int16_t, 21> gTypeCode{};
std::array<int16_t, 21> gTypeLen{};
std::array<int16_t, 20> gCycleMin{};
tProject gProject;
std::set<int16_t> gTextSNVTIDs;

int16_t gVarCount = 0;
int16_t gNVCount = 0;
int16_t gEnumCount = 0;
int16_t gSchedulerCount = 0;
int16_t gLogicCount = 0;

namespace {
// Every slot back to its first value, made anew in its place: far cheaper than
// copying (or moving) a default value into each of thousands of slots. An
// enumeration's 257 entry texts are emptied in place.
template <class T, size_t N>
void ClearEach(std::array<T, N>& table) {
    for (T& slot : table) {
        // Between these two calls the slot holds no live object, so nothing may read it there.
        std::destroy_at(&slot);
        std::construct_at(&slot);
    }
}
}  // namespace

void ClearDefinitionTables() {
    ClearEach(gVar);
    ClearEach(gNV);
    for (tEnum& e : gEnum) {
        e.Name.clear();
        e.ID = e.MaxLen = e.MaxEntries = e.TextOffset = 0;
        for (std::string& entry : e.Entry) entry.clear();
        e.Cmt.clear();
    }
    ClearEach(gScheduler);
    ClearEach(gLogic);
}

void ResetTables() {
    ClearDefinitionTables();
    gSNVT.fill(tSNVT{});
    gPageDir.fill(tPageDirEntry{});
    gBitmapDir.fill(tBitmapDirEntry{});
    gTypeName.fill("");
    gTypeCode.fill(0);
    gTypeLen.fill(0);
    gCycleMin.fill(0);
    gProject = tProject{};
    gTextSNVTIDs.clear();
    gVarCount = gNVCount = gEnumCount = gSchedulerCount = gLogicCount = 0;
}

bool CheckTableSlot(const std::string& table, int slot, int slots) {
    // Slots count from 0: with 63 slots, 62 passes, while 63 and -1 are refused. The message says
    // that nothing was changed, so call this before the first write.
    if (slot >= 0 && slot < slots) return true;
    MsgBox("No room in table " + table + " for slot " + std::to_string(slot) + " (slots 0 to " +
               std::to_string(slots - 1) + "); nothing was changed.",
           MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}
