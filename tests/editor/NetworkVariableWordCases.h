#pragma once
// The example project ("boiler") and the fixture project ("plant", with the input
// network variables of clash::AddInputs) changed so that a definition bears a word
// the generated files write for a network variable: the SNVT type of a declaration
// or a member a source or destination names after a network variable's name. And
// the example's variable "TooCold" given a destination the older file cannot
// assign to. Each refused case says `said` ({dir} = the project's folder); a case
// with nothing to say builds.
#include <functional>
#include <string>
#include <vector>

#include "NameClashCases.h"
#include "support/TestEnvironment.h"

namespace nvword {

struct Case {
    std::string what;
    std::string project;   // "boiler" (the example) or "plant" (the fixture)
    std::function<void(const std::string& dir)> make;
    std::string said;      // "" for a case that builds
};

// The text of the project's list with `from` replaced by `to` (once; it must be there).
inline bool ReplaceInList(const std::string& dir, const std::string& project, const std::string& from,
                          const std::string& to) {
    std::string list = ReadFileBytes(dir + project + ".lst");
    const size_t at = list.find(from);
    if (at == std::string::npos) return false;
    list.replace(at, from.size(), to);
    WriteFileBytes(dir + project + ".lst", list);
    return true;
}

// The list with `line` put in as line `at` (from 1).
inline void InsertInList(const std::string& dir, const std::string& project, size_t at, const std::string& line) {
    std::vector<std::string> lines = clash::Lines(ReadFileBytes(dir + project + ".lst"));
    lines.insert(lines.begin() + static_cast<long>(at - 1), line + "\r\n");
    WriteFileBytes(dir + project + ".lst", clash::Join(lines));
}

inline std::string NetworkVariable(const std::string& name, const std::string& type, const char* io) {
    return "\"" + name + "\",105,\"" + type + "\",\"" + io + "\",\"\",\"\",\"\",\"\",1,\"\",0,0,\"\"";
}

// The example's lines: its last variable record is line 72, its first enumeration
// line 74, its network-variable block ends on line 117.
constexpr size_t kExampleVariable = 73, kExampleEnumeration = 74, kExampleNetworkVariable = 117;
// The fixture's, after AddInputs: a variable goes in as line 59, a network variable as line 66.
constexpr size_t kPlantVariable = 59, kPlantNetworkVariable = 66;

inline const std::string kHeatRequest = "\"HeatRequest\",0,1,1,0,1,12296,\"\",0,1,\"nviHeatRequest.state\"";
inline const std::string kTooCold = "\"TooCold\",0,1,1,0,1,12297,\"\",0,1,\"\",,\"\"";

// The word's use as the refusal names it.
inline std::string TypeOf(const std::string& nv) { return "the type of the network variable \"" + nv + "\""; }
inline std::string InSource(const std::string& source, const std::string& variable) {
    return "a member in the source \"" + source + "\" of the variable \"" + variable + "\"";
}

inline std::vector<Case> WordCases() {
    const std::string unfit = " is a word the generated files write for the network variables: ";
    std::vector<Case> cases;
    // The example's SNVT types and the member its source names: as a variable, an
    // enumeration and a network variable.
    const std::vector<std::pair<std::string, std::string>> words = {
        {"SNVT_temp_p", TypeOf("nviOutsideTemp")},
        {"SNVT_switch", TypeOf("nviHeatRequest")},
        {"state", InSource("nviHeatRequest.state", "HeatRequest")}};
    for (const auto& [word, use] : words) {
        const std::string w = word, u = use;
        cases.push_back({"a variable named " + w, "boiler",
                         [=](const std::string& dir) { InsertInList(dir, "boiler", kExampleVariable, clash::Variable(w, 0)); },
                         "boiler.nc.old: \"" + w + "\" of the variable \"" + w + "\" (line 73 of {dir}boiler.lst)" + unfit + u});
        cases.push_back({"an enumeration named " + w, "boiler",
                         [=](const std::string& dir) {
                             InsertInList(dir, "boiler", kExampleEnumeration, "\"" + w + "\",46,4,1,0,\"On\",\"\"");
                         },
                         "boiler.nc.old: \"" + w + "\" of the enumeration \"" + w + "\" (line 74 of {dir}boiler.lst)" +
                             unfit + u});
        // A network variable may bear a member's name: no define is made of it.
        cases.push_back({"an output network variable named " + w, "boiler",
                         [=](const std::string& dir) {
                             InsertInList(dir, "boiler", kExampleNetworkVariable, NetworkVariable(w, "SNVT_temp_p", "output"));
                         },
                         w == "state" ? ""
                                      : "boiler.nc and boiler.nc.old: \"" + w + "\" of the network variable \"" + w +
                                            "\" (line 117 of {dir}boiler.lst)" + unfit + u});
    }
    cases.push_back({"a variable named value while no source names that member", "boiler",
                     [](const std::string& dir) { InsertInList(dir, "boiler", kExampleVariable, clash::Variable("value", 0)); },
                     ""});
    cases.push_back({"a variable named value while a source names nviHeatRequest.value", "boiler",
                     [](const std::string& dir) {
                         ReplaceInList(dir, "boiler", kHeatRequest, "\"HeatRequest\",0,1,1,0,1,12296,\"\",0,1,\"nviHeatRequest.value\"");
                         InsertInList(dir, "boiler", kExampleVariable, clash::Variable("value", 0));
                     },
                     "boiler.nc.old: \"value\" of the variable \"value\" (line 73 of {dir}boiler.lst)" + unfit +
                         InSource("nviHeatRequest.value", "HeatRequest")});
    cases.push_back({"a variable named value while a destination names nviHeatRequest.value", "boiler",
                     [](const std::string& dir) {
                         ReplaceInList(dir, "boiler", kTooCold, "\"TooCold\",0,1,1,0,1,12297,\"\",0,1,\"\",,\"nviHeatRequest.value\"");
                         InsertInList(dir, "boiler", kExampleVariable, clash::Variable("value", 0));
                     },
                     "boiler.nc.old: \"value\" of the variable \"value\" (line 73 of {dir}boiler.lst)" + unfit +
                         "a member in the destination \"nviHeatRequest.value\" of the variable \"TooCold\""});
    // The fixture's text and time inputs.
    cases.push_back({"a variable named SNVT_str_asc", "plant",
                     [](const std::string& dir) {
                         clash::AddInputs(dir);
                         InsertInList(dir, "plant", kPlantVariable, clash::Variable("SNVT_str_asc", 0));
                     },
                     "plant.nc.old: \"SNVT_str_asc\" of the variable \"SNVT_str_asc\" (line 59 of {dir}plant.lst)" + unfit +
                         TypeOf("nviText")});
    cases.push_back({"a network variable named SNVT_time_stamp", "plant",
                     [](const std::string& dir) {
                         clash::AddInputs(dir);
                         InsertInList(dir, "plant", kPlantNetworkVariable, NetworkVariable("SNVT_time_stamp", "SNVT_temp_p", "input"));
                     },
                     "plant.nc and plant.nc.old: \"SNVT_time_stamp\" of the network variable \"SNVT_time_stamp\" (line 66 of "
                     "{dir}plant.lst)" + unfit + TypeOf("nviTime")});
    // The types of the program's own SNVT list ("SNVT.LST" in its folder) that the
    // example's list lacks, and a type of the project's own list that no network
    // variable uses: the device's compiler knows them all.
    const std::string standard = " is a standard network variable type, which the device's compiler knows: ";
    const std::string programs = standard + "a type of the program's SNVT list ";
    cases.push_back({"a variable named SNVT_lev_percent", "boiler",
                     [](const std::string& dir) {
                         InsertInList(dir, "boiler", kExampleVariable, clash::Variable("SNVT_lev_percent", 0));
                     },
                     "boiler.nc.old: \"SNVT_lev_percent\" of the variable \"SNVT_lev_percent\" (line 73 of "
                     "{dir}boiler.lst)" + programs});
    cases.push_back({"an enumeration named SNVT_amp", "boiler",
                     [](const std::string& dir) {
                         InsertInList(dir, "boiler", kExampleEnumeration, "\"SNVT_amp\",46,4,1,0,\"On\",\"\"");
                     },
                     "boiler.nc.old: \"SNVT_amp\" of the enumeration \"SNVT_amp\" (line 74 of {dir}boiler.lst)" +
                         programs});
    cases.push_back({"an output network variable named SNVT_flow", "boiler",
                     [](const std::string& dir) {
                         InsertInList(dir, "boiler", kExampleNetworkVariable,
                                      NetworkVariable("SNVT_flow", "SNVT_temp_p", "output"));
                     },
                     "boiler.nc and boiler.nc.old: \"SNVT_flow\" of the network variable \"SNVT_flow\" (line 117 of "
                     "{dir}boiler.lst)" + programs});
    cases.push_back({"a variable named as a type of the project's list that no network variable uses", "plant",
                     [](const std::string& dir) {
                         clash::AddInputs(dir);
                         std::string snvt = ReadFileBytes(dir + "SNVT.lst");
                         const size_t first = snvt.find("Type ID: 105");
                         std::string own = snvt.substr(first, snvt.find("Type ID:", first + 1) - first);
                         own.replace(own.find("Type ID: 105"), 12, "Type ID: 240");
                         own.replace(own.find("SNVT_temp_p"), 11, "SNVT_plant_own");
                         WriteFileBytes(dir + "SNVT.lst", snvt + "\r\n" + own);
                         InsertInList(dir, "plant", kPlantVariable, clash::Variable("SNVT_plant_own", 0));
                     },
                     "plant.nc.old: \"SNVT_plant_own\" of the variable \"SNVT_plant_own\" (line 59 of {dir}plant.lst)" +
                         standard + "a type of the SNVT list {dir}SNVT.lst"});
    return cases;
}

// Variables of the example that are no destination of its "TooCold": the
// display's variables and the two variables in the slots after the predefined ones.
inline const std::vector<std::string> kOfferedInTheExample = {"LedRed", "LedYellow", "LedGreen", "Backlight",
                                                              "Beep",   "OutsideTemp", "FlowTemp"};

// The example's "TooCold" with each destination the older file cannot assign to:
// the variables `offered` (the display's), a name nothing bears and a text with a blank.
inline std::vector<Case> DestinationCases(const std::vector<std::string>& offered) {
    const auto refused = [](const std::string& destination, const std::string& why) {
        return "boiler.nc.old: \"" + destination + "\" of the variable \"TooCold\" (line 55 of {dir}boiler.lst) is a "
               "destination the older file cannot assign to: it " + why;
    };
    const auto to = [](const std::string& destination) {
        return [=](const std::string& dir) {
            ReplaceInList(dir, "boiler", kTooCold, "\"TooCold\",0,1,1,0,1,12297,\"\",0,1,\"\",,\"" + destination + "\"");
        };
    };
    std::vector<Case> cases;
    for (const std::string& name : offered)
        cases.push_back({"the destination " + name, "boiler", to(name),
                         refused(name, "names the variable \"" + name + "\", not a network variable")});
    cases.push_back({"a destination nothing bears", "boiler", to("Nope"), refused("Nope", "names no network variable")});
    cases.push_back({"a destination with a blank", "boiler", to("No pe"),
                     refused("No pe", "is not the name of a network variable (a letter or \"_\" first, then letters, "
                                      "digits and \"_\")")});
    cases.push_back({"a destination that is a variable's element", "boiler", to("FlowHistory[2]"),
                     refused("FlowHistory[2]", "names the variable \"FlowHistory\", not a network variable")});
    return cases;
}

}  // namespace nvword
