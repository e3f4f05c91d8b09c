/*
 * Finds what still names a definition by walking the operations, schedulers, variables and pages
 * afresh on each call, and words the refusals from the result. VariableUsers and ElementUsers
 * share one walk, UsersWhere, and differ in the test they hand it for a reference text. That test
 * rests on ReferenceBelongsTo, which compares name parts only. Users are gathered as display texts
 * through AddOnce, and an empty list means that nothing stands in the way, so the message
 * functions then return "".
 */
#include "definitions/DefinitionUsers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "data/SchedulerNames.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "definitions/DefinitionSupport.h"
#include "model/Document.h"
#include "model/VariableFields.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cPages.h"

namespace {

// Keeps the order in which users are found, which a sorted set would lose. An operation or page
// that names a variable several times is listed once.
void AddOnce(std::vector<std::string>& users, const std::string& user) {
    if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
}

// The variable references an object on a page holds: the fields that name a
// variable, as the renaming in the pages reaches them.
std::vector<std::string> ObjectReferences(const cPageObject& object) {
    std::vector<std::string> refs;
    for (const VariableField& field : VariableFieldsOf(object))
        if (std::string text = field.get(object); field.Names(text)) refs.push_back(std::move(text));
    return refs;
}

// An element alias "Base<i>" of an older list stands at element i of Base: as a
// reference "Base[i]". One not of the alias form still names its base, as the
// whole reference "Base". "" for any other name.
std::string AliasReference(const std::string& name) {
    // Base "Temp" with index 4 becomes "Temp[4]", so the tests for ordinary references work on
    // aliases too. A bare base carries no index, so ElementIndexOf gives -1 for it, and "" belongs
    // to no name.
    const ElementAliasName read = ReadElementAlias(name);
    if (read.base.empty()) return {};
    return read.wellFormed ? read.base + "[" + std::to_string(read.index) + "]" : read.base;
}

}  // namespace

bool ReferenceBelongsTo(const std::string& field, const std::string& name) {
    // The lengths must agree as well as the characters: "Temp2[1]" has a name part of 5 characters
    // and so does not belong to "Temp". An empty name is turned away first, since it would match
    // an empty field.
    const size_t part = ReferenceNamePart(field).size();
    return !name.empty() && part == name.size() && field.compare(0, part, name) == 0;
}

// The number keeps two pages of the same name apart in the user lists, because AddOnce compares
// this whole text.
std::string PageUserName(const std::string& pageName, int16_t pageNum) {
    return "page " + pageName + " (" + std::to_string(pageNum) + ")";
}

std::vector<std::string> SchedulersOwning(const std::string& name) {
    std::vector<std::string> owners;
    if (name == SchedulerHolidaysName) {
        for (const tScheduler& s : gScheduler)
            if (!s.Name.empty()) owners.push_back(s.Name);
        return owners;
    }
    const int16_t n = SchedulerNumberOwning(name);
    // The number is one-based and the table zero-based: 3 reads slot 2. The range test comes first
    // because it guards the index, and a slot without a name owns nothing.
    if (n >= 1 && n <= MaxSchedulers && !gScheduler[static_cast<size_t>(n - 1)].Name.empty())
        owners.push_back(gScheduler[static_cast<size_t>(n - 1)].Name);
    return owners;
}

std::string VariableRenameRefusal(const std::string& name) {
    // Only schedulers that find the variable by its name block a rename; operations, pages and
    // other ordinary users do not count here.
    const std::vector<std::string> owners = SchedulersOwning(name);
    if (owners.empty()) return {};
    return "The Variable " + name + " is used by " + UserList(owners) + " and cannot be renamed !";
}

std::vector<std::string> SchedulersFindingEnumeration(const std::string& name) {
    std::vector<std::string> finders;
    // name is a std::string, so == compares the characters and not the pointers.
    if (std::none_of(kSchedulerEnumerations.begin(), kSchedulerEnumerations.end(),
                     [&](const char* shared) { return name == shared; }))
        return finders;
    for (const tScheduler& s : gScheduler)
        if (!s.Name.empty()) finders.push_back(s.Name);
    return finders;
}

std::string EnumerationRenameRefusal(const std::string& oldName, const std::string& newName) {
    // An unchanged name passes before the schedulers are asked, so keeping the name of a shared
    // enumeration is not refused.
    if (newName == oldName) return {};
    const std::vector<std::string> finders = SchedulersFindingEnumeration(oldName);
    if (finders.empty()) return {};
    return "The Enumeration " + oldName + " is used by " + UserList(finders) + " and cannot be renamed !";
}

