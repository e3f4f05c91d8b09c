#pragma once
// The definition editor's rules and generators (no windows). The lists a
// variable's source and destination are chosen from, and their judges, are the
// data layer's (data/SourceRule.h). Public functions:
//
// FieldChecks.h
//   CheckValueFailure(type, low, high, text)  failure text of a box value, "" = passes
//   CheckValue(box, type, low, high)          the check on a CheckedBox (colour, tooltip, focus)
//   FieldCheckFor(boxName)                    type name and range of a checked box
//   InitCheckSpec(typeEntry, name, comment)   the check of txtInit by the chosen type
//   NameKeyFilter(key), DisplayTextKeyFilter(key)   key filters
// VariableRecords.h
//   NewVariable(...)                          create / re-initialise a variable, returns slot
//   GenerateUpdateCycleVars(name, elements)   "__N_In", "__N_Out", "__N_Time"
//   StoreVariableRecord(slot, fields)         the store of the Variables page (NodeUpdate)
//   VariableNameTaken(name, except), VariableNameExistsMessage(name)
//   NextVariableName(counter), CanAddVariable(), DeleteVariable(slot), DropNewVariable(slot)
//   RenameAssignedVars(old, new, count)       rename / delete assigned variables
//   RenameVarInPages(old, new)                rename in the page objects, returns count
//   CarriedAliases(old, new), CarryElementAliases(old, new)   a renamed variable's element aliases
// DefinitionUsers.h
//   VariableUsers(name), ElementUsers(name, count), ElementIndexOf(field), ConstantFieldUser(name),
//   AssignedVariables(nv), EnumerationUsers(id), LibraryBitmapUsers(name)
//   SchedulersOwning(name), VariableRenameRefusal(name),
//   SchedulersFindingEnumeration(name), EnumerationRenameRefusal(oldName, newName)
// DefinitionTables.h
//   NextNVName, NewSNVT, DeleteNV
//   NextEnumName, FreeEnumSlot, NewEnum, DeleteEnum, FindEnumByName, FindEnumByID
//   NextLogicName, CanAddLogic, NewLogic, DeleteLogic, DropNewLogic
//   FreeSchedulerNumber, SchedulerName
// MemberVariables.h
//   VarGeneration(nvName, isOutput, elements, typeID), MemberTypeName(row)
// DefinitionNames.h
//   DefinitionNameRefusal(kind, slot, name, isNew)   a new name judged as the generated files judge it
// BoundVariables.h
//   VariablesBoundToVariable(name, except), VariableBindingRefusal(slot, isNew, fields),
//   VariableRenameWithoutUsersRefusal(slot), NetworkVariableChangeRefusal(slot, changed),
//   NetworkVariableRenameWithoutUsersRefusal(name), EmptyAssignments(nvName)
// SchedulerVariables.h
//   CreateSchedulerEnums(), CreateHolidayVar(), CreateSchedulerVars(n) (the names: data/SchedulerNames.h)
//   GetSchedulerVarType(slot, j), DeleteSchedulerVars(n)
//   SchedulerVariableShapes(n), FitsShape, ShapeText, SchedulerShapeConflicts(n),
//   SchedulerVariableUpdateRefusal(slot, name, typ, length, elements)
//   NewScheduler() -> n (0 all ten stand, -1 refused), DeleteScheduler(slot), SchedulerUpdate(slot, targets)
// SchedulerPages.h
//   CreateTimerPage(n), CreateTimerDaysPage(), SchedulerTemplateName(holidays),
//   ReadPageTemplate(file, n)
#include "definitions/BoundVariables.h"
#include "definitions/DefinitionNames.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/FieldChecks.h"
#include "definitions/MemberVariables.h"
#include "definitions/SchedulerPages.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/VariableRecords.h"
