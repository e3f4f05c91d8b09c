#pragma once
// The variable list (".lst"): variables, enumerations, network variables,
// schedulers and logic/compare/calc operations in five blocks of item records,
// each block ended by an "@EndOfBlock" trailer; and "Init.ini", the predefined
// variables in the layout of the variable block.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "store/DeclaredNames.h"

// Lays out the device addresses (RAM from 0x2FFF, Data-Flash from 0x20000, card
// from 0x100000, 4 KB pages). Place() returns the address of a variable of the
// given size in the given memory (0 RAM, 1 Data-Flash, other card). A variable
// larger than a page is followed by the next one after its end.
class AddressPlacer {
public:
    // legacy: one running counter from 0 for every memory, no RAM origin.
    explicit AddressPlacer(bool legacy = false);
    int32_t Place(int16_t memory, int32_t bytes);

private:
    bool legacy_;
    int32_t offset_[3];
    int32_t base_[3];
};

// Lays out the whole table as the writer does: RAM variables (keeping the fixed
// addresses 1..0x2FFE of the predefined ones), then the other memories, then the
// element aliases ("Name<i>"), which take address, type, size and memory from their
// array. A Faktor of 0 (or empty) becomes 1. Returns the slots in that order.
std::vector<int> PlaceVariables();

// The fit element alias in slot (FitAliasBase) takes address, type, size and
// memory from its element of the base, as the list writer lays it out and the
// list reader reads it; any other variable is left as it is.
void PlaceElementAlias(int16_t slot);

// Writes the list to `path` (the ".Bak" of the old file is kept; under gTempSave the
// "$" copy of gVarListFile is written instead). Enumerations without entries and
// network variables without a type are not written and are reported. Returns false
// after a failure, which has been shown.
bool WriteVarList(const std::string& path);

// Reads a list. Without merge the tables are replaced (the predefined variables of
// Init.ini come first) and the project's number of array buffers starts again from
// 10, for the project file read after the list to set (an import reads the list
// aside, ReadVarListAside, and keeps the project's number); with merge the list's definitions are added, keeping those
// of the same name already present. The layout is told by the commas of the first
// line (outside quoted texts); a list of the oldest layout goes to ReadVarListOld
// (and is refused for a merge) when all its lines are records of that layout; any
// other is refused with a message and changes no table. A list without the fifth
// trailer is kept as far as it was read and reported as ending early. A name that
// the generated files would declare twice (DeclaredNames.h) is reported with the
// places of both definitions. Messages name the file and the line; they are not
// shown while gCmdLine is set.
void ReadVarList(const std::string& path, bool merge);

// A scheduler a merging reading left out: the project holds one of its number
// already and keeps its own. Each reading of a list starts the record anew; the
// merge of the project's pages that follows takes it (ReadProjectFile).
struct DroppedScheduler {
    int number = 0;
    std::array<std::string, 4> targets;   // what it switched, as the list names it
};
extern std::vector<DroppedScheduler> gDroppedSchedulers;

// The definitions a replacing reading of a list sets, held apart from the
// program's: the five tables with their counts and where each definition was read
// from. A list read aside can be looked at before the project takes it; the
// project's number of array buffers is no part of it and stays as it is.
struct HeldDefinitions {
    std::vector<tVariable> vars;
    std::vector<tNV> nvs;
    std::vector<tEnum> enums;
    std::vector<tLogic> logics;
    std::vector<tScheduler> schedulers;
    int16_t varCount = 0, nvCount = 0, enumCount = 0, schedulerCount = 0, logicCount = 0;
    std::vector<std::string> initPlaces;
    DefinitionPlaces places;
};

// Reads a list as ReadVarList(path, false) does, with its messages, into `into`;
// the program's definitions stay as they were. The project's settings stay too:
// its number of array buffers, and in `into` the internal variables that mirror
// the settings (ApplySettingsToInternalVariables) hold them.
void ReadVarListAside(const std::string& path, HeldDefinitions& into);
// Exchanges the program's definitions with the held ones: swapping twice gives
// both back.
void SwapDefinitions(HeldDefinitions& held);

// The held definitions stand in the program's place for as long as it lives:
// it swaps them in and back on every way out of its scope, a failure included.
class DefinitionsSwappedIn {
public:
    explicit DefinitionsSwappedIn(HeldDefinitions& held) : held_(held) { SwapDefinitions(held_); }
    ~DefinitionsSwappedIn() { SwapDefinitions(held_); }
    DefinitionsSwappedIn(const DefinitionsSwappedIn&) = delete;
    DefinitionsSwappedIn& operator=(const DefinitionsSwappedIn&) = delete;

private:
    HeldDefinitions& held_;
};

// "" when ReadVarList (without merge) would take the list in, else the message it
// would show when refusing it (bytes of no layout, a file that cannot be read). A
// missing list, or one cut short, is no refusal. Shows nothing itself.
std::string VarListProblem(const std::string& path);

// Reads "Init.ini" (from the folder of `path` when there is one there, else from
// the program's folder, else the built-in predefined variables) into gVar from
// slot 0; returns the number of records read, the trailer included.
int16_t InitVarList(const std::string& path);

// Reads a list of the oldest layout: 9 items per line, no blocks.
void ReadVarListOld(const std::string& path);

// Every record of a list or of Init.ini is read by the full rules alone, its items
// counted before they are read (tests: the quicker road must read the same).
void SetVarListCountItemsFirst(bool on);

// Number of commas in the line that stand outside double-quoted texts.
int CountCommasOutsideQuotes(const std::string& line);
