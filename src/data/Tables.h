#pragma once
// The definition tables: fixed arrays of plain records that live for the whole run.
// A slot is in use when its Name is not empty. Writers keep to the slot ranges
// below (see the Max* constants): the readers skip and report records beyond them.
#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "data/SlotTable.h"
#include "platform/Legacy.h"

struct tVariable {
    std::string Name;
    int16_t Typ = 0;            // VarTypeCode; above 37 the ID of an enumeration
    int16_t Bytes = 0;
    int16_t Laenge = 0;
    int16_t Dezimal = 0;
    int16_t Array = 0;          // element count, 1 for a scalar
    int32_t Adresse = 0;        // device address
    std::string Bereich;
    Variant Offset;
    std::string SNVTVariable;
    Variant Init;
    Variant Faktor;
    std::string Backup;
    int16_t Differential = 0;
    int16_t BlockLen = 0;
    int16_t SavingCycle = 0;    // SavingCycleCode
    std::string Comment;
    int16_t TextOffset = 0;
    int16_t MemoryLocation = 0; // MemLocation
    std::string PopupRelation;
    float PopupValue = 0;
    // Working values of the generator.
    int16_t OffsetIsInt = 0;
    Variant OffsetConst;
    Variant FactorConst;
    int16_t SNVTOffsetIsInt = 0;
    Variant SNVTOffsetConst;
    Variant SNVTFactorConst;
    int16_t EventBufIndex = 0;
    bool NoPropagate = false;
    bool UserEditPropagate = false;
};

struct tNV {
    std::string Name;
    int16_t TypeID = 0;
    std::string Type;
    int16_t Array = 0;
    std::string IO;         // "input" / "output"
    std::string Modifier;   // "", "synchronized", "polled"
    std::string Class;
    std::string BindInfo;
    std::string SDString;
    std::string Init;
    int32_t Polling = 0;    // seconds, 0 to 65000
    int16_t ScaleInc = 0;
    std::string Cmt;
    int16_t DeclIndex = 0;
};

struct tEnum {
    std::string Name;
    int16_t ID = 0;
    int16_t MaxLen = 0;
    int16_t MaxEntries = 0;
    TextSlots<257> Entry;   // entries 0 .. MaxEntries - 1 in use
    std::string Cmt;
    int16_t TextOffset = 0;
};

struct tLogic {
    std::string Name;
    std::array<std::string, 9> InVars;   // 0..7 hold the source variables
    std::string Result;
    bool Logic = false;                  // true: logic/calc, false: comparison
    int16_t CompareRelation = 0;         // LogicOpCode or CompareRelationCode
    Variant CompareValue;
    std::string Comment;
    int16_t TabSlot = 0;
};

struct tScheduler {
    std::string Name;                    // "Scheduler" + number
    std::array<std::string, 5> Variable; // 0..3 hold the four target variables
};

struct tSNVT {
    int16_t TypeID = 0;
    std::string Name;
    std::string Cmt;
    std::string Fmt;
    int16_t Len = 0;
    int16_t Flds = 0;
    std::string Type;
    int32_t RangeMax = 0;
    int32_t RangeMin = 0;
    int16_t ScaleInc = 0;
    int16_t ScaleFixed = 0;
    int16_t ScaleOffset = 0;
    int16_t Offs = 0;
    int16_t Size = 0;
    std::string Units;
    int16_t IDType = 0;    // base type as a VarTypeCode
    int16_t Array = 0;
    int16_t Chars = 0;     // a character type: n of "array [n] of unsigned char", 1 for one character; else 0
};

struct tPageDirEntry {
    std::string Name;
    int16_t PageNum = 0;
    int32_t Offset = 0;
};

struct tBitmapDirEntry {
    std::string Name;
    int16_t Slot = 0;
};

// A device location pair (page, offset) = (d div 4096, d mod 4096).
struct tLocation {
    int32_t Page = 0;
    int32_t Offset = 0;
};

// The project settings and the locations of the last generation run.
struct tProject {
    std::string ProgramID = "Kelvaris";
    std::string Comment;
    bool Invert0 = false;
    bool Jump0 = false;
    bool Turn = false;
    bool InitNV = false;
    bool PollNV = false;
    bool FileXfer = false;
    int16_t MaxArrayBuffers = 10;
    int16_t DecChar = 0;   // 0 ",", 1 "."
    // Generation part: counts and (page, offset) locations of the last run,
    // first as byte offsets or sizes, after the configuration table as device locations.
    int16_t Variablen_Anz = 0;
    int16_t ENUM_Anz = 0;
    int16_t Sonderzeichen_Anz = 0;
    int16_t NVTabInCount = 0;
    int16_t NVTabVarCount = 0;
    tLocation VarInit, BufInit, TextInit, CharInit, SchedulerInit, Holidays, BootInit, EventBuf;
    tLocation TableNVLoc, LogTabLoc, CmpTabLoc, VarTypeLoc, ConstTabLoc;
};

// Slot counts (arrays hold one slot more than is used, as the tables always had).
constexpr int MaxVars = 2000;        // slots 0..1999 in use
constexpr int MaxNVs = 62;           // slots 0..61 (0..62 written by the list writer)
constexpr int MaxEnums = 100;        // slots 0..99
constexpr int MaxLogics = 500;       // slots 0..499
constexpr int MaxSchedulers = 10;    // slots 0..9
constexpr int MaxSNVTs = 800;        // rows 0..799 searched
constexpr int MaxPageDir = 201;
constexpr int MaxBitmapDir = 201;
constexpr int FirstEnumID = 42;

extern SlotTable<tVariable, 2001> gVar;
extern SlotTable<tNV, 63> gNV;
extern SlotTable<tEnum, 101> gEnum;
extern SlotTable<tLogic, 501> gLogic;
extern SlotTable<tScheduler, 11> gScheduler;
extern SlotTable<tSNVT, 801> gSNVT;
extern SlotTable<tPageDirEntry, 201> gPageDir;
extern SlotTable<tBitmapDirEntry, 201> gBitmapDir;
extern std::array<std::string, 21> gTypeName;
extern std::array<int16_t, 21> gTypeCode;
extern std::array<int16_t, 21> gTypeLen;
extern std::array<int16_t, 20> gCycleMin;
extern tProject gProject;

extern int16_t gVarCount;
extern int16_t gNVCount;
extern int16_t gEnumCount;
extern int16_t gSchedulerCount;
extern int16_t gLogicCount;

// The type numbers of the SNVT types that carry texts (filled by the SNVT list reader).
extern std::set<int16_t> gTextSNVTIDs;

// Empties the five definition tables (variables, network variables,
// enumerations, schedulers, logic); their counts are left as they are.
void ClearDefinitionTables();

// Empties every table and count (start-up values).
void ResetTables();
