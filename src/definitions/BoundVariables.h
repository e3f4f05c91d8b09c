#pragma once
// What the definition window's pages refuse so that the variables bound to a
// network variable or to another variable keep naming what a build takes: a
// variable and a network variable of one name, a change of type or element
// count that leaves a bound variable's source or destination unfit, a rename
// that would leave its users naming nothing. Nothing here changes a table,
// apart from EmptyAssignments.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "definitions/VariableRecords.h"


// The variables other than the one in exceptSlot whose source or destination
// (backup array) belongs to the variable name, in slot order. None while a
// network variable bears the same name: such references count as its.
std::vector<std::string> VariablesBoundToVariable(const std::string& name, int16_t exceptSlot);

// The refusal of the Variables page's Update of the variable in slot (isNew:
// made by New, not yet stored) for its bindings, judged by the type and element
// count the page would store: its own source or destination that is unfit; a
// change of type or element count that leaves another variable's source or
// backup array naming it unfit where it was fit. "" when the Update may go on.
std::string VariableBindingRefusal(int16_t slot, bool isNew, const VariablePageFields& fields);

// The refusal of a rename answered No to changing the assigned variables while
// other variables take it (by its own name) as their source or backup array,
// naming them ("" when none does).
std::string VariableRenameWithoutUsersRefusal(int16_t slot);

// The refusal of storing `changed` (its type, direction and element count) into
// the network variable of slot nvSlot while variables bound to it would then
// hold a source or destination that was fit and is no longer ("" when none).
std::string NetworkVariableChangeRefusal(int16_t nvSlot, const tNV& changed);

// The refusal of a network variable's rename answered No to changing the
// assigned variables while variables are bound to it, naming them.
std::string NetworkVariableRenameWithoutUsersRefusal(const std::string& oldName);

// Empties every source and destination that belongs to the network variable
// nvName and returns how many; the variables themselves stay.
int16_t EmptyAssignments(const std::string& nvName);
