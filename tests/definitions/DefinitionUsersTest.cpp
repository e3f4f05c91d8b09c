// The query of who uses a name: whole names and element or member references
// count, a name that merely begins with it does not, each user is named once in
// the fixed order, and what is deleted together is no user of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "data/Lookups.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/VariableRecords.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/cText.h"
#include "definitions/DefinitionsTestSupport.h"

namespace {

void Var(const std::string& name, const std::string& source = "", const std::string& backup = "") {
    NewVariable(name, "unsigned short", source, backup, 1, 0, 0, 1.0f, "", 0);
}

TEST(DefinitionUsers, ReferencesBelongByTheirWholeNamePart) {
    struct Case {
        const char* field;
        const char* name;
        bool belongs;
    };
    const Case cases[] = {
        {"A", "A", true},          {"A[3]", "A", true},     {"A.value", "A", true}, {"A[2].x", "A", true},
        {"A12", "A1", false},      {"nviA2", "nviA", false}, {"", "", false},       {"B", "A", false},
        {"a", "A", false},         {"A", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReferenceBelongsTo(c.field, c.name), c.belongs) << c.field << " " << c.name;
}

TEST(DefinitionUsers, EveryKindOfUserOnceInItsOrder) {
    StartDefinitions({"Main", "Show"});
    for (const char* n : {"A", "A1", "B"}) Var(n);
    Var("W", "A[1]");            // a variable whose source is an element of A
    Var("X", "", "A.value");     // and one whose destination is a member of A
    Var("Y", "A1");              // names A1 only
    gLogic[3].Name = "Op3";
    gLogic[3].InVars[0] = "A";
    gLogic[3].InVars[1] = "A";
    gLogic[1].Name = "Op1";
    gLogic[1].Result = "A";
    gLogic[2].Name = "";         // a free slot keeps its fields, naming nothing
    gLogic[2].Result = "A";
    gScheduler[0].Name = "Scheduler1";
    gScheduler[0].Variable[3] = "A";
    for (int page : {2, 1}) {
        auto t = std::make_shared<cText>();
        t->Tag(ObjectKind::Text);
        t->Variable("A");
        gPages->Item(static_cast<long>(page))->Add(t);
    }
    auto g = std::make_shared<cGraph>();
    g->Tag(ObjectKind::Bargraph);
    g->Minimum("A");
    gPages->Item(2L)->Add(g);
    auto link = std::make_shared<cText>();   // a link to a page named A is no use of the variable
    link->Tag(ObjectKind::Text);
    link->Adresse("A");
    gPages->Item(1L)->Add(link);

    EXPECT_EQ(VariableUsers("A"), (std::vector<std::string>{"Op1", "Op3", "Scheduler1", "W", "X", "page Main (1)",
                                                            "page Show (2)"}));
    EXPECT_EQ(VariableUsers("A1"), std::vector<std::string>{"Y"});
    EXPECT_EQ(VariableUsers("A", {"W", "X"}).size(), 5u);
    EXPECT_EQ(VariableInUseMessage("B"), "");
    EXPECT_EQ(VariableInUseMessage("A1"), "The Variable A1 is used by Y and cannot be deleted !");
}

TEST(DefinitionUsers, AssignedVariablesAndWhatUsesThemOutsideTheirGroup) {
    StartDefinitions();
    Var("In", "nviT");
    Var("Out", "", "nviT[2]");
    Var("Chain", "In");          // assigned to nothing, names In
    Var("Other", "nviT2");       // another network variable
    EXPECT_EQ(AssignedVariables("nviT"), (std::vector<std::string>{"In", "Out"}));
    EXPECT_EQ(VariablesInUseLines({"In", "Out"}), "The Variable In is used by Chain");
    Var("Out2", "", "In");       // a second user inside the group does not count
    EXPECT_EQ(VariablesInUseLines({"In", "Out2"}), "The Variable In is used by Chain");
    gVar[FindVarIndex("Chain")].Name.clear();
    EXPECT_EQ(VariablesInUseLines({"In", "Out2"}), "");
}

TEST(DefinitionUsers, EnumerationTypesAndSchedulerVariables) {
    StartDefinitions();
    const int16_t slot = NewEnum("Fan");
    NewVariable("S1", "Fan", "", "", 1, 0, 0, 1.0f, "", 0);
    NewVariable("S2", "Fan", "", "", 1, 0, 0, 1.0f, "", 0);
    EXPECT_EQ(EnumerationUsers(gEnum[slot].ID), (std::vector<std::string>{"S1", "S2"}));
    gScheduler[1].Name = "Scheduler2";
    CreateSchedulerVars(2);
    gVar[FindVarIndex("__Date2")].Comment = "made by hand";   // not the scheduler's: its Delete leaves it
    const std::vector<std::string> own = SchedulerOwnVariables(1);
    EXPECT_EQ(own.size(), 11u);
    EXPECT_EQ(std::count(own.begin(), own.end(), "__Date2"), 0);
    EXPECT_EQ(SchedulerOwnVariables(0), std::vector<std::string>{});
}

// A scheduler uses its own variables while it stands, whoever made them; its
// number is read whole ("__Time1" is not scheduler 10's), and the scheduler
// deleted with them is no user of them.
TEST(DefinitionUsers, AStandingSchedulerUsesItsOwnVariables) {
    StartDefinitions();
    gScheduler[9].Name = "Scheduler10";
    CreateSchedulerVars(10);
    CreateSchedulerVars(1);   // left behind: Scheduler1 does not stand
    gVar[FindVarIndex("__Date10")].Comment = "made by hand";
    for (const std::string& v : SchedulerVarNames(10)) {
        EXPECT_EQ(VariableUsers(v), std::vector<std::string>{"Scheduler10"}) << v;
        EXPECT_EQ(VariableRenameRefusal(v), "The Variable " + v + " is used by Scheduler10 and cannot be renamed !");
    }
    for (const std::string& v : SchedulerVarNames(1)) {
        EXPECT_EQ(VariableUsers(v), std::vector<std::string>{}) << v;
        EXPECT_EQ(VariableRenameRefusal(v), "") << v;
    }
    // The holidays are every standing scheduler's.
    EXPECT_EQ(VariableUsers("__SchedulerHolidays"), std::vector<std::string>{"Scheduler10"});
    EXPECT_EQ(VariableRenameRefusal("__SchedulerHolidays"),
              "The Variable __SchedulerHolidays is used by Scheduler10 and cannot be renamed !");
    gScheduler[9].Name.clear();
    EXPECT_EQ(VariableUsers("__SchedulerHolidays"), std::vector<std::string>{});
    gScheduler[9].Name = "Scheduler10";
    EXPECT_EQ(VariableInUseMessage("__VarScheduler10_4"),
              "The Variable __VarScheduler10_4 is used by Scheduler10 and cannot be deleted !");
    EXPECT_EQ(VariablesInUseLines(SchedulerOwnVariables(9), "Scheduler10"), "");
    Var("Copy", "__Time10");   // another user keeps it
    EXPECT_EQ(VariablesInUseLines(SchedulerOwnVariables(9), "Scheduler10"), "The Variable __Time10 is used by Copy");
}

TEST(DefinitionUsers, ElementIndexIsTheWholeNumberRightAfterTheName) {
    struct Case {
        const char* field;
        int32_t index;
    };
    const Case cases[] = {{"A", -1},       {"A[0]", 0},  {"A[4]", 4},    {"A[12].x", 12},  {"A.x[3]", -1},
                          {"A[k]", -1},    {"A[]", -1},  {"A[3", -1},    {"A[ 3]", -1},    {"A[99999999999]", INT32_MAX},
                          {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(ElementIndexOf(c.field), c.index) << c.field;
}

// Everything that can hold an element of a variable, at the last index a count
// keeps and at the first it drops: only the second is named.
TEST(DefinitionUsers, ElementUsersHoldAnIndexAtOrAboveTheCount) {
    StartDefinitions({"Main", "Show"});
    Var("Arr");
    Var("Arr2");
    gVar[FindVarIndex("Arr")].Array = 5;
    Var("W", "Arr[2]");
    Var("X", "", "Arr[3].value");
    Var("Arr<4>");               // an older list's element alias
    Var("Y", "Arr2[4]");         // another variable's element
    gLogic[0].Name = "Op";
    gLogic[0].InVars[2] = "Arr[3]";
    gLogic[1].Name = "Res";
    gLogic[1].Result = "Arr[1]";
    gScheduler[0].Name = "Scheduler1";
    gScheduler[0].Variable[0] = "Arr[4]";
    auto g = std::make_shared<cGraph>();
    g->Tag(ObjectKind::Diagram);
    g->Zeit("Arr[3]");
    gPages->Item(2L)->Add(g);
    auto t = std::make_shared<cText>();
    t->Tag(ObjectKind::Text);
    t->Variable("Arr");          // the whole array: no element
    gPages->Item(1L)->Add(t);

    EXPECT_EQ(ElementUsers("Arr", 5), std::vector<std::string>{});
    EXPECT_EQ(ElementUsers("Arr", 4), (std::vector<std::string>{"Scheduler1", "Arr<4>"}));
    EXPECT_EQ(ElementUsers("Arr", 3), (std::vector<std::string>{"Op", "Scheduler1", "X", "Arr<4>", "page Show (2)"}));
    EXPECT_EQ(ElementUsers("Arr", 1).size(), 7u);
    // The alias is a user of its base for a deletion too.
    EXPECT_NE(VariableInUseMessage("Arr").find("Arr<4>"), std::string::npos);
}

TEST(DefinitionUsers, TheFirstObjectWhereConstantIsANumberNamingTheVariable) {
    StartDefinitions({"Main", "Show"});
    auto text = std::make_shared<cText>();
    text->Tag(ObjectKind::Text);
    text->Variable("Lim");       // the word is a name here
    gPages->Item(1L)->Add(text);
    EXPECT_EQ(ConstantFieldUser("Lim"), "");
    auto bar = std::make_shared<cGraph>();
    bar->Tag(ObjectKind::Bargraph);
    bar->Maximum("Constant");    // the number: names no variable
    bar->Minimum("Lim[1]");
    gPages->Item(2L)->Add(bar);
    auto range = std::make_shared<cText>();
    range->Tag(ObjectKind::Text);
    range->Zeitber("Lim");
    gPages->Item(2L)->Add(range);
    EXPECT_EQ(ConstantFieldUser("Lim"), "the Minimum of a bargraph on page Show (2)");
    EXPECT_EQ(ConstantFieldUser("Constant"), "");
    bar->Minimum("Other");
    EXPECT_EQ(ConstantFieldUser("Lim"), "the Zeitber of a text field on page Show (2)");
}

TEST(DefinitionUsers, ALibraryBitmapIsUsedUnlessAnotherEntryOfItsNameStandsIn) {
    StartDefinitions({"Main", "Show"});
    for (int page : {2, 2, 1}) {
        auto b = std::make_shared<cBitmap>();
        b->Name("Lamp");
        gPages->Item(static_cast<long>(page))->Add(b);
    }
    EXPECT_EQ(LibraryBitmapUsers("Lamp", 0), (std::vector<std::string>{"page Main (1)", "page Show (2)"}));
    EXPECT_EQ(LibraryBitmapUsers("Lamp", 1), std::vector<std::string>{});
    EXPECT_EQ(LibraryBitmapUsers("lamp", 0), std::vector<std::string>{});
}

}  // namespace
