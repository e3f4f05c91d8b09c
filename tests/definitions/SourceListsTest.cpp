#include <gtest/gtest.h>

#include "definitions/SourceLists.h"
#include "definitions/DefinitionsTestSupport.h"

namespace {

using List = std::vector<std::string>;

void SetNV(int slot, const std::string& name, int16_t typeID, int16_t array, const std::string& io) {
    gNV[slot].Name = name;
    gNV[slot].TypeID = typeID;
    gNV[slot].Array = array;
    gNV[slot].IO = io;
}

void SetVar(int slot, const std::string& name, int16_t typ, int16_t array) {
    gVar[slot].Name = name;
    gVar[slot].Typ = typ;
    gVar[slot].Array = array;
}

// Type 20: own row and two number members; type 21: a member array; type 22: a
// text type; type 84: a date type.
void SnvtTable() {
    SetSnvtRows(0, {{20, "SNVT_a", "unsigned short"},
                    {20, "SNVT_a.value", "float"},
                    {20, "SNVT_a.state", "signed short"},
                    {21, "SNVT_b", "unsigned short"},
                    {21, "SNVT_b.x", "unsigned short", 4},
                    {22, "SNVT_str", "unsigned char"},
                    {22, "SNVT_str.ascii", "unsigned char", 31},
                    {22, "SNVT_str.len", "unsigned short"},
                    {84, "SNVT_time", "unsigned long"},
                    {84, "SNVT_time.year", "unsigned long"}});
    gTextSNVTIDs = {22};
}

TEST(SourceLists, SingleNumberVariable) {
    StartDefinitions();
    SnvtTable();
    SetNV(0, "N", 20, 1, "input");
    SetNV(1, "M", 20, 3, "input");
    SetNV(2, "B", 21, 0, "input");    // array 0 counts as one element
    SetNV(3, "O", 20, 1, "output");
    SetNV(4, "S", 22, 1, "input");    // only number rows for a number variable
    SetVar(0, "Self", 0, 1);
    SetVar(1, "V", 4, 2);
    SetVar(2, "W", 8, 1);
    SetVar(3, "E", 80, 1);
    SetVar(4, "F", 81, 1);            // enumeration IDs above 80 are not offered
    SetVar(5, "T", 34, 1);
    const SourceLists lists = FillCboSource(0, 1, "Self");
    EXPECT_EQ(lists.source,
              (List{"N", "N.value", "N.state", "M[0]", "M[0].value", "M[0].state", "M[1]", "M[1].value",
                    "M[1].state", "M[2]", "M[2].value", "M[2].state", "B", "B.x[0]", "B.x[1]", "B.x[2]", "B.x[3]",
                    "S.len", "V[0]", "V[1]", "W", "E", "T"}));
    EXPECT_EQ(lists.backup, (List{"", "O", "O.value", "O.state"}));
}

TEST(SourceLists, ArrayVariableTakesInputsOfItsElementCount) {
    StartDefinitions();
    SnvtTable();
    SetNV(0, "N", 20, 3, "input");
    SetNV(1, "B", 21, 3, "input");
    SetNV(2, "C", 20, 2, "input");
    SetNV(3, "O", 20, 3, "output");
    SetVar(0, "V", 4, 2);
    const SourceLists lists = FillCboSource(4, 3, "Self");
    EXPECT_EQ(lists.source,
              (List{"N[k]", "N[k].value", "N[k].state", "B[k]", "B[k].x", "V[0]", "V[1]"}));
    EXPECT_EQ(lists.backup, List{""});
}

TEST(SourceLists, TextDateAndPasswordVariables) {
    StartDefinitions();
    SnvtTable();
    SetNV(0, "S", 22, 2, "input");
    SetNV(1, "N", 20, 1, "input");
    SetNV(2, "D", 84, 2, "input");
    SetNV(3, "Q", 22, 1, "output");
    SetVar(0, "Txt", 16, 3);
    SetVar(1, "Tim", 34, 1);
    SetVar(2, "Big", 6, 1);
    SetVar(3, "Day", 33, 1);
    SetVar(4, "Dm2", 37, 2);

    // A text variable: text network variables, their character rows, member arrays whole.
    SourceLists text = FillCboSource(16, 1, "Self");
    EXPECT_EQ(text.source, (List{"S[0]", "S[0].ascii", "S[1]", "S[1].ascii", "Txt[0]", "Txt[1]", "Txt[2]"}));
    EXPECT_EQ(text.backup, (List{"", "Q", "Q.ascii"}));

    // A date or time variable: each element of a date network variable whole.
    SourceLists time = FillCboSource(34, 1, "Self");
    EXPECT_EQ(time.source, (List{"D[0]", "D[1]", "Tim", "Big", "Day"}));
    SourceLists date = FillCboSource(33, 1, "Day");
    EXPECT_EQ(date.source, (List{"D[0]", "D[1]", "Tim"}));
    // Only variables of the same element count, by name.
    SourceLists dates = FillCboSource(37, 2, "Self");
    EXPECT_EQ(dates.source, (List{"D[k]", "Dm2"}));

    // A password takes every network variable's character rows, and number
    // variables of its element count by name.
    SourceLists password = FillCboSource(17, 1, "Self");
    EXPECT_EQ(password.source, (List{"S[0]", "S[0].ascii", "S[1]", "S[1].ascii", "Tim", "Big"}));
    EXPECT_EQ(password.backup, (List{"", "Q", "Q.ascii"}));
}

TEST(SourceLists, ReferenceTexts) {
    EXPECT_EQ(NVElementReference("N", 1, 0), "N");
    EXPECT_EQ(NVElementReference("N", 3, 2), "N[2]");
    EXPECT_EQ(MemberPath("SNVT_a.b[0].c"), ".b[0].c");
    EXPECT_EQ(MemberPath("SNVT_a"), "");
    EXPECT_EQ(ElementReference("V", 12), "V[12]");
    EXPECT_TRUE(VarTypeOffered(0, 80));
    EXPECT_FALSE(VarTypeOffered(0, 81));
    EXPECT_FALSE(VarTypeOffered(90, 17));
    EXPECT_TRUE(VarTypeOffered(34, 6));
    EXPECT_FALSE(VarTypeOffered(33, 6));
    for (int16_t id : {10, 12, 40, 84, 87, 88}) EXPECT_TRUE(NVTypeOffered(32, id));
    EXPECT_FALSE(NVTypeOffered(32, 11));
}

}  // namespace
