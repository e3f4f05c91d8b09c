/*
 * Creates, checks, stores, renames and frees records of the shared table gVar, where an empty Name
 * marks a free slot. CheckVariablePage judges the page's texts without changing anything and
 * StoreVariableRecord writes them, so the check belongs before the store. A rename spreads in
 * separate passes over element aliases, the sources and destinations of variables, logic and
 * scheduler records, and page objects, each keeping the element or member text that follows the
 * old name.
 */
#include "definitions/VariableRecords.h"

#include <algorithm>
#include <memory>

#include "definitions/DefinitionSupport.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/FieldChecks.h"
#include "model/Document.h"
#include "model/VariableFields.h"
#include "model/cPages.h"
#include "platform/Legacy.h"
#include "platform/ProgramError.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "store/VariableList.h"

namespace {

// gEnumCount serves as the highest slot in use, so the loops over enumerations include it; -1
// makes them run not at all, and the upper clamp keeps them inside the table.
int LastEnumSlot() { return std::clamp<int>(gEnumCount, -1, MaxEnums - 1); }

// The bytes of a record: element size times element count, a 16-bit integer.
int16_t ByteCount(const tVariable& v) {
    // The product is formed in double, so 300 elements of 200 bytes reach ToInteger as 60000 and
    // not already wrapped to 16 bits.
    return ToInteger(static_cast<double>(GetTypeSize(v.Typ, v.Laenge)) * v.Array);
}

// A number box: the number the text begins with (0 for none), 16 bits, halves to even.
int16_t LeadingInteger(const std::string& text) { return ToInteger(LeadingNumber(text)); }

float SingleOf(const std::string& text) {
    if (!IsNumberText(text)) RaiseError(err::TypeMismatch);
    return ToSingle(LeadingNumber(TrimText(text)));
}

}  // namespace

int16_t NewVariable(const std::string& name, const std::string& typeName, const std::string& source,
                    const std::string& backup, int16_t elements, int16_t decimals, int16_t offset, float scale,
                    const std::string& comment, int16_t memory) {
    if (name.empty()) return -1;
    // An existing variable of that name wins over a free slot, so a second call with the same name
    // rewrites its record instead of adding a duplicate. Only when neither pass finds a slot is
    // the result -1.
    int slot = -1;
    for (int i = 0; i < MaxVars && slot < 0; ++i)
        if (gVar[i].Name == name) slot = i;
    for (int i = 0; i < MaxVars && slot < 0; ++i)
        if (gVar[i].Name.empty()) slot = i;
    if (slot < 0) return -1;

    tVariable& v = gVar[slot];
    // A free slot still holds what its deleted variable left (a predefined
    // variable's fixed address among it): the new variable starts from nothing.
    if (v.Name.empty()) v = tVariable{};
    v.Name = name;
    v.Array = elements;
    // A typeName found in neither table leaves Typ and Laenge as they were, which for a reused
    // record is its former type.
    bool builtIn = false;
    for (int i = 0; i < 21; ++i) {
        if (typeName == gTypeName[i]) {
            v.Typ = gTypeCode[i];
            v.Laenge = gTypeLen[i];
            builtIn = true;
        }
    }
    // An enumeration bearing a type's name (from an old list) never takes the type's place.
    for (int k = 0; k <= LastEnumSlot() && !builtIn; ++k) {
        if (!gEnum[k].Name.empty() && typeName == gEnum[k].Name) {
            v.Typ = gEnum[k].ID;
            v.Laenge = gEnum[k].MaxLen;
        }
    }
    GuardedStep("NewVariableErr", [&] { v.Bytes = ByteCount(v); });
    v.Dezimal = decimals;
    v.Offset = offset;
    v.SNVTVariable = source;
    v.Init = int16_t{0};
    v.Faktor = scale;
    v.Backup = backup;
    v.Differential = 0;
    v.BlockLen = 0;
    v.SavingCycle = 0;
    v.Comment = comment;
    v.MemoryLocation = memory;
    v.PopupRelation.clear();
    if (slot >= gVarCount) gVarCount = static_cast<int16_t>(slot + 1);
    return static_cast<int16_t>(slot);
}

