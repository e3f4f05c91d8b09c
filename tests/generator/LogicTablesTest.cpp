// logTab and cmpTab: slots, missing variables, claim flags and the two writers.
#include <gtest/gtest.h>

#include "generator/LogicTables.h"
#include "generator/NVLinkTable.h"
#include "data/Lookups.h"
#include "TableTestSupport.h"

using namespace tabletest;

namespace {

void Variables(int count) {
    for (int i = 0; i < count; ++i) Var(i, "V" + std::to_string(i), 1, 0x2000 + 2 * i);
}

TEST(LogicTables, SlotsFollowTheOperationsOfEachKind) {
    Variables(6);
    Op(0, "C1", false, 0, "V2", {"V0", "V1"});
    Op(1, "L1", true, 6, "V5", {"V3", "V4"});
    Op(2, "C2", false, 3, "V5", {"V3", "V4"});
    CreateCmpTab();
    CreateLogTab();
    EXPECT_EQ(gLogic[0].TabSlot, 0);
    EXPECT_EQ(gLogic[1].TabSlot, 0);
    EXPECT_EQ(gLogic[2].TabSlot, 1);
    EXPECT_TRUE(TestUi().messages.empty());

    std::string bin, txt;
    int32_t size = 0;
    WriteCmpTab(bin, txt, size);
    EXPECT_EQ(size, 22);
    // "<>" is relation 3; each record begins with the second compared variable.
    EXPECT_EQ(bin.substr(11), Bytes("020008 020006 03 02000A 01"));
    EXPECT_EQ(gProject.CmpTabLoc.Offset, 22);
    bin.clear();
    WriteLogTab(bin, txt, size);
    EXPECT_EQ(size, 29);
    EXPECT_EQ(static_cast<uint8_t>(bin[27]), 13);   // "+"
}

TEST(LogicTables, OperationCodes) {
    const struct { int16_t relation; int code; } cases[] = {{0, 10}, {2, 12}, {3, 20}, {5, 22}, {6, 13}, {9, 16}};
    Variables(3);
    for (const auto& c : cases) {
        Op(0, "L", true, c.relation, "V2", {"V0", "V1"});
        CreateLogTab();
        EXPECT_EQ(gRun.logTab[0].OpCode, c.code) << c.relation;
    }
}

TEST(LogicTables, MissingVariablesAreReportedAndLeaveTheOperationOut) {
    Variables(4);
    Op(0, "Cmp", false, 0, "V2", {"Nope", "V1"});
    Op(1, "Log", true, 0, "", {"V0", "Gone"});
    Op(2, "First", true, 0, "V3", {"", "V1"});
    Op(3, "Ok", true, 0, "V3", {"V0", "", "V1"});
    CreateCmpTab();
    CreateLogTab();
    const std::vector<std::string> expected = {
        "Die Variable Nope im Vergleich Cmp existiert nicht. Der Vergleich wird ignoriert !",
        "Die Variable Gone im Vergleich Log existiert nicht. Der Logikvergleich wird ignoriert !",
        "Die Ergebnis-Variable im Logik-Vergleich Log existiert nicht. Der Logikvergleich wird ignoriert !",
        "Die erste Variable im Logik-Vergleich First fehlt. Der Logikvergleich wird ignoriert !",
    };
    EXPECT_EQ(TestUi().Texts(), expected);
    for (const auto& m : TestUi().messages) {
        EXPECT_EQ(m.title, "Warnung");
        EXPECT_EQ(m.icon, MsgIcon::Information);
    }
    // Left-out operations have no slot; the entered one takes slot 0.
    EXPECT_EQ(gLogic[0].TabSlot, NoTabSlot);
    EXPECT_EQ(gLogic[1].TabSlot, NoTabSlot);
    EXPECT_EQ(gLogic[2].TabSlot, NoTabSlot);
    EXPECT_EQ(gLogic[3].TabSlot, 0);

    std::string bin, txt;
    int32_t size = -1;
    WriteCmpTab(bin, txt, size);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(txt, "far tTab cmpTab[] = {\r\n};\r\n");
    WriteLogTab(bin, txt, size);
    EXPECT_EQ(size, 29);
    // An empty operand in the middle is written as page 0, offset 0.
    EXPECT_EQ(bin.substr(0, 9), Bytes("020000 000000 020002"));
    // Nothing claims a use of an operation that has no slot.
    EXPECT_EQ(TestLogCmpName("Nope", true), 0);
    EXPECT_EQ(GetCmpTabIndex("V1"), 255);
}

TEST(LogicTables, SlotTwoFiftyFiveStaysEmpty) {
    Variables(3);
    for (int j = 0; j < 257; ++j) Op(j, "L" + std::to_string(j), true, 0, "V2", {"V0", "V1"});
    CreateLogTab();
    EXPECT_EQ(gLogic[254].TabSlot, 254);
    EXPECT_EQ(gLogic[255].TabSlot, 256);
    EXPECT_EQ(gLogic[256].TabSlot, 257);
    std::string bin, txt;
    int32_t size = 0;
    WriteLogTab(bin, txt, size);
    EXPECT_EQ(size, 258 * 29);
    EXPECT_EQ(bin.substr(255 * 29, 29), std::string(29, '\0'));
    EXPECT_NE(bin.substr(256 * 29, 3), std::string(3, '\0'));
    // The last line has no comma after its brace.
    EXPECT_EQ(txt.substr(txt.size() - 11), "0x1 }\r\n};\r\n");
}

TEST(LogicTables, ClaimsEachUseOnce) {
    Variables(4);
    Op(0, "L1", true, 0, "V2", {"V0", "V1"});
    Op(1, "C1", false, 0, "V3", {"V0", "V1"});
    CreateCmpTab();
    CreateLogTab();
    EXPECT_EQ(TestLogCmpName("V0", false), 1);
    EXPECT_EQ(GetLogTabIndex("V0"), 0);
    EXPECT_EQ(GetLogTabIndex("V0"), 255);
    EXPECT_EQ(TestLogCmpName("V0", false), 2);   // the comparison's use is still free
    EXPECT_EQ(TestLogCmpName("V0", true), 1);
    EXPECT_EQ(GetCmpTabIndex("V0"), 0);
    EXPECT_EQ(TestLogCmpName("V0", false), 0);
    EXPECT_EQ(TestLogCmpName("V2", false), 3);
    EXPECT_EQ(TestLogCmpName("V3", false), 4);
    EXPECT_EQ(GetLogTabIndex(""), 255);
}

TEST(LogicTables, ResultForwardUnlessTheResultIsUserEdited) {
    Variables(3);
    Op(0, "L1", true, 0, "V2", {"V0", "V1"});
    CreateLogTab();
    EXPECT_EQ(gRun.logTab[0].ResultForward, 1);
    gVar[2].UserEditPropagate = true;
    CreateLogTab();
    EXPECT_EQ(gRun.logTab[0].ResultForward, 0);
}

TEST(LogicTables, CandidatesHaveLinksOfTheirOwn) {
    Var(0, "A", 1, 0x2000).Backup = "B";
    Var(1, "B", 1, 0x2002).SNVTVariable = "A";
    Var(2, "C", 1, 0x2004);
    Var(3, "__OGPVar_3_ValueOut", 1, 0x2006);
    tVariable& d = Var(4, "D", 1, 0x2008);
    d.Backup = "C";
    d.UserEditPropagate = true;
    EXPECT_EQ(IsNVTabCandidate("A", true), 1);   // a destination
    EXPECT_EQ(IsNVTabCandidate("B", true), 0);
    EXPECT_EQ(IsNVTabCandidate("Beep", true), 1);
    EXPECT_EQ(IsNVTabCandidate("__OGPVar_3_ValueOut", true), 1);
    EXPECT_EQ(IsNVTabCandidate("D", true), 0);   // user-edited
    EXPECT_EQ(IsNVTabCandidate("", true), 0);
    gVar[1].SNVTVariable = "C";
    EXPECT_EQ(IsNVTabCandidate("C", true), 1);   // a dependant takes its value
}

}  // namespace

