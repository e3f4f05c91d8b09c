// A source or destination is fit when the lists of the Variables page offer it
// for the type and element count the variable stores; the refusals of the pages
// keep the variables bound to a network variable or another variable fit.
#include <gtest/gtest.h>

#include "data/SourceRule.h"
#include "definitions/BoundVariables.h"
#include "definitions/DefinitionUsers.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/VariableRecords.h"

namespace {

// Sets just the four fields the fit rules are tested with; the record's other fields keep what
// they held.
void SetNV(int slot, const std::string& name, int16_t typeID, int16_t array, const std::string& io) {
    gNV[slot].Name = name;
    gNV[slot].TypeID = typeID;
    gNV[slot].Array = array;
    gNV[slot].IO = io;
}

// The fourth argument lands in SNVTVariable and the fifth in Backup. Backup has two uses: the
// destination of a variable with one element, and the backup array of one with several.
void SetVar(int slot, const std::string& name, int16_t typ, int16_t array, const std::string& source = "",
            const std::string& backup = "") {
    gVar[slot].Name = name;
    gVar[slot].Typ = typ;
    gVar[slot].Array = array;
    gVar[slot].SNVTVariable = source;
    gVar[slot].Backup = backup;
}

// Type 20: own row, value and state (numbers); type 39: one number row; type 84:
// a date type.
void Project() {
    // The definitions are started before the tables are filled. Tests add their own variables
    // after calling Project, in slots it leaves free.
    StartDefinitions();
    // Rows with the same type number belong to one type; the part after the point is a member that
    // a source or destination can name. Type 39 has no members, which a later test uses to make a
    // bound .state disappear.
    SetSnvtRows(0, {{20, "SNVT_sw", "unsigned short"},
                    {20, "SNVT_sw.value", "unsigned short"},
                    {20, "SNVT_sw.state", "signed short"},
                    {39, "SNVT_temp_p", "signed long"},
                    {84, "SNVT_time", "unsigned long"}});
    SetNV(0, "nviSw", 20, 1, "input");
    SetNV(1, "nvoSwArr", 20, 3, "output");
    SetNV(2, "nviArr", 20, 3, "input");
    SetNV(3, "nviTime", 84, 1, "input");
    SetVar(2, "LedRed", 0, 1);   // a display variable
    SetVar(10, "Level", 0, 1);
    SetVar(11, "Temp", 5, 4);
    SetVar(12, "Hist", 5, 4);
    SetVar(13, "Day", 33, 1);
}

// A list of sources and destinations is run through the two fit functions. An index must lie below
// the element count: Temp has 4 elements, so Temp[3] fits and Temp[4] does not. The form [k]
// stands for all elements and needs equal counts on both sides. A backup array is named whole,
// without an index, and must match in type and count.
TEST(BindingFit, JudgesByWhatTheListsOfferForTheStoredShape) {
    struct Case {
        bool source;
        int16_t typ;
        int32_t elements;
        std::string text;
        std::string reason;   // "" = fit; otherwise what a page of the same rule said
    };
    // There are two kinds of refusal: the name belongs to nothing, or it exists but is not offered
    // for this shape. The comparison below asks only whether a reason was given.
    const std::string unoffered = "it is not offered as the ";
    const std::string shape = " of a Variable of this type and element count";
    const Case cases[] = {
        {true, 0, 1, "", ""},
        {true, 0, 1, "nviSw.state", ""},
        {true, 0, 1, "nviArr[2].value", ""},
        {true, 0, 1, "Temp[3]", ""},
        {true, 0, 1, "Limit.state", "no Variable or SNVT-Variable is named Limit"},
        {true, 0, 1, "nviSw.mode", unoffered + "source" + shape},
        {true, 0, 1, "Temp[4]", unoffered + "source" + shape},
        {true, 0, 1, "Self", unoffered + "source" + shape},   // never its own source
        {true, 0, 1, "nvoSwArr[0]", unoffered + "source" + shape},   // an output is no source
        {true, 0, 3, "nviArr[k].state", ""},
        {true, 0, 2, "nviArr[k].state", unoffered + "source" + shape},   // the counts differ
        {true, 0, 3, "nviArr[1]", unoffered + "source" + shape},
        {true, 33, 1, "nviTime", ""},
        {true, 33, 1, "nviSw", unoffered + "source" + shape},   // a date takes date types only
        {true, 16, 1, "Level", unoffered + "source" + shape},
        {false, 0, 1, "nvoSwArr[2].state", ""},
        {false, 0, 1, "nvoSwArr[3].state", unoffered + "destination" + shape},
        {false, 0, 1, "nviSw", unoffered + "destination" + shape},
        {false, 0, 1, "LedRed", unoffered + "destination" + shape},
        {false, 0, 1, "Ghost", "no Variable or SNVT-Variable is named Ghost"},
        {false, 5, 4, "Hist", ""},
        {false, 5, 4, "Self", unoffered + "backup array" + shape},
        {false, 4, 4, "Hist", unoffered + "backup array" + shape},
        {false, 5, 3, "Hist", unoffered + "backup array" + shape},
        {false, 5, 4, "Hist[1]", unoffered + "backup array" + shape},
    };
    Project();
    // Type 5 with 4 elements, the same shape as Hist. In the backup row for Self both type and
    // count would match, so the refusal can come only from its being the variable itself.
    SetVar(14, "Self", 5, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.source ? "source " : "destination ") + c.text + " " + std::to_string(c.typ) + "/" +
                     std::to_string(c.elements));
        const std::string reason = c.source ? SourceUnfitness(c.typ, c.elements, "Self", c.text)
                                            : DestinationUnfitness(c.typ, c.elements, "Self", c.text);
        // Fit or not as the lists hold it; an unfit text is told why.
        EXPECT_EQ(reason.empty(), c.reason.empty()) << reason;
    }
}