void PresetNewVariable(int16_t slot) {
    if (slot < 0 || slot >= MaxVars) return;
    tVariable& v = gVar[slot];
    int entry = -1;
    for (int i = 0; i < 21; ++i)
        if (gTypeCode[i] == v.Typ) entry = i;
    if (entry < 0) {
        for (int k = 0; k <= LastEnumSlot(); ++k)
            if (!gEnum[k].Name.empty() && gEnum[k].ID == v.Typ) entry = 21;
    }
    if (entry < 0) return;
    // An enumeration keeps its length; only a built-in type with a length outside 1 to 16 gets the
    // default one, and Bytes must then be worked out again.
    if (entry <= 20 && (v.Laenge < 1 || v.Laenge > 16)) {
        v.Laenge = gTypeLen[entry];
        GuardedStep("NewVariableErr", [&] { v.Bytes = ByteCount(v); });
    }
    const CheckSpec init = InitCheckSpec(entry, v.Name, v.Comment);
    // The start value becomes an empty text where the check would refuse 0, as it would with
    // limits of 1 to 10.
    if (!init.typeName.empty() && !CheckValueFailure(init.typeName, init.low, init.high, "0").empty())
        v.Init = std::string();
}

// The comment serves as the mark of origin: a free name or a variable with the same comment may be
// written, while one with another comment is noted in names_ for Report and the caller is told to
// skip it.
bool SkippedNames::MayGenerate(const std::string& name, const std::string& comment) {
    const int16_t slot = FindVarIndex(name);
    if (slot < 0 || gVar[slot].Comment == comment) return true;
    names_ += (names_.empty() ? "" : ", ") + name;
    return false;
}

void SkippedNames::Report(const char* title) const {
    if (names_.empty()) return;
    MsgBox("These variables exist already and were left unchanged: " + names_, MsgButtons::OK, MsgIcon::Information,
           title);
}

// For "Temp" this makes "__Temp_In", "__Temp_Out", which takes "__Temp_In" as its source with
// offset -1, and "__Temp_Time", the only one that follows the element count. Running it again
// rewrites the same three records, since NewVariable finds them by name.
void GenerateUpdateCycleVars(const std::string& name, int16_t elements) {
    const std::string comment = "generated for update-saving-cycle by Variable " + name;
    NewVariable("__" + name + "_In", "unsigned short", "", "", 1, 0, 0, 1, comment, 0);
    NewVariable("__" + name + "_Out", "unsigned short", "__" + name + "_In", "", 1, 0, -1, 1, comment, 0);
    NewVariable("__" + name + "_Time", "Time", "", "", elements, 0, 0, 1, comment, 0);
}

namespace {

// The type code the page's type entry stands for (currentType when none is chosen
// or the enumeration is unknown).
int16_t TypeOfEntry(const VariablePageFields& f, int16_t currentType) {
    if (f.typeEntry >= 0 && f.typeEntry <= 20) return gTypeCode[f.typeEntry];
    // Above 20 the entry only says that an enumeration was chosen; its text, not its position,
    // tells which one.
    if (f.typeEntry > 20)
        for (int k = 0; k <= LastEnumSlot(); ++k)
            if (!gEnum[k].Name.empty() && gEnum[k].Name == f.typeText) return gEnum[k].ID;
    return currentType;
}

}  // namespace

std::optional<PageFieldProblem> CheckVariablePage(const VariablePageFields& f, int16_t currentType) {
    struct Field {
        const char* control;
        const char* caption;
        const std::string* text;
        CheckSpec spec;
        bool required;
    };
    const bool enumeration = f.typeEntry > 20;
    const Field fields[] = {
        {"txtElements", "Elements", &f.elements, *FieldCheckFor("txtElements"), true},
        {"txtInit", "Initialize", &f.init, InitCheckSpec(f.typeEntry, f.name, f.comment), false},
        {"txtLen", "Length", &f.len, enumeration ? CheckSpec{"Int", 1, 255} : *FieldCheckFor("txtLen"), true},
        {"txtDecimals", "Decimals", &f.decimals, *FieldCheckFor("txtDecimals"), false},
        {"txtScale", "Scale", &f.scale, *FieldCheckFor("txtScale"), true},
        {"txtOffset", "Offset", &f.offset, *FieldCheckFor("txtOffset"), false},
        {"txtBlock", "Block-Length", &f.block, *FieldCheckFor("txtBlock"), false},
        {"txtPopup", "Popup", &f.popup, *FieldCheckFor("txtPopup"), false},
    };
    for (const Field& field : fields)
        if (auto problem = CheckPageField(field.control, field.caption, *field.text, field.spec, field.required))
            return problem;
    // Bytes is stored as a 16-bit integer, so the total is tested in double first: 16384 elements
    // of 2 bytes give 32768 and are refused, 16383 give 32766 and pass.
    const double bytes = static_cast<double>(GetTypeSize(TypeOfEntry(f, currentType), LeadingInteger(f.len))) *
                         LeadingInteger(f.elements);
    if (bytes > 32767)
        return PageFieldProblem{"txtElements", "The Variable needs " + NumberToText(bytes) +
                                                   " bytes; at most 32767 bytes are possible !"};
    return std::nullopt;
}

