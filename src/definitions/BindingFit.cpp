/*
 * Looks for an exact match in the slots of the network variable table; an empty name, which marks
 * a free slot, never matches.
 */
#include "definitions/BindingFit.h"

#include <algorithm>
#include <vector>

#include "data/Lookups.h"
#include "data/Tables.h"


bool NetworkVariableNamed(const std::string& name) {
    return !name.empty() &&
           std::any_of(gNV.begin(), gNV.begin() + MaxNVs, [&](const tNV& n) { return n.Name == name; });
}
