#include "definitions/VariablesPage.h"

#include <algorithm>

#include "definitions/DefinitionTrees.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/SchedulerVariables.h"
#include "data/Lookups.h"
#include "data/SourceRule.h"
#include "store/VariableList.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"

VarLayout SelectVarLayout(int typeIndex, int elements) {
    if (typeIndex >= 9 && typeIndex <= 13) return VarLayout::DateTime;
    return elements > 1 ? VarLayout::Array : VarLayout::Scalar;
}

bool ShowsDifferentialRow(int typeIndex) { return typeIndex >= 1 && typeIndex <= 6; }

int TypeListIndexOf(int16_t typ) {
    for (int i = 0; i < 21; ++i)
        if (gTypeCode[i] == typ && typ <= 37) return i;
    const int last = std::clamp<int>(gEnumCount, -1, MaxEnums - 1);
    int found = -1;
    for (int k = 0; k <= last; ++k)
        if (!gEnum[k].Name.empty() && gEnum[k].ID == typ && found < 0) found = k;
    if (found < 0) return -1;
    // The list holds the named enumerations in slot order after the 21 types.
    int position = 21;
    for (int k = 0; k < found; ++k)
        if (!gEnum[k].Name.empty()) ++position;
    return position;
}

bool TypeCodeOfEntry(int index, const std::string& text, int16_t& typ) {
    if (index < 0) return false;
    if (index <= 20) {
        typ = gTypeCode[index];
        return true;
    }
    const int last = std::clamp<int>(gEnumCount, -1, MaxEnums - 1);
    bool found = false;
    for (int k = 0; k <= last; ++k)
        if (!text.empty() && gEnum[k].Name == text) {
            typ = gEnum[k].ID;
            found = true;
        }
    return found;
}

std::vector<std::string> BackupEntries(int16_t typ, int elements, const std::string& name) {
    return BackupArrayEntries(typ, elements, name);
}

int ElementCountOfText(const std::string& text) {
    if (TrimText(text).empty()) return 1;
    const double n = LeadingNumber(text);
    if (!(n >= 1)) return 1;
    return static_cast<int>(std::min(n, 4096.0));
}

std::string ElementAliasRefusal(int16_t slot, const std::string& name) {
    if (!IsElementAlias(name)) return {};
    std::string base;
    int32_t index = -1;
    SplitElementAlias(name, base, index);
    if (base.empty())
        return "The Variable " + name + " is an element alias without a base: its name must begin with the name of " +
               "the Variable whose element it is !";
    const int16_t baseSlot = FindVarIndex(base);
    if (baseSlot < 0 || baseSlot == slot)
        return "The Variable " + name + " is an element alias of " + base + ", but no Variable is named " + base +
               " !";
    // The index is written as a whole number: "Hist<x>" or "Hist<2" names no element.
    const size_t lt = name.find('<'), gt = name.find('>', lt);
    const bool digits = gt != std::string::npos && gt > lt + 1 &&
                        std::all_of(name.begin() + static_cast<long>(lt) + 1, name.begin() + static_cast<long>(gt),
                                    [](char c) { return c >= '0' && c <= '9'; });
    const int16_t elements = gVar[baseSlot].Array;
    if (!digits || index < 0 || index >= elements)
        return "The Variable " + name + " is an element alias of " + base + ", which has " +
               std::to_string(elements) + " elements: its element index must be below " + std::to_string(elements) +
               " !";
    return {};
}

std::string VariableUpdateRefusal(int16_t slot, bool isNew, const VariablePageFields& fields) {
    if (slot < 0 || slot >= MaxVars) return {};
    const tVariable& v = gVar[slot];
    const bool renamed = !isNew && fields.name != v.Name;
    // A scheduler finds its own variables by their names: they keep them.
    if (renamed)
        if (std::string refusal = VariableRenameRefusal(v.Name); !refusal.empty()) return refusal;
    int16_t typ = v.Typ;
    TypeCodeOfEntry(fields.typeEntry, fields.typeText, typ);
    const int16_t elements = ToInteger(LeadingNumber(fields.elements));
    const int16_t length = ToInteger(LeadingNumber(fields.len));
    if (std::string refusal =
            SchedulerVariableUpdateRefusal(isNew ? int16_t{-1} : slot, fields.name, typ, length, elements);
        !refusal.empty())
        return refusal;
    if (isNew || renamed)
        if (std::string refusal = ElementAliasRefusal(slot, fields.name); !refusal.empty()) return refusal;
    if (isNew) return {};
    // The element aliases take the new name with the variable: none may find it borne.
    if (renamed)
        for (const CarriedAlias& alias : CarriedAliases(v.Name, fields.name))
            if (VariableNameTaken(alias.newName, alias.slot))
                return "The Variable " + v.Name + " cannot be renamed to " + fields.name + ": its element alias " +
                       alias.oldName + " would become " + alias.newName + ", and the Variable-Name " +
                       alias.newName + " already exists !";
    // There the renamed field would read as the fixed number, no longer as the variable.
    if (renamed && IsConstantWord(fields.name))
        if (const std::string user = ConstantFieldUser(v.Name); !user.empty())
            return "The Variable " + v.Name + " is " + user +
                   ", where the word Constant stands for a number: it cannot be renamed to Constant !";
    if (elements < v.Array)
        if (const std::vector<std::string> users = ElementUsers(v.Name, elements); !users.empty())
            return "The Variable " + v.Name + " cannot be set to " + std::to_string(elements) +
                   " elements: an element from " + v.Name + "[" + std::to_string(elements) + "] on is used by " +
                   UserList(users) + " !";
    return {};
}
