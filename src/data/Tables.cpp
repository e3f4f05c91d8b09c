/*
 * Holds the program-wide tables with their counts, and the two ways to empty them. ResetTables
 * starts with ClearDefinitionTables and goes on to the SNVT, directory and type tables, the
 * project and the counts. After ClearDefinitionTables alone the five counts still hold their old
 * values.
 */
#include "data/Tables.h"

SlotTable<tVariable, 2001> gVar;
SlotTable<tNV, 63> gNV;
SlotTable<tEnum, 101> gEnum;
SlotTable<tLogic, 501> gLogic;
SlotTable<tScheduler, 11> gScheduler;
SlotTable<tSNVT, 801> gSNVT;
SlotTable<tPageDirEntry, 201> gPageDir;
SlotTable<tBitmapDirEntry, 201> gBitmapDir;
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

void ClearDefinitionTables() {
    gVar.Clear();
    gNV.Clear();
    gEnum.Clear();
    gScheduler.Clear();
    gLogic.Clear();
}

void ResetTables() {
    ClearDefinitionTables();
    gSNVT.Clear();
    gPageDir.Clear();
    gBitmapDir.Clear();
    gTypeName.fill("");
    gTypeCode.fill(0);
    gTypeLen.fill(0);
    gCycleMin.fill(0);
    // Brings back the member defaults, which are not all zero: MaxArrayBuffers is 10 again.
    gProject = tProject{};
    gTextSNVTIDs.clear();
    gVarCount = gNVCount = gEnumCount = gSchedulerCount = gLogicCount = 0;
}