// The opposite direction of the table above: whatever the lists hold must pass the fit functions,
// or a page could offer an entry that is then refused. An empty list makes no comparison.
TEST(BindingFit, EveryEntryTheListsOfferIsFit) {
    Project();
    for (const auto& [typ, elements] : std::vector<std::pair<int16_t, int32_t>>{{0, 1}, {0, 3}, {5, 4}, {33, 1}}) {
        SCOPED_TRACE(std::to_string(typ) + "/" + std::to_string(elements));
        // The lists and the checks get the same variable name, since a variable is never offered
        // to itself and the answer therefore depends on who asks.
        const SourceLists lists = SourceListsOf(typ, elements, "Level");
        for (const std::string& entry : lists.source) EXPECT_EQ(SourceUnfitness(typ, elements, "Level", entry), "");
        for (const std::string& entry : lists.backup)
            EXPECT_EQ(DestinationUnfitness(typ, elements, "Level", entry), "") << entry;
    }
}

// A proposed change is judged by the variables bound at that moment. Lowering nvoSwArr from 3 to 2
// elements leaves the indexes 0 and 1, so Sw2 loses nvoSwArr[2]; raising it to 4 keeps index 2.
// For Arr even a raise is refused, because [k] needs the counts to stay equal: 3 against 4.
TEST(BoundVariables, ANetworkVariableChangeIsRefusedOnlyWhenABoundVariableStopsFitting) {
    struct Case {
        const char* what;
        int16_t slot;
        int16_t typeID;
        int16_t array;
        const char* io;
        std::string refusal;   // "" = taken
    };
    const std::string head = " cannot take this type, direction and element count: its bound Variables ";
    const Case cases[] = {
        {"lowered below an element in use", 1, 20, 2, "output",
         "The SNVT-Variable nvoSwArr" + head + "Sw2 (destination nvoSwArr[2].state) would no longer fit it !"},
        {"raised", 1, 20, 4, "output", ""},
        {"a type without the member", 0, 39, 1, "input",
         "The SNVT-Variable nviSw" + head + "Level (source nviSw.state) would no longer fit it !"},
        {"made an array", 0, 20, 2, "input",
         "The SNVT-Variable nviSw" + head + "Level (source nviSw.state) would no longer fit it !"},
        {"a [k] whose count differs", 2, 20, 4, "input",
         "The SNVT-Variable nviArr" + head + "Arr (source nviArr[k]) would no longer fit it !"},
        {"turned into an output", 2, 20, 3, "output",
         "The SNVT-Variable nviArr" + head + "Arr (source nviArr[k]) would no longer fit it !"},
        {"nothing bound", 3, 39, 2, "input", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables are built anew for each row, so no row depends on the one before it.
        Project();
        // Sw2 has one element, so its Backup text is a destination, and the refusal calls it that.
        SetVar(20, "Sw2", 0, 1, "", "nvoSwArr[2].state");
        SetVar(21, "Level", 0, 1, "nviSw.state");
        SetVar(22, "Arr", 0, 3, "nviArr[k]");
        SetVar(23, "Broken", 0, 1, "nviArr[7]");   // unfit already: no change is refused for it
        // The change is made in a copy: the function compares the proposal with a table that still
        // holds the old record.
        tNV changed = gNV[c.slot];
        changed.TypeID = c.typeID;
        changed.Array = c.array;
        changed.IO = c.io;
        // Taken before the call, so that a change left behind in the table would show in the three
        // comparisons below.
        const tNV before = gNV[c.slot];
        EXPECT_EQ(NetworkVariableChangeRefusal(c.slot, changed), c.refusal);
        EXPECT_EQ(gNV[c.slot].TypeID, before.TypeID);   // the tables are left as they were
        EXPECT_EQ(gNV[c.slot].Array, before.Array);
        EXPECT_EQ(gNV[c.slot].IO, before.IO);
    }
}

// Names are matched whole, up to a point or a bracket: nviSw.state and nviSw[0] are emptied, while
// nviSwitch and nviSwitch.value stay although they begin with the same letters. The other text of
// an affected variable is left alone.
TEST(BoundVariables, EmptyingKeepsTheVariablesAndCountsTheTexts) {
    Project();
    SetVar(20, "Both", 0, 1, "nviSw.state", "nviSwitch");
    SetVar(21, "Dest", 0, 1, "Level", "nviSw[0]");
    SetVar(22, "Other", 0, 1, "nviSwitch.value");
    // The result counts emptied texts: one source in Both and one destination in Dest.
    EXPECT_EQ(EmptyAssignments("nviSw"), 2);
    EXPECT_EQ(gVar[20].Name, "Both");
    EXPECT_EQ(gVar[20].SNVTVariable, "");
    EXPECT_EQ(gVar[20].Backup, "nviSwitch");
    EXPECT_EQ(gVar[21].SNVTVariable, "Level");
    EXPECT_EQ(gVar[21].Backup, "");
    EXPECT_EQ(gVar[22].SNVTVariable, "nviSwitch.value");
}

// A pair of one name brought by a list: the references of that name are the
// network variable's, never the variable's users.
TEST(BoundVariables, ASharedNameLeavesTheReferencesToTheNetworkVariable) {
    // Variable and network variable both carry the name nviHeat, and the two references could mean
    // either one. As long as the network variable exists, the variable counts as unused, so it may
    // be renamed without a refusal.
    Project();
    SetNV(4, "nviHeat", 20, 1, "input");
    SetVar(20, "nviHeat", 0, 1);
    SetVar(21, "iHeat_state", 0, 1, "nviHeat.state");
    SetVar(22, "HeatCopy", 0, 1, "nviHeat");
    EXPECT_EQ(VariablesBoundToVariable("nviHeat", 20), std::vector<std::string>{});
    EXPECT_EQ(VariableInUseMessage("nviHeat"), "");
    EXPECT_EQ(VariableRenameWithoutUsersRefusal(20), "");
    // Without the network variable they are the variable's.
    gNV[4].Name.clear();
    // The references themselves have not changed; only the owner of the name has. The form with a
    // member, nviHeat.state, counts as a use too, and the users come in slot order.
    EXPECT_EQ(VariablesBoundToVariable("nviHeat", 20), (std::vector<std::string>{"iHeat_state", "HeatCopy"}));
    EXPECT_EQ(VariableRenameWithoutUsersRefusal(20),
              "The Variable nviHeat cannot be renamed without its assigned variables: iHeat_state, HeatCopy take "
              "it as their source or backup array !");
}

}  // namespace
