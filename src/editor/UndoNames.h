#pragma once
// What the objects of a page name among the definitions and the bitmap library:
// the variables their fields name and the library bitmaps they show. Going back
// to an earlier state of a page must not put onto it an object that names what
// has gone since; these are the names the undo ring keeps and checks for that.
#include <compare>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/cPageObject.h"

class cLines;

// A variable (by the name part of a reference: "Old" for "Old[3]" and "Old.value"),
// an element of a variable (by the whole reference: "Arr[3]") or a library bitmap.
struct DefinitionName {
    enum Kind : uint8_t { Variable, Element, Bitmap };
    Kind kind = Variable;
    std::string name;
    auto operator<=>(const DefinitionName&) const = default;
};
using DefinitionNames = std::set<DefinitionName>;

// A name the objects hold that exists no longer, with the first object that
// holds it ("the Variable of a text field at 8,16") and how many more do.
struct GoneName {
    DefinitionName name;
    std::string firstUser;
    int moreUsers = 0;
};

// The names the objects hold that exist no longer: no variable bears them (a
// reference whose whole text is a variable's name counts as naming it), the
// variable has no element of the reference's index (an array lowered since), the
// bitmap library has no entry of them. In the order the objects first name them.
std::vector<GoneName> GoneNames(const std::vector<PageObjectPtr>& objects);

// The names the page's objects hold that exist no longer, as a set.
DefinitionNames GoneNamesOnPage(const cLines& page);

// The names the pages' objects hold, whether they exist or not (each element
// reference also as an element).
DefinitionNames NamesHeld(const std::vector<const cLines*>& pages);

// One line for a gone name: "the Variable Tmp, named by the Variable of a text
// field at 8,16" (with " and 2 more objects" when more hold it).
std::string GoneNameLine(const GoneName& gone);

// The gone names one a line, as GoneNameLine writes them, each line after a LF.
std::string GoneNameLines(const std::vector<GoneName>& gone);

// How a message names a page: page "Main" (1).
std::string PageInMessage(const std::string& name, int pageNum);
