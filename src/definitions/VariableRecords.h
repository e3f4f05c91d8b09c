#pragma once
// The variable records of the definition editor: creating and re-initialising a
// variable (the one way the editor's generators create variables), storing the
// Variables page into a record, the update-cycle variables, deleting, and renaming
// a variable's uses in other variables' sources and destinations and in the pages.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "definitions/FieldChecks.h"

class cPageObject;

// Creates the variable name, or re-initialises it when a slot already bears the
// name (else the first free slot, cleared of everything its last variable left). typeName is a gTypeName entry or an enumeration's
// Name (no match: the slot keeps its type and length). Raises gVarCount to slot + 1
// when needed. Returns the slot, -1 when no slot is free (nothing stored).
// A failing field shows its description titled "NewVariableErr" and keeps its value.
int16_t NewVariable(const std::string& name, const std::string& typeName, const std::string& source,
                    const std::string& backup, int16_t elements, int16_t decimals, int16_t offset, float scale,
                    const std::string& comment, int16_t memory);

// The names a generator leaves alone because a variable of that name exists that
// it did not generate for the same source (its comment differs from the one the
// generator gives).
class SkippedNames {
public:
    // True when the generator may (re)create name: no variable bears it, or the one
    // that does carries the generator's comment. Otherwise the name is noted.
    bool MayGenerate(const std::string& name, const std::string& comment);
    // One message with the names noted, titled title; nothing when none was.
    void Report(const char* title) const;

private:
    std::string names_;
};

// The presets of a variable made by the Variables page's New, so that Update takes
// them unchanged: a slot that kept no length of its type gets the type's length,
// and an initial value of 0 that the type's check refuses (a year, a month, a date
// or a time) is left empty.
void PresetNewVariable(int16_t slot);

// The three variables of the saving cycle "when update occurs" for variable name:
// "__" + name + "_In", "_Out", "_Time" (through NewVariable).
void GenerateUpdateCycleVars(const std::string& name, int16_t elements);

// The Variables page's fields as the window holds them.
struct VariablePageFields {
    std::string name;             // txtName
    int typeEntry = -1;           // cboType list index, -1 = none selected
    std::string typeText;         // cboType text (the enumeration's name for entries 21 on)
    std::string len;              // txtLen
    std::string decimals;         // txtDecimals
    std::string elements;         // txtElements
    std::string offset;           // txtOffset
    std::string source;           // cboSNVT
    std::string init;             // txtInit
    std::string scale;            // txtScale
    std::string backup;           // cboBackup
    bool noPropagate = false;     // chkNoPropagate
    bool userEdit = false;        // chkUserEdit
    int differential = 0;         // cboDiff index
    int memory = 0;               // cboMemory index
    std::string block;            // txtBlock
    int savingCycle = 0;          // cboSave index (SavingCycleCode)
    std::string comment;          // txtComment
    std::string popup;            // txtPopup
    std::string popupRelation;    // cboPopup text
};

// The saving cycle "when update occurs".
constexpr int16_t SavingCycleWhenUpdate = 18;

// The check of the whole Variables page before anything is stored: every number
// within its range, an element count of 1 or more, a length of 1 to 16 (1 to 255
// for an enumeration), an initial value that suits the type, a numeric scale, and
// a byte size (element size times elements) within 16 bits. currentType is the
// type the record keeps when no type entry is chosen. nullopt when all pass.
std::optional<PageFieldProblem> CheckVariablePage(const VariablePageFields& fields, int16_t currentType);

// Stores the page into gVar(slot) field by field (the store of NodeUpdate): a field
// that fails shows its description titled "NodeUpdateErr" and keeps its previous
// value; the others are stored. Saving cycle 18 generates the update-cycle variables.
void StoreVariableRecord(int16_t slot, const VariablePageFields& fields);

// True when a slot 0..1999 other than exceptSlot bears name (an empty name matches
// every free slot).
bool VariableNameTaken(const std::string& name, int16_t exceptSlot);
// "The Variable-Name " + name + " already exists" (title "Input error").
std::string VariableNameExistsMessage(const std::string& name);

// The next default name "Variable" + counter; raises counter past the names in use
// (counter ends on the number of the name returned; New raises it once more).
std::string NextVariableName(int16_t& counter);
// New is possible while gVarCount is below 2000.
bool CanAddVariable();

// A predefined variable (the display's own, at a fixed address below 4296); it
// cannot be deleted.
bool IsPredefinedVariable(int16_t slot);

// Delete: only the name is cleared; gVarCount is lowered by one while above 0.
void DeleteVariable(int16_t slot);
// Cancel of a new variable: only the name is cleared; gVarCount stays.
void DropNewVariable(int16_t slot);

// An element alias ("Hist<2>") of a renamed variable and the name it takes with
// it ("Hust<2>": the base part replaced, "<" and what follows kept).
struct CarriedAlias {
    int16_t slot = -1;
    std::string oldName;
    std::string newName;
};
// The element aliases of the variable oldName (the variables whose text before
// their first "<" is oldName), in slot order, each with its name under newName.
std::vector<CarriedAlias> CarriedAliases(const std::string& oldName, const std::string& newName);
// A renamed variable's element aliases take the new name with it. Returns the
// renames whose uses follow, as (old, new): the variable's own first, then each
// alias's. Only the aliases' records change here; their uses are the caller's to follow.
std::vector<std::pair<std::string, std::string>> CarryElementAliases(const std::string& oldName,
                                                                     const std::string& newName);

// Renames, or with an empty newName deletes, every variable whose source
// (SNVTVariable) or destination (Backup) belongs to oldName: the field's name part
// (up to its first "." or "[") equals oldName. count receives the matches (a variable
// whose source and destination both match counts twice).
void RenameAssignedVars(const std::string& oldName, const std::string& newName, int16_t& count);

// Renames the variable in the definitions that name it: the sources and the
// result of every operation and the targets of every scheduler (a field whose
// name part, up to its first "." or "[", equals oldName); returns how many.
int16_t RenameVarInDefinitions(const std::string& oldName, const std::string& newName);

// Renames the variable in every page object's fields that can name a variable
// (VariableFieldsOf: text and value fields, diagrams and bargraphs, bitmaps bound
// to it; never a link's page, never the word "Constant" where it stands for a
// number): a field whose name part, up to its first "." or "[", equals oldName
// takes newName before its rest, on every page of gPages. Returns how many. The
// document view then hears of the rename (VariableRenamedInPages), so that the
// pages' earlier states follow it as well.
int16_t RenameVarInPages(const std::string& oldName, const std::string& newName);
// The same for the fields of one page object, wherever it is kept.
int16_t RenameVarInObject(cPageObject& object, const std::string& oldName, const std::string& newName);
