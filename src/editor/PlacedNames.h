#pragma once
// Paste and the imports of pages place the objects they bring as they stand,
// also those that name a variable, an element or a library bitmap that the
// project does not hold; the user is told once which names, on which page and
// by which object (the names and lines of UndoNames).
#include <string>
#include <unordered_set>

#include "model/cPageObject.h"

class PlacedObjects {
public:
    // Notes the objects on the project's pages now; they are kept alive until
    // the check, so that none placed after can be taken for one of them.
    PlacedObjects();

    // When objects placed since name what the project does not hold: one
    // message under the title, `placed` ("The pasted objects") opening its first
    // line, then each page with one line a missing name and the first object
    // naming it. Says nothing otherwise. True when it told.
    bool TellNamesNotHeld(const std::string& title, const std::string& placed) const;

private:
    std::unordered_set<PageObjectPtr> before_;
};
