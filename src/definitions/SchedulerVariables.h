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
// A variable of one of these names that has the shape the scheduler needs is taken
// as it is (a value variable of its Text or Password target's type then takes the
// target's length); one of another shape that a scheduler did not generate (another comment)
// is left alone and reported in one message (New refuses before that can happen).
void CreateSchedulerVars(int16_t n);
// The type name of target j (0..3) of the scheduler in slot: the type of the
// variable it names, of its base for an element alias ("unsigned short" for an
// empty target or one naming no variable).
std::string GetSchedulerVarType(int16_t slot, int16_t j);
// The variables of the scheduler in slot that its Delete frees: those of its
// twelve names that a scheduler generated, in creation order.
std::vector<std::string> SchedulerOwnVariables(int16_t slot);
// Frees the twelve variables of scheduler n that a scheduler generated (names
// cleared, gVarCount - 1 each).
void DeleteSchedulerVars(int16_t n);

// The shapes it needs of them, FitsShape and ShapeText: data/SchedulerNames.h.
// One line for each variable of the names scheduler n would take (its twelve and
// "__SchedulerHolidays") that exists with another shape than New gives it; "" when
// none does. New refuses while there is one.
std::string SchedulerShapeConflicts(int16_t n);
// The refusal of the Variables page's Update of the variable in slot (-1 for a new
// one) to the name newName, the type code newTyp, the length newLength and
// newElements elements, while a scheduler stands that finds the old or the new
// name: a new name that such a scheduler finds, or another type, element count or
// (for a Text or Password) length for a variable it finds, unless that brings the
// variable to the shape the scheduler needs. "" when the Update may go on.
std::string SchedulerVariableUpdateRefusal(int16_t slot, const std::string& newName, int16_t newTyp,
                                           int16_t newLength, int16_t newElements);

// New: the holidays page, the lowest free number n, its record, its variables, the
// count and its page. Returns n; 0 when all ten schedulers exist (nothing changes);
// -1 when a variable of one of its names exists with another shape than it needs
// (SchedulerShapeConflicts): the refusal is shown naming them, nothing changes.
int16_t NewScheduler();
// Delete of the scheduler in slot: record emptied, its variables freed, count - 1.
// A free slot changes nothing. The pages, enumerations and holidays variable stay.
void DeleteScheduler(int16_t slot);
// The store of Update: the four targets of the scheduler in slot become targets;
// a value variable whose target names a variable of another type takes that
// variable's type, length, bytes, decimals, offset and scale (one the scheduler
// took from the user as well: its values must have the target's size); one of the
// same type takes only a Text's or Password's length (and its bytes). A failing step shows
// its description titled "SchedulerSelectedErr" and the store goes on.
void SchedulerUpdate(int16_t slot, const std::array<std::string, 4>& targets);
// What Update on the Schedulers page tells of the scheduler in slot after storing
// targets: one message naming each target that names no variable (one written as an
// element, "Arr[3]", with the alias "Arr<3>" that names it); "" when every target
// names a variable or is empty.
std::string SchedulerTargetNotice(int16_t slot, const std::array<std::string, 4>& targets);
// After a variable changed on the Variables page: the value variables of every
// standing scheduler take again the type of the targets they keep.
void SchedulersFollowTargets();
