/*
 * Finds the variables whose source or destination text names a given variable or network variable,
 * and words the refusal of an edit that would spoil such a reference. A change of type, direction
 * or element count is tried out in the global tables themselves: BrokenBy judges the bindings,
 * applies the change, judges again and undoes it, so only a binding that was fit and becomes unfit
 * counts. A rename without its users is refused as soon as there is one user. An empty text means
 * the edit may go on, and EmptyAssignments alone leaves a table changed.
 */
#include "definitions/BoundVariables.h"

#include <algorithm>
#include <utility>

#include "data/Lookups.h"
#include "data/SourceRule.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/VariablesPage.h"
#include "platform/Legacy.h"

namespace {

// One reference of a bound variable: whose, which field, and the text.
struct Binding {
    int16_t slot;
    bool source;
    std::string text;
};

// Takes the type and element count from gVar at the moment of the call, not from the Binding. That
// is why BrokenBy can judge the same Binding twice and get a different answer once a table has
// changed.
bool Fits(const Binding& b) {
    const tVariable& v = gVar[b.slot];
    return b.source ? SourceUnfitness(v.Typ, v.Array, v.Name, b.text).empty()
                    : DestinationUnfitness(v.Typ, v.Array, v.Name, b.text).empty();
}

// How a failing binding is named: "Sw2 (destination nvoSw[2].state)".
std::string Described(const Binding& b) {
    const char* field = b.source ? "source" : gVar[b.slot].Array > 1 ? "backup array" : "destination";
    return gVar[b.slot].Name + " (" + field + " " + b.text + ")";
}

// The bindings of the named variables other than exceptSlot that belong to name.
std::vector<Binding> BindingsOf(const std::string& name, int16_t exceptSlot) {
    std::vector<Binding> bindings;
    if (name.empty()) return bindings;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[i];
        if (i == exceptSlot || v.Name.empty()) continue;
        // A variable can give two bindings, one for its source and one for its destination, when
        // both belong to name.
        if (ReferenceBelongsTo(v.SNVTVariable, name)) bindings.push_back({static_cast<int16_t>(i), true, v.SNVTVariable});
        if (ReferenceBelongsTo(v.Backup, name)) bindings.push_back({static_cast<int16_t>(i), false, v.Backup});
    }
    return bindings;
}

// The bindings that fit now and would not once `change` has been made to the
// tables; the tables are as they were when this returns.
template <class Change>
std::vector<std::string> BrokenBy(const std::vector<Binding>& bindings, Change&& change) {
    // Fitness is noted before the change, so that a binding which is unfit already does not block
    // an edit that has nothing to do with it.
    std::vector<bool> before;
    for (const Binding& b : bindings) before.push_back(Fits(b));
    std::vector<std::string> broken;
    // The change is made here and hands back the step that takes it back. The second judgement has
    // to come before undo(), while the tables still hold the changed values.
    auto undo = change();
    for (size_t i = 0; i < bindings.size(); ++i)
        if (before[i] && !Fits(bindings[i])) broken.push_back(Described(bindings[i]));
    undo();
    return broken;
}

}  // namespace

std::vector<std::string> VariablesBoundToVariable(const std::string& name, int16_t exceptSlot) {
    std::vector<std::string> names;
    if (FindNetworkVariable(name) >= 0) return names;
    // A variable bound by both its source and its backup array comes up twice in BindingsOf but is
    // listed once.
    for (const Binding& b : BindingsOf(name, exceptSlot))
        if (std::find(names.begin(), names.end(), gVar[b.slot].Name) == names.end()) names.push_back(gVar[b.slot].Name);
    return names;
}

