#pragma once
// A name a page of the definition window is about to store, judged as the build
// judges the names the generated files declare (FindNameFaults): with the name in
// place, a fault of that name refuses it.
#include <cstdint>
#include <string>

#include "store/DeclaredNames.h"

// The refusal of storing `name` for the variable, enumeration or network variable
// in `slot` ("" when the generated files take it): not an identifier or a reserved
// word, the name of a type of either SNVT list, a word the files write for a
// network variable, or a name another variable, network variable or enumeration
// declares in a file where it would be declared too. A variable whose address is
// not placed yet (that happens when the project is saved) is judged as declared
// in every file; a network variable of no direction as one of `direction`
// ("input" when that names none either). The name the slot stores,
// unless isNew (a record made by New and not yet stored), and a variable's element
// alias ("Arr<2>", which declares nothing and is judged by its own rule) pass.
// Faults of other definitions, and of the stored name, are no concern of it.
std::string DefinitionNameRefusal(NameSource::Kind kind, int16_t slot, const std::string& name, bool isNew,
                                  const std::string& direction = "");