void StoreVariableRecord(int16_t slot, const VariablePageFields& f) {
    if (slot < 0 || slot >= MaxVars) return;
    tVariable& r = gVar[slot];
    const char* title = "NodeUpdateErr";
    r.Name = f.name;
    // Each conversion sits in its own guarded step, so one that fails leaves its field at the
    // former value and the following fields are still stored.
    GuardedStep(title, [&] {
        if (f.typeEntry >= 0 && f.typeEntry <= 20) {
            r.Typ = gTypeCode[f.typeEntry];
        } else if (f.typeEntry > 20) {
            for (int k = 0; k <= LastEnumSlot(); ++k)
                if (!gEnum[k].Name.empty() && gEnum[k].Name == f.typeText) r.Typ = gEnum[k].ID;
        }
    });
    GuardedStep(title, [&] { r.Laenge = LeadingInteger(f.len); });
    GuardedStep(title, [&] { r.Dezimal = LeadingInteger(f.decimals); });
    GuardedStep(title, [&] { r.Array = LeadingInteger(f.elements); });
    r.Offset = f.offset;
    r.SNVTVariable = f.source;
    r.Init = f.init;
    GuardedStep(title, [&] { r.Faktor = SingleOf(f.scale); });
    r.Backup = f.backup;
    r.NoPropagate = f.noPropagate;
    r.UserEditPropagate = f.userEdit;
    r.Differential = static_cast<int16_t>(f.differential);
    r.MemoryLocation = static_cast<int16_t>(f.memory);
    GuardedStep(title, [&] { r.BlockLen = LeadingInteger(f.block); });
    r.SavingCycle = static_cast<int16_t>(f.savingCycle);
    // Name and Array must be stored before this: the name keeps NewVariable from taking this slot
    // as a free one, and the element count sizes the time variable.
    if (r.SavingCycle == SavingCycleWhenUpdate)
        GuardedStep(title, [&] { GenerateUpdateCycleVars(r.Name, r.Array); });
    r.Comment = f.comment;
    GuardedStep(title, [&] {
        // An empty box means no comparison value.
        if (TrimText(f.popup).empty()) r.PopupValue = 0;
        else if (r.Typ == 8) r.PopupValue = SingleOf(f.popup);
        else r.PopupValue = static_cast<float>(ToLong(SingleOf(f.popup)));
    });
    r.PopupRelation = f.popupRelation;
    GuardedStep(title, [&] { r.Bytes = ByteCount(r); });
    // An element alias is its element of the array, as the list writer lays it out.
    PlaceElementAlias(slot);
}

// Pass the variable's own slot as exceptSlot so that keeping its name is no clash; -1 leaves out
// no slot.
bool VariableNameTaken(const std::string& name, int16_t exceptSlot) {
    for (int i = 0; i < MaxVars; ++i)
        if (i != exceptSlot && gVar[i].Name == name) return true;
    return false;
}

std::string VariableNameExistsMessage(const std::string& name) {
    return "The Variable-Name " + name + " already exists";
}

// With counter at 3 and "Variable3" and "Variable4" taken, the result is "Variable5" and counter
// stays at 5. The name is not reserved, so a further call returns it again until a variable bears
// it.
std::string NextVariableName(int16_t& counter) {
    std::string name = "Variable" + Dec(counter);
    while (FindVarIndex(name) >= 0) {
        ++counter;
        name = "Variable" + Dec(counter);
    }
    return name;
}

bool CanAddVariable() { return gVarCount < MaxVars; }

bool IsPredefinedVariable(int16_t slot) {
    if (slot < 0 || slot >= MaxVars) return false;
    return gVar[slot].Adresse != 0 && gVar[slot].Adresse < 4296;
}

void DeleteVariable(int16_t slot) {
    if (slot < 0 || slot >= MaxVars) return;
    // Clearing the name is enough to free the slot; the other fields stay until NewVariable resets
    // them on reuse.
    gVar[slot].Name.clear();
    if (gVarCount > 0) --gVarCount;
}

// Frees the slot as DeleteVariable does but leaves gVarCount as it is, so the two are not
// interchangeable.
void DropNewVariable(int16_t slot) {
    if (slot < 0 || slot >= MaxVars) return;
    gVar[slot].Name.clear();
}