namespace {

// The users whose reference fields pass `refers`; the schedulers that find the
// variable by its name count when withOwners is set.
std::vector<std::string> UsersWhere(const std::string& name, const std::function<bool(const std::string&)>& refers,
                                    bool withOwners, const std::set<std::string>& leaving,
                                    const std::string& leavingScheduler) {
    std::vector<std::string> users;
    if (name.empty()) return users;
    for (const tLogic& l : gLogic) {
        if (l.Name.empty()) continue;
        // The result counts as well as the first eight sources, so an operation that only writes
        // the variable is also a user.
        if (refers(l.Result) || std::any_of(l.InVars.begin(), l.InVars.begin() + 8, refers)) AddOnce(users, l.Name);
    }
    const std::vector<std::string> owners = withOwners ? SchedulersOwning(name) : std::vector<std::string>{};
    for (size_t i = 0; i < MaxSchedulers; ++i) {
        const tScheduler& s = gScheduler[i];
        // The default leavingScheduler "" excludes no further scheduler, since unnamed slots are
        // skipped already.
        if (s.Name.empty() || s.Name == leavingScheduler) continue;
        if (std::any_of(s.Variable.begin(), s.Variable.begin() + 4, refers) ||
            std::find(owners.begin(), owners.end(), s.Name) != owners.end())
            AddOnce(users, s.Name);
    }
    // While a network variable bears the name too, the sources and destinations
    // of that name are its, not the variable's.
    const bool nvShares = FindNetworkVariable(name) >= 0;
    for (const tVariable& v : gVar) {
        // A variable is not its own user, so one whose source names itself can still be deleted.
        if (v.Name.empty() || v.Name == name || leaving.count(v.Name)) continue;
        // The alias test stands outside the nvShares condition because it reads the variable's own
        // name, not its source or destination; a network variable of the same name does not change
        // what an alias belongs to.
        if ((!nvShares && (refers(v.SNVTVariable) || refers(v.Backup))) || refers(AliasReference(v.Name)))
            AddOnce(users, v.Name);
    }
    if (gPages)
        for (const PagePtr& page : *gPages) {
            if (!page) continue;
            for (const PageObjectPtr& object : *page) {
                if (!object) continue;
                const std::vector<std::string> refs = ObjectReferences(*object);
                // One matching reference is enough for the page to count; further objects on it
                // add nothing, as AddOnce drops the repeated text.
                if (std::any_of(refs.begin(), refs.end(), refers))
                    AddOnce(users, PageUserName(page->Name(), page->PageNum()));
            }
        }
    return users;
}

const char* ObjectKindName(int16_t tag) {
    switch (tag) {
    case 8: return "diagram";
    case 9: return "bargraph";
    case 10: return "text field";
    case 6: return "bitmap";
    default: return "object";
    }
}

}  // namespace

std::vector<std::string> VariableUsers(const std::string& name, const std::set<std::string>& leaving,
                                       const std::string& leavingScheduler) {
    return UsersWhere(
        name, [&](const std::string& field) { return ReferenceBelongsTo(field, name); }, true, leaving,
        leavingScheduler);
}

