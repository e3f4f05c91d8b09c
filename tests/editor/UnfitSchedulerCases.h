#pragma once
// Scheduler1 standing in the plant project, and each way one of its variables can
// be missing or of another shape: the table the tests of a project that cannot be
// built for its scheduler go through (Open, Import, the exports, the download and
// the batch build as a process).
#include <functional>
#include <string>
#include <vector>

#include "data/Lookups.h"
#include "data/SchedulerNames.h"
#include "data/Tables.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/VariableRecords.h"
#include "editor/ProjectCommands.h"
#include "store/TypeTables.h"
#include "PlantProjectSupport.h"

namespace unfit {

struct Case {
    std::string what;
    std::string line;              // the line that names it in every message
    std::function<void()> spoil;   // applied to the tables of a whole scheduler
};

// Scheduler1 as New and Update make it, its first target Temp (signed long).
inline void AddScheduler() {
    FillTypeTables(false);
    gScheduler[0].Name = "Scheduler1";
    gSchedulerCount = 1;
    CreateSchedulerVars(1);
    SchedulerUpdate(0, {"Temp", "", "", ""});
}

inline tVariable& Var(const std::string& name) { return gVar[static_cast<size_t>(FindVarIndex(name))]; }

inline void Reshape(const std::string& name, int16_t typ, int16_t elements) {
    tVariable& v = Var(name);
    v.Typ = typ;
    v.Array = elements;
    v.Bytes = static_cast<int16_t>(GetTypeSize(typ, v.Laenge) * elements);
}

// Every variable missing, of another element count, and (where its type is
// fixed) of another type.
inline std::vector<Case> Cases() {
    struct Need {
        std::string name, shape;
        int16_t elements;
        int16_t otherTyp;   // -1: any type does
        std::string other;
    };
    const std::string s24 = ", 24 elements";
    std::vector<Need> needs = {{"__Switchpoint1", "__Switchpoint, 1 element", 1, 0, "unsigned short, 1 element"},
                               {"__Time1", "Time Short" + s24, 24, 32, "Time" + s24},
                               {"__Date1", "Day/Month" + s24, 24, 35, "Date short" + s24},
                               {"__Weekday1", "__Weekday" + s24, 24, 0, "unsigned short" + s24}};
    for (const char* k : {"1", "2", "3", "4"})
        needs.push_back({std::string("__Activate1_") + k, "__Activate" + s24, 24, 8, "Float" + s24});
    needs.push_back({"__VarScheduler1_1", "signed long" + s24, 24, 0, "unsigned short" + s24});
    for (const char* k : {"2", "3", "4"}) needs.push_back({std::string("__VarScheduler1_") + k, "any type" + s24, 24, -1, ""});
    needs.push_back({"__SchedulerHolidays", "Day/Month, 16 elements", 16, 37, ""});
    std::vector<Case> cases;
    for (const Need& n : needs) {
        const std::string head = "Scheduler1: " + n.name + " is ";
        const std::string needs = " (needs " + n.shape + ")";
        cases.push_back({n.name + " missing", head + "missing" + needs, [name = n.name] { Var(name).Name.clear(); }});
        const int16_t elements = n.elements == 1 ? int16_t{2} : int16_t{1};
        cases.push_back({n.name + " of " + std::to_string(elements), "", [name = n.name, elements] {
                             Reshape(name, Var(name).Typ, elements);
                         }});
        // The variable keeps its type: the line tells it with the element count.
        std::string typeOfIt = n.shape.substr(0, n.shape.find(','));
        if (typeOfIt == "any type") typeOfIt = "unsigned short";
        cases.back().line = head + typeOfIt + ", " + std::to_string(elements) + (elements == 1 ? " element" : " elements") + needs;
        if (n.otherTyp >= 0 && !n.other.empty())
            cases.push_back({n.name + " of type " + std::to_string(n.otherTyp), head + n.other + needs,
                             [name = n.name, typ = n.otherTyp, elements = n.elements] { Reshape(name, typ, elements); }});
    }
    // The holidays of the right length and another type.
    cases.push_back({"__SchedulerHolidays of type 35",
                     "Scheduler1: __SchedulerHolidays is Date short, 16 elements (needs Day/Month, 16 elements)",
                     [] { Reshape("__SchedulerHolidays", 35, 16); }});
    // A value variable at the length of its element-alias Text target's own record
    // while the alias's base holds shorter elements, as a list saved before the
    // value followed the base holds it: the alias's element is the base's.
    cases.push_back({"__VarScheduler1_2 of another length than the base of its element-alias Text target",
                     "Scheduler1: __VarScheduler1_2 is Text (16 characters), 24 elements (needs Text (8 "
                     "characters), 24 elements)",
                     [] {
                         const int16_t names = NewVariable("Names", "Text", "", "", 4, 0, 0, 1.0f, "", 0);
                         gVar[static_cast<size_t>(names)].Laenge = 8;
                         gVar[static_cast<size_t>(names)].Bytes = 32;
                         const int16_t alias = NewVariable("Names<2>", "Text", "", "", 1, 0, 0, 1.0f, "", 0);
                         gVar[static_cast<size_t>(alias)].Laenge = 16;
                         gVar[static_cast<size_t>(alias)].Bytes = 16;
                         gScheduler[0].Variable[1] = "Names<2>";
                         Var("__VarScheduler1_2").Laenge = 16;
                         Reshape("__VarScheduler1_2", 16, 24);
                     }});
    // A value variable of its Text target's type and another length, as a list
    // saved before the length followed the target holds it.
    cases.push_back({"__VarScheduler1_2 of another length than its Text target",
                     "Scheduler1: __VarScheduler1_2 is Text (8 characters), 24 elements (needs Text (20 "
                     "characters), 24 elements)",
                     [] {
                         const int16_t label = NewVariable("Label20", "Text", "", "", 1, 0, 0, 1.0f, "", 0);
                         gVar[static_cast<size_t>(label)].Laenge = 20;
                         gVar[static_cast<size_t>(label)].Bytes = 20;
                         gScheduler[0].Variable[1] = "Label20";
                         tVariable& value = Var("__VarScheduler1_2");
                         value.Laenge = 8;
                         Reshape("__VarScheduler1_2", 16, 24);
                     }});
    return cases;
}

// A copy of the plant project in a folder of its own whose saved files hold
// Scheduler1 spoilt by c (none: whole); the project stays open. Save is not
// refused for it.
inline std::string SavedProject(const Case* c) {
    const std::string dir = plant::CopyProject();
    plant::ReadProject(dir);
    AddScheduler();
    if (c) c->spoil();
    ProjectSave();
    return dir;
}

}  // namespace unfit
