#pragma once
// What a scheduler generates: the shared enumerations "__Activate", "__Switchpoint"
// and "__Weekday", the shared holidays variable, the twelve variables of each
// scheduler and the pages; and what its target assignment and deletion change.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/SchedulerNames.h"
#include "definitions/DefinitionSupport.h"

// Creates the three shared enumerations that are missing (lowest free slot,
// ID = 42 + slot, gEnumCount + 1 each); existing ones are used unchanged.
void CreateSchedulerEnums();
// Creates "__SchedulerHolidays" when no variable bears the name.
void CreateHolidayVar();
// The enumerations, the holidays variable and the twelve variables of scheduler n.
// A variable of one of these names that a scheduler did not generate (another
// comment) is left alone; those names are reported in one message.
void CreateSchedulerVars(int16_t n);
// The type name of target j (0..3) of the scheduler in slot: the type of the
// variable it names ("unsigned short" for an empty target or one naming no variable).
std::string GetSchedulerVarType(int16_t slot, int16_t j);
// The variables of the scheduler in slot that its Delete frees: those of its
// twelve names that a scheduler generated, in creation order.
std::vector<std::string> SchedulerOwnVariables(int16_t slot);
// Frees the twelve variables of scheduler n that a scheduler generated (names
// cleared, gVarCount - 1 each).
void DeleteSchedulerVars(int16_t n);

// New: the holidays page, the lowest free number n, its record, its variables, the
// count and its page. Returns n; 0 when all ten schedulers exist (nothing changes).
int16_t NewScheduler();
// Delete of the scheduler in slot: record emptied, its variables freed, count - 1.
// A free slot changes nothing. The pages, enumerations and holidays variable stay.
void DeleteScheduler(int16_t slot);
// The store of Update: the four targets of the scheduler in slot become targets;
// a value variable whose target names a variable of another type takes that
// variable's type, length, bytes, decimals, offset and scale. A failing step shows
// its description titled "SchedulerSelectedErr" and the store goes on.
void SchedulerUpdate(int16_t slot, const std::array<std::string, 4>& targets);
