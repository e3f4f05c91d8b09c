#include "definitions/DefinitionUsers.h"

#include <algorithm>
#include <memory>

#include "data/Tables.h"
#include "model/Document.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cPages.h"
#include "model/cText.h"

namespace {

size_t NamePartLength(const std::string& field) {
    const size_t end = field.find_first_of(".[");
    return end == std::string::npos ? field.size() : end;
}

void AddOnce(std::vector<std::string>& users, const std::string& user) {
    if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
}

// The variable references an object on a page holds.
std::vector<std::string> ObjectReferences(const cPageObject& object) {
    if (const auto* t = dynamic_cast<const cText*>(&object))
        // Adresse names the page a field links to, never a variable.
        return {t->Variable(), t->Zeitber()};
    if (const auto* g = dynamic_cast<const cGraph*>(&object))
        return {g->Variable(), g->Variable2(), g->Variable3(), g->Maximum(), g->Minimum(), g->Zeit(), g->Anzahl()};
    if (const auto* b = dynamic_cast<const cBitmap*>(&object)) return {b->Variable()};
    return {};
}

}  // namespace

bool ReferenceBelongsTo(const std::string& field, const std::string& name) {
    const size_t part = NamePartLength(field);
    return !name.empty() && part == name.size() && field.compare(0, part, name) == 0;
}

std::string PageUserName(const std::string& pageName, int16_t pageNum) {
    return "page " + pageName + " (" + std::to_string(pageNum) + ")";
}

std::vector<std::string> VariableUsers(const std::string& name, const std::set<std::string>& leaving) {
    std::vector<std::string> users;
    if (name.empty()) return users;
    auto names = [&](const std::string& field) { return ReferenceBelongsTo(field, name); };
    for (const tLogic& l : gLogic) {
        if (l.Name.empty()) continue;
        if (names(l.Result) || std::any_of(l.InVars.begin(), l.InVars.begin() + 8, names)) AddOnce(users, l.Name);
    }
    for (const tScheduler& s : gScheduler) {
        if (s.Name.empty()) continue;
        if (std::any_of(s.Variable.begin(), s.Variable.begin() + 4, names)) AddOnce(users, s.Name);
    }
    for (const tVariable& v : gVar) {
        if (v.Name.empty() || v.Name == name || leaving.count(v.Name)) continue;
        if (names(v.SNVTVariable) || names(v.Backup)) AddOnce(users, v.Name);
    }
    if (gPages)
        for (const PagePtr& page : *gPages) {
            if (!page) continue;
            for (const PageObjectPtr& object : *page) {
                if (!object) continue;
                const std::vector<std::string> refs = ObjectReferences(*object);
                if (std::any_of(refs.begin(), refs.end(), names))
                    AddOnce(users, PageUserName(page->Name(), page->PageNum()));
            }
        }
    return users;
}

std::string VariableInUseMessage(const std::string& name) {
    const std::vector<std::string> users = VariableUsers(name);
    if (users.empty()) return {};
    return "The Variable " + name + " is used by " + UserList(users) + " and cannot be deleted !";
}

std::vector<std::string> AssignedVariables(const std::string& nvName) {
    std::vector<std::string> assigned;
    if (nvName.empty()) return assigned;
    for (const tVariable& v : gVar)
        if (!v.Name.empty() && (ReferenceBelongsTo(v.SNVTVariable, nvName) || ReferenceBelongsTo(v.Backup, nvName)))
            AddOnce(assigned, v.Name);
    return assigned;
}

std::string VariablesInUseLines(const std::vector<std::string>& names) {
    const std::set<std::string> leaving(names.begin(), names.end());
    std::string lines;
    for (const std::string& name : names) {
        const std::vector<std::string> users = VariableUsers(name, leaving);
        if (users.empty()) continue;
        lines += (lines.empty() ? "" : "\r\n") + ("The Variable " + name + " is used by " + UserList(users));
    }
    return lines;
}

std::vector<std::string> EnumerationUsers(int16_t id) {
    std::vector<std::string> users;
    for (const tVariable& v : gVar)
        if (!v.Name.empty() && v.Typ == id) AddOnce(users, v.Name);
    return users;
}

std::vector<std::string> LibraryBitmapUsers(const std::string& entryName, int othersOfName) {
    std::vector<std::string> users;
    if (othersOfName > 0 || !gPages) return users;
    for (const PagePtr& page : *gPages) {
        if (!page) continue;
        for (const PageObjectPtr& object : *page) {
            const auto* b = dynamic_cast<const cBitmap*>(object.get());
            if (b && b->Name() == entryName) AddOnce(users, PageUserName(page->Name(), page->PageNum()));
        }
    }
    return users;
}

std::string UserList(const std::vector<std::string>& users) {
    std::string list;
    for (const std::string& u : users) list += (list.empty() ? "" : ", ") + u;
    return list;
}
