#pragma once
// The rules by which the definition editor keeps the definition tables and their
// counts: new and delete of network variables, enumerations and operations, and
// the scheduler slots. (Variables: VariableRecords.h.)
#include <cstdint>
#include <string>

// --- Network variables (gNV slots 0..61) ---

// The next default name "nviSNVT" + counter; raises counter by one.
std::string NextNVName(int16_t& counter);
// NewSNVT: the first free slot gets name, TypeID 0, Type = typeName, IO "input",
// Modifier "", Class "", Array 1, BindInfo "", SDString "", Init "0", Polling 0,
// ScaleInc 0, Cmt ""; gNVCount raised to slot + 1 when needed. -1 when none is free.
int16_t NewSNVT(const std::string& name, const std::string& typeName);
// Delete and Discard of a new record: only the name is cleared; gNVCount stays.
void DeleteNV(int16_t slot);

// --- Enumerations (gEnum slots 0..99) ---

// The next default name "Enum" + counter past the names in use; counter ends one
// above the number used.
std::string NextEnumName(int16_t& counter);
// The lowest free slot 0..99, -1 when all are named.
int16_t FreeEnumSlot();
// A new enumeration in the lowest free slot: Name, ID = 42 + slot, MaxLen 5,
// MaxEntries 0, Cmt ""; the entries stay as the slot holds them; gEnumCount + 1.
// -1 when no slot is free (nothing changes).
int16_t NewEnum(const std::string& name);
// Delete: Name "", MaxEntries 0 and all entries ""; ID, MaxLen and Cmt stay;
// gEnumCount stays.
void DeleteEnum(int16_t slot);
// The enumeration slot (0..gEnumCount, never beyond 99) whose Name equals name; the
// last match wins when lastMatch is set, else the first. -1 when none.
int16_t FindEnumByName(const std::string& name, bool lastMatch = false);
// The same by ID.
int16_t FindEnumByID(int16_t id, bool lastMatch = false);

// --- Operations (gLogic slots 0..499) ---

// The next default name "Logic/Compare" + counter past the names in use (counter
// stays on the number used).
std::string NextLogicName(int16_t& counter);
// New is possible while gLogicCount is below 500.
bool CanAddLogic();
// NewLogic: the first slot whose Name is empty or equals name gets Name, Result,
// CompareRelation 0 (6, the first Calc code, for a Float result), CompareValue 0,
// InVars "", Logic true, Comment ""; gLogicCount raised to slot + 1 when needed.
// -1 when none (nothing changes).
int16_t NewLogic(const std::string& name, const std::string& result);
// Delete: Name, Comment, Result and InVars "", CompareRelation 0, CompareValue 0,
// Logic true; gLogicCount stays.
void DeleteLogic(int16_t slot);
// Cancel of a new operation: only the name is cleared.
void DropNewLogic(int16_t slot);

// --- Schedulers (gScheduler slots 0..9) ---

// The lowest free scheduler number 1..10, 0 when all ten are in use.
int16_t FreeSchedulerNumber();
// "Scheduler" + n.
std::string SchedulerName(int16_t n);
