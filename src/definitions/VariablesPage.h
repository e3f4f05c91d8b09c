#pragma once
// The Variables page of the definition window without its widgets: which fields a
// type shows, the destination entries, and how the page's texts are stored.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "definitions/VariableRecords.h"

enum class VarLayout { Array, Scalar, DateTime };

// The layout for the type-list entry typeIndex (-1 none) and the element count.
VarLayout SelectVarLayout(int typeIndex, int elements);
// The differential row is offered for the integer types "s_32_type" .. "unsigned short".
bool ShowsDifferentialRow(int typeIndex);

// The type-list entry that shows a record's type: 0..20 for a built-in code, the
// list position of the enumeration (slots 0..gEnumCount) whose ID it is, -1 none.
int TypeListIndexOf(int16_t typ);
// The type code a type-list entry stands for; no value for no entry or an
// enumeration entry whose enumeration is gone.
bool TypeCodeOfEntry(int index, const std::string& text, int16_t& typ);

// The entries FillCboBackup appends for a variable of this type and element count.
std::vector<std::string> BackupEntries(int16_t typ, int elements, const std::string& name);

// The number an element-count box stands for while it is typed: its leading
// whole number within 1..4096, 1 for an empty or non-numeric text.
int ElementCountOfText(const std::string& text);

// The refusal of the Variables page's Update of the variable in slot (isNew: made
// by New and not yet stored) with the page's fields, once the fields have passed
// their checks; "" when the Update may go on. Refused are: a new name for a
// variable that a standing scheduler finds by its name; a name that a standing
// scheduler finds, or another type, element count or Text length for a variable
// it finds (unless that brings it to the shape the scheduler needs); the name "Constant"
// while a field where that word stands for a number names the variable; fewer
// elements while something holds an element index at or above the new count; an
// element alias that ElementAliasRefusal refuses; a new name or a rename into an
// element alias while the variable has element aliases of its own, a source or
// a destination, or another variable takes it as its source or destination; a
// new name that would give one of the variable's element aliases a name another
// variable bears.
// The refusal of storing the variable in slot under name with `elements`
// elements when name is an element alias ("Hist<2>") that JudgeElementAlias finds
// unfit: not of the alias form, a base that names no other variable or has one
// element, an index not below the base's element count, or several elements of
// its own; "" otherwise. renaming: the slot's variable is renamed to name, so a
// base of its present name is the variable being renamed.
std::string ElementAliasRefusal(int16_t slot, const std::string& name, int32_t elements = 1, bool renaming = false);

std::string VariableUpdateRefusal(int16_t slot, bool isNew, const VariablePageFields& fields);
