/*
 * Maps type-list entries to type codes and back, reads an element count while it is typed, and
 * decides whether the page's Update may be stored. The refusal functions change no record: they
 * return a message, and an empty string lets the Update go on. VariableUpdateRefusal asks them in
 * a fixed order, scheduler rules first, then alias rules, then what a rename or a smaller array
 * would do to existing uses; the first message found ends the check. It compares the page with the
 * record still in gVar, so it must run before the fields are stored over the old name, type and
 * element count.
 */
#include "definitions/VariablesPage.h"

#include <algorithm>

#include "definitions/DefinitionTrees.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/SchedulerVariables.h"
#include "data/Lookups.h"
#include "store/ElementAliases.h"
#include "data/SourceRule.h"
#include "store/VariableList.h"
#include "model/ObjectSupport.h"
#include "platform/Legacy.h"

// The date and time entries 9 to 13 are tested first, so such a type keeps its layout with several
// elements too: entry 10 with 5 elements gives DateTime, entry 8 with 5 gives Array.
VarLayout SelectVarLayout(int typeIndex, int elements) {
    if (typeIndex >= 9 && typeIndex <= 13) return VarLayout::DateTime;
    return elements > 1 ? VarLayout::Array : VarLayout::Scalar;
}

bool ShowsDifferentialRow(int typeIndex) { return typeIndex >= 1 && typeIndex <= 6; }

int TypeListIndexOf(int16_t typ) {
    // Codes above 37 never match a built-in entry here; they are looked up as enumeration IDs
    // below.
    for (int i = 0; i < 21; ++i)
        if (gTypeCode[i] == typ && typ <= 37) return i;
    // gEnumCount is the last slot in use, not a count, so -1 leaves the loops with nothing to do;
    // the clamp keeps them within gEnum.
    const int last = std::clamp<int>(gEnumCount, -1, MaxEnums - 1);
    int found = -1;
    for (int k = 0; k <= last; ++k)
        if (!gEnum[k].Name.empty() && gEnum[k].ID == typ && found < 0) found = k;
    if (found < 0) return -1;
    // The list holds the named enumerations in slot order after the 21 types.
    int position = 21;
    // Unnamed slots take no place in the list. With slots 0 and 2 named and 1 unnamed, the
    // enumeration in slot 2 stands at 21 + 1 = 22.
    for (int k = 0; k < found; ++k)
        if (!gEnum[k].Name.empty()) ++position;
    return position;
}

// On false typ is left untouched, so a caller can preset it with the type to keep. Entries from 21
// on are resolved by their text, not their index, which holds even if slots have changed since the
// list was filled. The search runs to the end, so of several slots with the same name the last one
// counts.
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
    // Written as a negation so that a result that is not a number also falls back to 1, as 0 and
    // negative numbers do.
    if (!(n >= 1)) return 1;
    // The cap comes before the conversion, because a huge number would not fit an int: 5000 gives
    // 4096.
    return static_cast<int>(std::min(n, 4096.0));
}

std::string ElementAliasRefusal(int16_t slot, const std::string& name, int32_t elements, bool renaming) {
    // Held by value because the fault may be changed below; base refers into it and lives as long
    // as it does.
    AliasJudgement judged = JudgeElementAlias(slot, name, elements);
    // A new variable's own placeholder name is no base.
    if (!renaming && judged.fault == AliasFault::BaseIsItself) judged.fault = AliasFault::NoBase;
    const std::string& base = judged.form.base;
    const std::string alias = "The Variable " + name + " is an element alias of " + base;
    switch (judged.fault) {
    case AliasFault::None: break;
    case AliasFault::Form:
        // The form fault has two messages: nothing before the "<", or a base that is there with a
        // malformed index part.
        if (base.empty())
            return "The Variable " + name + " is an element alias without a base: its name must begin with the name "
                   "of the Variable whose element it is !";
        return "The Variable " + name + " is no element alias: its name must be the name of the Variable whose "
               "element it is, \"<\", an element index of decimal digits without sign, blank or leading zero, and "
               "\">\", with nothing after it !";
    case AliasFault::NoBase: return alias + ", but no Variable is named " + base + " !";
    case AliasFault::BaseIsItself:
        return alias + ", which is the Variable being renamed: an element alias names an element of another "
                       "Variable !";
    // Element indexes start at 0, so a base with 4 elements accepts "<0>" to "<3>" and refuses
    // "<4>".
    case AliasFault::IndexPastBase:
        return alias + ", which has " + std::to_string(judged.baseElements) +
               " elements: its element index must be below " + std::to_string(judged.baseElements) + " !";
    case AliasFault::SeveralElements:
        return alias + " and cannot have " + std::to_string(elements) + " elements: an element alias is one element !";
    }
    return {};
}

