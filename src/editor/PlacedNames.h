#pragma once
// Paste and the imports of pages place the objects they bring as they stand,
// also those that name a variable, an element or a library bitmap that the
// project does not hold; the user is told once which names, on which page and
// by which object (the names and lines of UndoNames).
#include <string>
#include <vector>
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

    // The objects on the project's pages now that were not there before.
    std::vector<PageObjectPtr> Added() const;

private:
    std::unordered_set<PageObjectPtr> before_;
};

// The bitmap window's Ok placed the bitmap, or gave a placed one another
// variable: when that variable is one the project does not hold, one message
// under the title names it with the bitmap's page and place, as Paste does (the
// bitmap stays as typed). Says nothing otherwise. True when it told.
bool TellBitmapVariableNotHeld(const PageObjectPtr& bitmap, const std::string& title);
