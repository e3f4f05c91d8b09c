#include "definitions/VariablesPage.h"

#include <algorithm>

#include "definitions/DefinitionTrees.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/SchedulerVariables.h"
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
    std::vector<std::string> entries;
    if (elements > 1) {
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[i];
            if (!v.Name.empty() && v.Name != name && v.Typ == typ && v.Array > 1 && v.Array == elements)
                entries.push_back(v.Name);
        }
    } else {
        for (int slot : {2, 3, 4, 5, 20, 49, 50}) entries.push_back(gVar[slot].Name);
    }
    return entries;
}

int ElementCountOfText(const std::string& text) {
    if (TrimText(text).empty()) return 1;
    const double n = LeadingNumber(text);
    if (!(n >= 1)) return 1;
    return static_cast<int>(std::min(n, 4096.0));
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
    if (isNew) return {};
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