namespace {

// What keeps the variable in slot from becoming the element alias `name` that
// the page's fields would store: its own element aliases, its source or
// destination, other variables that take it as their source or destination
// (an alias has no address defines, so the generated files could not name it).
std::string AliasBearerRefusal(int16_t slot, bool isNew, const VariablePageFields& fields) {
    const std::string& old = gVar[slot].Name;
    const std::string who = isNew ? "The Variable " + fields.name + " cannot be stored"
                                  : "The Variable " + old + " cannot be renamed to " + fields.name;
    // A new variable skips this and the last check: its record bears just a placeholder name, so
    // the uses of that name are not looked for.
    if (!isNew && old != fields.name) {
        std::vector<std::string> aliases;
        for (const CarriedAlias& a : CarriedAliases(old, fields.name)) aliases.push_back(a.oldName);
        if (!aliases.empty())
            return who + ": an element alias has no element aliases of its own, and " + old + " has " +
                   UserList(aliases) + " !";
    }
    // This looks at the page's fields, not the record, so a source cleared in the same Update no
    // longer stands in the way. Blanks alone count as empty.
    if (!TrimText(fields.source).empty() || !TrimText(fields.backup).empty()) {
        std::string what;
        if (!TrimText(fields.source).empty()) what = "the source " + fields.source;
        if (!TrimText(fields.backup).empty()) what += std::string(what.empty() ? "" : " and ") + "the destination " + fields.backup;
        return who + ": an element alias has no source or destination, and it would have " + what + " !";
    }
    if (!isNew && old != fields.name) {
        std::vector<std::string> takers;
        for (int i = 0; i < MaxVars; ++i) {
            const tVariable& v = gVar[static_cast<size_t>(i)];
            // Free slots are passed over because deleting clears just the name: their old source
            // and destination texts may still mention the variable. The slot itself is left out,
            // as its own fields were judged above.
            if (i != slot && !v.Name.empty() && (ReferenceBelongsTo(v.SNVTVariable, old) || ReferenceBelongsTo(v.Backup, old)))
                takers.push_back(v.Name);
        }
        if (!takers.empty())
            return who + ": no Variable takes an element alias as its source or destination, and " +
                   UserList(takers) + (takers.size() == 1 ? " takes " : " take ") + old + " !";
    }
    return {};
}

}  // namespace

std::string VariableUpdateRefusal(int16_t slot, bool isNew, const VariablePageFields& fields) {
    // A slot outside the table gives no refusal, so an empty result does not prove that the slot
    // exists.
    if (slot < 0 || slot >= MaxVars) return {};
    const tVariable& v = gVar[slot];
    const bool renamed = !isNew && fields.name != v.Name;
    // A scheduler finds its own variables by their names: they keep them.
    if (renamed)
        if (std::string refusal = VariableRenameRefusal(v.Name); !refusal.empty()) return refusal;
    // Starts from the record's type, which stays in force when no entry is chosen or its
    // enumeration is gone.
    int16_t typ = v.Typ;
    TypeCodeOfEntry(fields.typeEntry, fields.typeText, typ);
    const int16_t elements = ToInteger(LeadingNumber(fields.elements));
    const int16_t length = ToInteger(LeadingNumber(fields.len));
    if (std::string refusal =
            SchedulerVariableUpdateRefusal(isNew ? int16_t{-1} : slot, fields.name, typ, length, elements);
        !refusal.empty())
        return refusal;
    if (IsElementAlias(fields.name)) {
        if (std::string refusal = ElementAliasRefusal(slot, fields.name, elements, renamed); !refusal.empty())
            return refusal;
        // An alias that keeps its name is not held to these rules again, so its other fields can
        // still be updated.
        if (isNew || renamed)
            if (std::string refusal = AliasBearerRefusal(slot, isNew, fields); !refusal.empty()) return refusal;
    }
    // The remaining checks protect uses of the record's present name and elements, which do not
    // apply to a variable not yet stored.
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
    // The new count is also the first index lost: going from 10 elements to 4 keeps 0 to 3, so
    // users of index 4 and above are sought. They are sought under the old name, which the
    // definitions still hold at this point.
    if (elements < v.Array)
        if (const std::vector<std::string> users = ElementUsers(v.Name, elements); !users.empty())
            return "The Variable " + v.Name + " cannot be set to " + std::to_string(elements) +
                   " elements: an element from " + v.Name + "[" + std::to_string(elements) + "] on is used by " +
                   UserList(users) + " !";
    return {};
}
