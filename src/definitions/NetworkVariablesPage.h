#pragma once
// The network-variables page of the definition window without its widgets.
#include <string>
#include <vector>

#include "definitions/FieldChecks.h"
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

// The check of the page's numbers before anything is stored: the element count
// 1 to 62, the polling cycle 0 to 65000 (empty counts as 0).
std::optional<PageFieldProblem> CheckNVPage(const NVPageValues& v);

// Writes the page into r in the stored order; a number that does not fit keeps
// the field's value and adds the failure's description to the returned list.
std::vector<std::string> StoreNVPage(const NVPageValues& v, tNV& r);