// Judges the page's own source, then its destination, then the other variables that take this one;
// the first reason found is returned. The stored record is altered only for the trial in BrokenBy.
std::string VariableBindingRefusal(int16_t slot, bool isNew, const VariablePageFields& fields) {
    if (slot < 0 || slot >= MaxVars) return {};
    const tVariable& v = gVar[slot];
    // Starts as the stored type, which therefore stands unless TypeCodeOfEntry replaces it.
    int16_t typ = v.Typ;
    TypeCodeOfEntry(fields.typeEntry, fields.typeText, typ);
    const int16_t elements = ToInteger(LeadingNumber(fields.elements));
    // The variable is never its own source, under its old name or its new one.
    auto judge = [&](auto&& unfitness, const std::string& text) {
        std::string reason = unfitness(typ, elements, fields.name, text);
        if (reason.empty() && !isNew && v.Name != fields.name) reason = unfitness(typ, elements, v.Name, text);
        return reason;
    };
    if (const std::string reason = judge(SourceUnfitness, fields.source); !reason.empty())
        return "The Source-Variable " + fields.source + " cannot be stored: it " + reason + " !";
    if (const std::string reason = judge(DestinationUnfitness, fields.backup); !reason.empty())
        return std::string(elements > 1 ? "The Backup-Variable " : "The Dest.-Variable ") + fields.backup +
               " cannot be stored: it " + reason + " !";
    // The users need no judging when the record is new, when type and count stay as stored, or
    // when a network variable bears the name and the references count as its.
    if (isNew || (typ == v.Typ && elements == v.Array) || FindNetworkVariable(v.Name) >= 0) return {};
    const std::vector<std::string> broken = BrokenBy(BindingsOf(v.Name, slot), [&] {
        tVariable& record = gVar[slot];
        const std::pair<int16_t, int16_t> kept{record.Typ, record.Array};
        record.Typ = typ;
        record.Array = elements;
        // This lambda is run after the enclosing one has returned, so kept is captured by value;
        // record refers to an element of the global table and stays valid.
        return [&record, kept] {
            record.Typ = kept.first;
            record.Array = kept.second;
        };
    });
    if (broken.empty()) return {};
    return "The Variable " + v.Name + " cannot take this type and element count: the Variables " + UserList(broken) +
           " would no longer fit it !";
}

std::string VariableRenameWithoutUsersRefusal(int16_t slot) {
    if (slot < 0 || slot >= MaxVars) return {};
    const std::string& oldName = gVar[slot].Name;
    const std::vector<std::string> users = VariablesBoundToVariable(oldName, slot);
    if (users.empty()) return {};
    return "The Variable " + oldName + " cannot be renamed without its assigned variables: " + UserList(users) +
           " take it as their source or backup array !";
}

std::string NetworkVariableChangeRefusal(int16_t nvSlot, const tNV& changed) {
    if (nvSlot < 0 || nvSlot >= MaxNVs) return {};
    const tNV& n = gNV[nvSlot];
    if (n.Name.empty() || (changed.TypeID == n.TypeID && changed.Array == n.Array && changed.IO == n.IO)) return {};
    // No slot has the number -1, so every named variable is looked at; a network variable has no
    // slot of its own in gVar to leave out.
    const std::vector<std::string> broken = BrokenBy(BindingsOf(n.Name, -1), [&] {
        tNV& record = gNV[nvSlot];
        const tNV kept = record;
        record.TypeID = changed.TypeID;
        record.Type = changed.Type;
        record.Array = changed.Array;
        record.IO = changed.IO;
        return [&record, kept] { record = kept; };
    });
    if (broken.empty()) return {};
    return "The SNVT-Variable " + n.Name +
           " cannot take this type, direction and element count: its bound Variables " + UserList(broken) +
           " would no longer fit it !";
}

std::string NetworkVariableRenameWithoutUsersRefusal(const std::string& oldName) {
    const std::vector<std::string> bound = AssignedVariables(oldName);
    if (bound.empty()) return {};
    return "The SNVT-Variable " + oldName + " cannot be renamed without its assigned variables: " + UserList(bound) +
           " are bound to it !";
}

int16_t EmptyAssignments(const std::string& nvName) {
    int16_t count = 0;
    if (nvName.empty()) return 0;
    for (int i = 0; i < MaxVars; ++i) {
        tVariable& v = gVar[i];
        if (v.Name.empty()) continue;
        // Fields are counted, not variables: one whose source and destination both belong to
        // nvName adds 2.
        for (std::string* field : {&v.SNVTVariable, &v.Backup})
            if (ReferenceBelongsTo(*field, nvName)) {
                field->clear();
                ++count;
            }
    }
    return count;
}