int32_t ElementIndexOf(const std::string& field) {
    // The name part ends at the first "." or "[", so the bracket has to follow it directly:
    // "Old.value[3]" stops at the "." and gives -1.
    const size_t open = ReferenceNamePart(field).size();
    if (open >= field.size() || field[open] != '[') return -1;
    const size_t close = field.find(']', open);
    if (close == std::string::npos || close == open + 1) return -1;
    int64_t index = 0;
    for (size_t i = open + 1; i < close; ++i) {
        if (field[i] < '0' || field[i] > '9') return -1;
        // The value stops at INT32_MAX instead of wrapping to a small or negative index, so an
        // overlong number still counts as past the end. Ten times that limit plus a digit fits in
        // int64_t.
        index = std::min<int64_t>(index * 10 + (field[i] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(index);
}

// With count 4, "Temp[4]" is a user and "Temp[3]" is not. References without an index give -1 and
// stay below any count from 0 up. Owning schedulers are left out because they find the variable by
// name and hold no element index.
std::vector<std::string> ElementUsers(const std::string& name, int32_t count) {
    return UsersWhere(
        name,
        [&](const std::string& field) { return ReferenceBelongsTo(field, name) && ElementIndexOf(field) >= count; },
        false, {}, "");
}

std::string ConstantFieldUser(const std::string& name) {
    if (name.empty() || !gPages) return {};
    for (const PagePtr& page : *gPages) {
        if (!page) continue;
        for (const PageObjectPtr& object : *page) {
            if (!object) continue;
            for (const VariableField& field : VariableFieldsOf(*object)) {
                // Only fields that accept the constant word matter here; a variable named in other
                // fields is no hit. The first hit ends the walk, in page order and then object
                // order.
                if (!field.takesConstant) continue;
                const std::string text = field.get(*object);
                if (field.Names(text) && ReferenceBelongsTo(text, name))
                    return std::string("the ") + field.member + " of a " + ObjectKindName(object->Tag()) + " on " +
                           PageUserName(page->Name(), page->PageNum());
            }
        }
    }
    return {};
}

std::string VariableInUseMessage(const std::string& name) {
    const std::vector<std::string> users = VariableUsers(name);
    if (users.empty()) return {};
    return "The Variable " + name + " is used by " + UserList(users) + " and cannot be deleted !";
}

std::vector<std::string> AssignedVariables(const std::string& nvName) {
    std::vector<std::string> assigned;
    if (nvName.empty()) return assigned;
    // The name part decides, so a variable bound to a single member, "nv.member", counts as
    // assigned to "nv". Both directions are tested, and a variable that uses the network variable
    // for both is listed once.
    for (const tVariable& v : gVar)
        if (!v.Name.empty() && (ReferenceBelongsTo(v.SNVTVariable, nvName) || ReferenceBelongsTo(v.Backup, nvName)))
            AddOnce(assigned, v.Name);
    return assigned;
}

std::string VariablesInUseLines(const std::vector<std::string>& names, const std::string& leavingScheduler) {
    // The whole list is treated as leaving, so variables that name only each other do not block
    // their joint deletion. If A's source names B, deleting both gives no line for A's use, while
    // deleting B alone lists A.
    const std::set<std::string> leaving(names.begin(), names.end());
    std::string lines;
    for (const std::string& name : names) {
        const std::vector<std::string> users = VariableUsers(name, leaving, leavingScheduler);
        if (users.empty()) continue;
        lines += (lines.empty() ? "" : "\r\n") + ("The Variable " + name + " is used by " + UserList(users));
    }
    return lines;
}

std::vector<std::string> EnumerationUsers(int16_t id) {
    std::vector<std::string> users;
    // The schedulers come first and count by the enumeration's name alone, even when no variable
    // has its type. Should two named slots share the ID, AddOnce merges their schedulers.
    for (const tEnum& e : gEnum)
        if (!e.Name.empty() && e.ID == id)
            for (const std::string& scheduler : SchedulersFindingEnumeration(e.Name)) AddOnce(users, scheduler);
    for (const tVariable& v : gVar)
        if (!v.Name.empty() && v.Typ == id) AddOnce(users, v.Name);
    return users;
}

std::vector<std::string> LibraryBitmapUsers(const std::string& entryName, int othersOfName) {
    std::vector<std::string> users;
    // While another library entry bears the name, placed bitmaps still find one, so the loss of
    // this entry affects no page.
    if (othersOfName > 0 || !gPages) return users;
    for (const PagePtr& page : *gPages) {
        if (!page) continue;
        for (const PageObjectPtr& object : *page) {
            // dynamic_cast yields null both for an empty object pointer and for an object of
            // another kind, so the one test of b covers both.
            const auto* b = dynamic_cast<const cBitmap*>(object.get());
            if (b && b->Name() == entryName) AddOnce(users, PageUserName(page->Name(), page->PageNum()));
        }
    }
    return users;
}

// The pages are walked once and filed by name, so the variable loop needs only a lookup for each
// name instead of a walk of its own. A reference "Old[3]" files its page under both "Old" and
// "Old[3]".
std::vector<std::string> VariablesLeavingPages(const std::set<std::string>& kept) {
    // The pages that name each name part, gathered in one walk over the pages.
    std::map<std::string, std::vector<std::string>> pagesOf;
    if (gPages)
        for (const PagePtr& page : *gPages) {
            if (!page) continue;
            for (const PageObjectPtr& object : *page) {
                if (!object) continue;
                const std::string user = PageUserName(page->Name(), page->PageNum());
                for (const std::string& ref : ObjectReferences(*object)) {
                    // "Old[3]" and "Old.value" are uses of "Old"; a name that holds
                    // such a sign itself is found by the whole text.
                    AddOnce(pagesOf[std::string(ReferenceNamePart(ref))], user);
                    if (ReferenceNamePart(ref).size() != ref.size()) AddOnce(pagesOf[ref], user);
                }
            }
        }
    std::vector<std::string> lines;
    std::set<std::string> named;
    for (const tVariable& v : gVar) {
        // The insert into named comes last, so a name is marked only when it is neither empty nor
        // kept; a second variable of the same name then gives no second line.
        if (v.Name.empty() || kept.count(v.Name) || !named.insert(v.Name).second) continue;
        const auto it = pagesOf.find(v.Name);
        if (it != pagesOf.end()) lines.push_back("The Variable " + v.Name + " is used by " + UserList(it->second));
    }
    return lines;
}

std::vector<std::string> BitmapsLeavingPages(const std::set<std::string>& kept) {
    std::vector<std::string> lines;
    if (!gBitmaps) return lines;
    std::set<std::string> named;
    for (const BitmapPtr& entry : *gBitmaps) {
        if (!entry || kept.count(entry->Name()) || !named.insert(entry->Name()).second) continue;
        // 0 is passed for the further entries because kept lacks this name: every entry that bears
        // it goes, duplicates included, and none is left for the bitmaps to find.
        if (const std::vector<std::string> users = LibraryBitmapUsers(entry->Name(), 0); !users.empty())
            lines.push_back("The Bitmap " + entry->Name() + " is used by " + UserList(users));
    }
    return lines;
}

// An empty list gives "", which would leave a gap in the sentence; the callers here ask for the
// text only when there is at least one user.
std::string UserList(const std::vector<std::string>& users) {
    std::string list;
    for (const std::string& u : users) list += (list.empty() ? "" : ", ") + u;
    return list;
}
