/*
 * Reads the current page's objects and the last-selection globals to tell what is marked and
 * whether that selection still fits the page.
 */
#include "editor/SelectionState.h"

#include <algorithm>

#include "editor/EditorState.h"
#include "model/cLines.h"

std::vector<PageObjectPtr> MarkedObjects() {
    std::vector<PageObjectPtr> marked;
    if (!gPage) return marked;
    for (const PageObjectPtr& object : *gPage)
        if (object->IsMarked()) marked.push_back(object);
    return marked;
}

bool SelectionOnPage() {
    if (!gMarked || !gAktObj || !gPage) return false;
    return std::any_of(gPage->begin(), gPage->end(), [](const PageObjectPtr& o) { return o == gAktObj; });
}

void DropStaleSelection() {
    // Just the flag falls; gAktObj and gMarkCount keep their values.
    if (gMarked && !SelectionOnPage()) gMarked = false;
}
