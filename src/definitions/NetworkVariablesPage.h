#pragma once
// The network-variables page of the definition window without its widgets.
#include <string>
#include <vector>

#include "store/Tables.h"

// The name after choosing a direction: "input" turns a leading "nvo" into "nvi" and
// puts "nvi" before a name without it; "output" the other way round; any other
// direction leaves the name.
std::string NameForDirection(const std::string& name, const std::string& direction);

// What the page holds when it is stored (init and poll already "0" when empty).
struct NVPageValues {
    std::string name, type, io, modifier, nvClass, bindInfo, sdString, init, poll, array, comment;
    int16_t typeID = 0;
};

// Writes the page into r in the stored order; a number that does not fit keeps
// the field's value and adds the failure's description to the returned list.
std::vector<std::string> StoreNVPage(const NVPageValues& v, tNV& r);
