/*
 * Finds the objects that joined the project's pages after a set was taken, and reports those
 * naming something the project lacks. A PlacedObjects is built before a paste or import and asked
 * afterwards; objects are told apart by pointer, so one changed in place still counts as old. The
 * bitmap check needs no such set: it is handed its one object and only looks for the page holding
 * it.
 */
#include "editor/PlacedNames.h"

#include <algorithm>
#include <vector>

#include "editor/UndoNames.h"
#include "model/Document.h"
#include "model/cLines.h"
#include "model/cPages.h"
#include "platform/Platform.h"

PlacedObjects::PlacedObjects() {
    // Without pages the set stays empty, so every object found later counts as added.
    if (!gPages) return;
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& object : *page) before_.insert(object);
}

bool PlacedObjects::TellNamesNotHeld(const std::string& title, const std::string& placed) const {
    if (!gPages) return false;
    std::vector<PagePtr> pages(gPages->begin(), gPages->end());
    // Sorts a copy, which leaves the project's own page order alone; pages with equal numbers keep
    // their order.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const PagePtr& a, const PagePtr& b) { return a->PageNum() < b->PageNum(); });
    std::string text;
    for (const PagePtr& page : pages) {
        std::vector<PageObjectPtr> added;
        for (const PageObjectPtr& object : *page)
            if (object && !before_.count(object)) added.push_back(object);
        const std::vector<GoneName> missing = GoneNames(added);
        // Pages with nothing missing add no text, so an empty text after the loop means there is
        // nothing to tell.
        if (missing.empty()) continue;
        text += "\n\n" + PageInMessage(page->Name(), page->PageNum()) + ":" + GoneNameLines(missing);
    }
    if (text.empty()) return false;
    MsgBox(placed + " name what the project does not hold:" + text +
               "\n\nThey were placed as they are: define what is missing, or change them.",
           MsgButtons::OK, MsgIcon::Exclamation, title);
    return true;
}

std::vector<PageObjectPtr> PlacedObjects::Added() const {
    std::vector<PageObjectPtr> added;
    if (!gPages) return added;
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& object : *page)
            if (object && !before_.count(object)) added.push_back(object);
    return added;
}

bool TellBitmapVariableNotHeld(const PageObjectPtr& bitmap, const std::string& title) {
    if (!gPages || !bitmap) return false;
    for (const PagePtr& page : *gPages) {
        if (std::find(page->begin(), page->end(), bitmap) == page->end()) continue;
        std::vector<GoneName> missing = GoneNames({bitmap});
        // Only its variable is the Ok's to tell: the library bitmap was chosen from the library.
        std::erase_if(missing, [](const GoneName& g) { return g.name.kind == DefinitionName::Bitmap; });
        // A bitmap that lacks only its library entry ends here without a message.
        if (missing.empty()) return false;
        MsgBox("The bitmap names what the project does not hold:\n\n" + PageInMessage(page->Name(), page->PageNum()) +
                   ":" + GoneNameLines(missing) + "\n\nIt was placed as it is: define what is missing, or change it.",
               MsgButtons::OK, MsgIcon::Exclamation, title);
        return true;
    }
    return false;
}