std::vector<CarriedAlias> CarriedAliases(const std::string& oldName, const std::string& newName) {
    std::vector<CarriedAlias> aliases;
    if (oldName.empty()) return aliases;
    // For a rename from "Arr" to "Buf" the alias "Arr<3>" keeps its ending and is listed with
    // "Buf<3>"; gVar itself stays unchanged here.
    for (int i = 0; i < MaxVars; ++i) {
        const std::string& name = gVar[i].Name;
        if (const ElementAliasName read = ReadElementAlias(name); read.alias && read.base == oldName)
            aliases.push_back({static_cast<int16_t>(i), name, newName + name.substr(read.base.size())});
    }
    return aliases;
}

std::vector<std::pair<std::string, std::string>> CarryElementAliases(const std::string& oldName,
                                                                     const std::string& newName) {
    std::vector<std::pair<std::string, std::string>> renames = {{oldName, newName}};
    if (oldName == newName || newName.empty()) return renames;
    for (const CarriedAlias& alias : CarriedAliases(oldName, newName)) {
        // Once "Arr" has been stored as "Arr<3>", its record reads as an alias of the old name;
        // without this line it would become "Arr<3><3>".
        if (alias.oldName == newName) continue;   // the renamed variable itself
        gVar[alias.slot].Name = alias.newName;
        renames.emplace_back(alias.oldName, alias.newName);
    }
    return renames;
}

void RenameAssignedVars(const std::string& oldName, const std::string& newName, int16_t& count) {
    count = 0;
    for (int i = 0; i < MaxVars; ++i) {
        tVariable& v = gVar[i];
        // A free slot's fields belong to no variable.
        if (v.Name.empty()) continue;
        GuardedStep(nullptr, [&] {
            // Source and destination count separately, so a variable using oldName in both adds 2.
            // "Arr[3]" becomes "Buf[3]"; with an empty newName the referring variable's slot is
            // freed instead.
            for (std::string* field : {&v.SNVTVariable, &v.Backup}) {
                if (!ReferenceBelongsTo(*field, oldName)) continue;
                if (newName.empty()) v.Name.clear();
                else *field = newName + field->substr(oldName.size());
                ++count;
            }
        });
    }
}

int16_t RenameVarInDefinitions(const std::string& oldName, const std::string& newName) {
    int16_t count = 0;
    if (oldName.empty() || newName.empty()) return 0;
    // The count goes up per changed field, not per record: a logic record that uses the name in
    // two inputs and its result adds 3.
    auto follow = [&](std::string& field) {
        if (!ReferenceBelongsTo(field, oldName)) return;
        field = newName + field.substr(oldName.size());
        ++count;
    };
    for (tLogic& l : gLogic) {
        if (l.Name.empty()) continue;
        for (int i = 0; i < 8; ++i) follow(l.InVars[static_cast<size_t>(i)]);
        follow(l.Result);
    }
    for (tScheduler& s : gScheduler) {
        if (s.Name.empty()) continue;
        for (int j = 0; j < 4; ++j) follow(s.Variable[static_cast<size_t>(j)]);
    }
    return count;
}

int16_t RenameVarInObject(cPageObject& object, const std::string& oldName, const std::string& newName) {
    int16_t count = 0;
    if (oldName.empty() || newName.empty()) return 0;
    // The fields the check of a variable's users reads, and in them what it
    // counts: the whole name or an element or member of it, never the word
    // "Constant" where it stands for a number.
    for (const VariableField& field : VariableFieldsOf(object)) {
        // The count rises only after set has returned, so a field whose step fails is not counted,
        // and the remaining fields still get their turn.
        GuardedStep(nullptr, [&] {
            const std::string text = field.get(object);
            if (!field.Names(text) || !ReferenceBelongsTo(text, oldName)) return;
            field.set(object, newName + text.substr(oldName.size()));
            ++count;
        });
    }
    return count;
}

// The result counts changed fields on the present pages only. The document view is told once after
// them, even when the count is 0, because an earlier state may hold a name that these pages no
// longer use.
int16_t RenameVarInPages(const std::string& oldName, const std::string& newName) {
    int16_t count = 0;
    if (!gPages || oldName.empty() || newName.empty()) return 0;
    for (const PagePtr& page : *gPages) {
        if (!page) continue;
        for (const PageObjectPtr& object : *page)
            if (object) count = static_cast<int16_t>(count + RenameVarInObject(*object, oldName, newName));
    }
    // What keeps earlier states of the pages (the undo ring) follows the name
    // too, so that going back never brings the old name back.
    GuardedStep(nullptr, [&] { TheDocumentView().VariableRenamedInPages(oldName, newName); });
    return count;
}
