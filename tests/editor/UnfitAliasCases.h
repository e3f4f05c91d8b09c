#pragma once
// The example with element aliases that name no element of an array, read from
// its list: the table the tests of every road that reads or builds a project go
// through (Open, both imports, the exports, the download's generation and the
// batch build as a process).
#include <filesystem>
#include <string>
#include <vector>

#include "NameClashCases.h"
#include "support/TestEnvironment.h"

namespace unfitalias {

struct Case {
    std::string what;
    std::vector<std::string> records;   // put into the list after FlowHistory (from line 60 on)
    std::string line;                   // the line that names the alias, {dir} standing for the folder
};

inline const char* const kMending =
    "Rename or delete each of them on the Variables page: an element alias is named as its array, \"<\", the index "
    "of one of the array's elements and \">\".";

inline std::vector<Case> Cases() {
    using clash::Record;
    const std::string form = ": it is not of the form Name<index> (an index of decimal digits without sign, blank or "
                             "leading zero, and nothing after \">\")";
    const std::string temp = Record("Temp", 5, 8, 4);
    return {
        {"one past the array", {Record("FlowHistory<100>", 5, 2, 1)},
         "FlowHistory<100> (line 60 of {dir}boiler.lst): FlowHistory has 100 elements, so the index must be below 100"},
        {"far past the array", {Record("FlowHistory<250>", 5, 2, 1)},
         "FlowHistory<250> (line 60 of {dir}boiler.lst): FlowHistory has 100 elements, so the index must be below 100"},
        {"its base missing", {Record("Gone<2>", 5, 2, 1)},
         "Gone<2> (line 60 of {dir}boiler.lst): no variable is named Gone"},
        {"its base renamed", {Record("Levels", 0, 4, 4), Record("Level<2>", 0, 1, 1)},
         "Level<2> (line 61 of {dir}boiler.lst): no variable is named Level"},
        {"two indexes", {temp, Record("Temp<1><2>", 5, 2, 1)}, "Temp<1><2> (line 61 of {dir}boiler.lst)" + form},
        {"a leading zero", {temp, Record("Temp<01>", 5, 2, 1)}, "Temp<01> (line 61 of {dir}boiler.lst)" + form},
        {"a blank", {temp, Record("Temp< 1>", 5, 2, 1)}, "Temp< 1> (line 61 of {dir}boiler.lst)" + form},
        {"an array of several elements", {temp, Record("Temp<1>", 5, 8, 4)},
         "Temp<1> (line 61 of {dir}boiler.lst): it has several elements, and an element alias is one element"},
    };
}

// The example copied into a folder of its own, its list holding the case's
// records (none for nullptr).
inline std::string Project(const Case* c) {
    namespace fs = std::filesystem;
    const std::string from = std::string(MORVELAN_EXAMPLES) + "/boiler/";
    const std::string dir = TempDir() + "/";
    for (const char* name : {"SNVT.lst", "boiler.mvl", "boiler.lst", "boiler.bib"}) fs::copy_file(from + name, dir + name);
    if (c) {
        std::vector<std::string> lines = clash::Lines(ReadFileBytes(dir + "boiler.lst"));
        for (size_t i = 0; i < c->records.size(); ++i)
            lines.insert(lines.begin() + static_cast<long>(59 + i), c->records[i] + "\r\n");
        WriteFileBytes(dir + "boiler.lst", clash::Join(lines));
    }
    return dir;
}

// The case's line in the folder.
inline std::string Line(const Case& c, const std::string& dir) {
    std::string line = c.line;
    line.replace(line.find("{dir}"), 5, dir);
    return line;
}

}  // namespace unfitalias
