/*
 * Collects the variable and bitmap names that page objects hold and finds those that no longer
 * resolve. ForEachHeld reads the references of one object; GoneNames tests them against gVar and
 * the bitmap library, and GoneNamesOnPage reduces that result to a set, while NamesHeld gathers
 * names without testing them. The remaining functions turn the results into message text.
 */
#include "editor/UndoNames.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <memory>

#include "data/Lookups.h"
#include "data/Tables.h"
#include "definitions/DefinitionUsers.h"
#include "model/BitmapLookup.h"
#include "model/VariableFields.h"
#include "model/cBitmap.h"
#include "model/cLines.h"

namespace {

// One name an object holds, with the field that holds it ("" for a bitmap's
// library entry) and the reference's whole text.
struct Held {
    DefinitionName name;
    const char* member = "";
    std::string whole;
};

// Hands fn one Held per variable reference, "Arr[3]" arriving as name "Arr" with whole "Arr[3]",
// and one for a bitmap with a non-empty name.
template <class Fn>
void ForEachHeld(const cPageObject& object, Fn&& fn) {
    for (const VariableField& field : VariableFieldsOf(object)) {
        std::string text = field.get(object);
        if (!field.Names(text)) continue;
        // The name part is copied out here because the next line moves text away.
        std::string part(ReferenceNamePart(text));
        fn(Held{{DefinitionName::Variable, std::move(part)}, field.member, std::move(text)});
    }
    if (const auto* bitmap = dynamic_cast<const cBitmap*>(&object))
        if (std::string name = bitmap->Name(); !name.empty()) fn(Held{{DefinitionName::Bitmap, name}, "", name});
}

const char* KindName(int16_t tag) {
    switch (tag) {
    case ObjectKind::Diagram: return "diagram";
    case ObjectKind::Bargraph: return "bargraph";
    case ObjectKind::Text: return "text field";
    case ObjectKind::Bitmap: return "bitmap";
    default: return "object";
    }
}

// An empty member marks the bitmap itself, giving "a bitmap at 8,16" instead of "the Variable of a
// text field at 8,16".
std::string UserOf(const cPageObject& object, const char* member) {
    const std::string where = " at " + std::to_string(object.X1()) + "," + std::to_string(object.Y1());
    if (*member == '\0') return std::string("a ") + KindName(object.Tag()) + where;
    return std::string("the ") + member + " of a " + KindName(object.Tag()) + where;
}

}  // namespace

std::vector<GoneName> GoneNames(const std::vector<PageObjectPtr>& objects) {
    // Gathered first, so that the table of variables is walked once.
    std::vector<std::pair<Held, const cPageObject*>> held;
    std::unordered_set<std::string> wanted;
    for (const PageObjectPtr& object : objects) {
        if (!object) continue;
        ForEachHeld(*object, [&](Held h) {
            if (h.name.kind == DefinitionName::Variable) {
                wanted.insert(h.name.name);
                // A variable may bear the whole text as its name, so both spellings are looked up.
                if (h.whole != h.name.name) wanted.insert(h.whole);
            }
            // The bare pointer stays valid because the caller's vector keeps the object alive
            // during the call.
            held.emplace_back(std::move(h), object.get());
        });
    }
    std::vector<GoneName> gone;
    if (held.empty()) return gone;
    std::unordered_map<std::string, int32_t> elements;   // each wanted name a variable bears, with its elements
    if (!wanted.empty())
        for (const tVariable& v : gVar)
            if (!v.Name.empty() && wanted.count(v.Name)) elements.emplace(v.Name, v.Array);
    std::map<DefinitionName, size_t> at;
    for (const auto& [h, object] : held) {
        DefinitionName missing = h.name;
        if (h.name.kind == DefinitionName::Bitmap) {
            if (LibraryEntryNamed(h.name.name)) continue;
        } else if (elements.count(h.whole)) {
            // The whole text is tried before the name part, so a variable named exactly like the
            // reference wins and no index is checked.
            continue;
        } else if (const auto v = elements.find(h.name.name); v != elements.end()) {
            const int32_t index = ElementIndexOf(h.whole);
            // A negative index means the reference names no element, so the variable's existence
            // is enough. With 3 elements, index 2 is still there and index 3 is gone.
            if (index < 0 || index < v->second) continue;
            missing = {DefinitionName::Element, h.whole};
        }
        // gone.size() is the position the next push fills, so a new name maps to its own entry; a
        // repeat finds the first entry and raises its count.
        const auto [it, added] = at.emplace(missing, gone.size());
        if (added) gone.push_back({missing, UserOf(*object, h.member), 0});
        else ++gone[it->second].moreUsers;
    }
    return gone;
}

DefinitionNames GoneNamesOnPage(const cLines& page) {
    const std::vector<PageObjectPtr> objects(page.begin(), page.end());
    DefinitionNames names;
    for (const GoneName& g : GoneNames(objects)) names.insert(g.name);
    return names;
}

DefinitionNames NamesHeld(const std::vector<const cLines*>& pages) {
    DefinitionNames names;
    for (const cLines* page : pages) {
        if (!page) continue;
        for (const PageObjectPtr& object : *page)
            if (object)
                ForEachHeld(*object, [&](Held h) {
                    // An element reference enters under both kinds, "Arr[3]" as an element and
                    // "Arr" as a variable, so a lookup of either kind finds it.
                    if (h.name.kind == DefinitionName::Variable && ElementIndexOf(h.whole) >= 0)
                        names.insert({DefinitionName::Element, h.whole});
                    names.insert(std::move(h.name));
                });
    }
    return names;
}

std::string GoneNameLine(const GoneName& gone) {
    std::string line;
    switch (gone.name.kind) {
    case DefinitionName::Variable: line = "the Variable " + gone.name.name; break;
    case DefinitionName::Element:
        line = "the element " + gone.name.name + ", past the end of " + std::string(ReferenceNamePart(gone.name.name));
        break;
    case DefinitionName::Bitmap: line = "the Bitmap " + gone.name.name; break;
    }
    line += ", named by " + gone.firstUser;
    if (gone.moreUsers == 1) line += " and 1 more object";
    else if (gone.moreUsers > 1) line += " and " + std::to_string(gone.moreUsers) + " more objects";
    return line;
}

std::string GoneNameLines(const std::vector<GoneName>& gone) {
    std::string lines;
    // The leading line feed lets the result follow a heading directly; an empty list adds nothing.
    for (const GoneName& g : gone) lines += "\n" + GoneNameLine(g);
    return lines;
}

std::string PageInMessage(const std::string& name, int pageNum) {
    return "page \"" + name + "\" (" + std::to_string(pageNum) + ")";
}