// The generation's index of the definitions answers every search as the search
// over the tables does: first slots of repeated names, bindings with and without
// an event log, and the uses of operations as they are claimed.
TEST(LogicTables, TheDefinitionIndexAnswersAsTheSearch) {
    Variables(8);
    Var(9, "V1", 1, 0x3000);   // a repeated name: the first slot answers
    gVar[3].SNVTVariable = "nviTemp";
    gVar[5].SNVTVariable = "nviTemp";
    gVar[5].SavingCycle = 18;
    gVar[6].SNVTVariable = "nviSwitch.value";
    Op(0, "L1", true, 0, "V2", {"V0", "V1"});
    Op(1, "C1", false, 0, "V3", {"V0", "V1"});
    Op(4, "C2", false, 0, "V7", {"V4", "V4"});
    CreateCmpTab();
    CreateLogTab();
    const std::vector<std::string> names = {"V0", "V1", "V2", "V3", "V4", "V7", "V9", "", "nviTemp",
                                            "nviSwitch.value", "nviSwitch", "Nope"};
    auto answers = [&] {
        std::vector<int> all;
        for (const auto& n : names)
            for (const bool testOnly : {false, true})
                all.insert(all.end(), {FindVarIndex(n), GetDestVarBySNVT(n), GetEventlogVariable(n),
                                       TestLogCmpName(n, testOnly)});
        return all;
    };
    const auto searched = answers();
    {
        const DefinitionIndex index;
        ASSERT_EQ(TheDefinitionIndex(), &index);
        {
            const DefinitionIndex inner;   // leaves the outer one in charge
            EXPECT_EQ(TheDefinitionIndex(), &index);
        }
        EXPECT_EQ(TheDefinitionIndex(), &index);
        EXPECT_EQ(answers(), searched);
        EXPECT_EQ(GetLogTabIndex("V0"), 0);   // claims a use while the index lives
    }
    EXPECT_EQ(TheDefinitionIndex(), nullptr);
    const auto afterClaim = answers();
    EXPECT_NE(afterClaim, searched);
    const DefinitionIndex index;
    EXPECT_EQ(answers(), afterClaim);
}
