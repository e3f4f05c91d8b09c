#include <gtest/gtest.h>

#include <algorithm>

#include "data/SourceRule.h"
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
    const SourceLists lists = SourceListsOf(0, 1, "Self");
    EXPECT_EQ(lists.source,
              (List{"N", "N.value", "N.state", "M[0]", "M[0].value", "M[0].state", "M[1]", "M[1].value",
                    "M[1].state", "M[2]", "M[2].value", "M[2].state", "B", "S.len", "V[0]", "V[1]", "W", "E", "T"}));
    EXPECT_EQ(lists.backup, (List{"", "O", "O.value", "O.state"}));
    // An input's number member array is no source (no input pass feeds its
    // elements); an output's is a destination element by element.
    SetNV(5, "P", 21, 1, "output");
    EXPECT_EQ(SourceListsOf(0, 1, "Self").backup,
              (List{"", "O", "O.value", "O.state", "P", "P.x[0]", "P.x[1]", "P.x[2]", "P.x[3]"}));
}

TEST(SourceLists, ArrayVariableTakesInputsOfItsElementCount) {
    StartDefinitions();
    SnvtTable();
    SetNV(0, "N", 20, 3, "input");
    SetNV(1, "B", 21, 3, "input");
    SetNV(2, "C", 20, 2, "input");
    SetNV(3, "O", 20, 3, "output");
    SetVar(0, "V", 4, 2);
    const SourceLists lists = SourceListsOf(4, 3, "Self");
    EXPECT_EQ(lists.source,
              (List{"N[k]", "N[k].value", "N[k].state", "B[k]", "V[0]", "V[1]"}));   // no B[k].x: an array per element
    EXPECT_EQ(lists.backup, List{""});
    // The destination list then offers the backup arrays: same type and count.
    SetVar(1, "Same", 4, 3);
    SetVar(2, "OtherType", 5, 3);
    SetVar(3, "OtherCount", 4, 2);
    EXPECT_EQ(OfferedLists(4, 3, "Self").backup, (List{"", "Same"}));
    EXPECT_EQ(OfferedLists(4, 3, "Same").backup, List{""});
    // A one-element variable's destination list holds the output's entries and no variable.
    EXPECT_EQ(OfferedLists(0, 1, "Self").backup,
              (List{"", "O[0]", "O[0].value", "O[0].state", "O[1]", "O[1].value", "O[1].state", "O[2]", "O[2].value",
                    "O[2].state"}));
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
    SourceLists text = SourceListsOf(16, 1, "Self");
    EXPECT_EQ(text.source, (List{"S[0]", "S[0].ascii", "S[1]", "S[1].ascii", "Txt[0]", "Txt[1]", "Txt[2]"}));
    EXPECT_EQ(text.backup, (List{"", "Q", "Q.ascii"}));

    // A date or time variable: each element of a date network variable whole.
    SourceLists time = SourceListsOf(34, 1, "Self");
    EXPECT_EQ(time.source, (List{"D[0]", "D[1]", "Tim", "Big", "Day"}));
    SourceLists date = SourceListsOf(33, 1, "Day");
    EXPECT_EQ(date.source, (List{"D[0]", "D[1]", "Tim"}));
    // Only variables of the same element count, by name.
    SourceLists dates = SourceListsOf(37, 2, "Self");
    EXPECT_EQ(dates.source, (List{"D[k]", "Dm2"}));

    // A password takes every network variable's character rows, and number
    // variables of its element count by name.
    SourceLists password = SourceListsOf(17, 1, "Self");
    EXPECT_EQ(password.source, (List{"S[0]", "S[0].ascii", "S[1]", "S[1].ascii", "Tim", "Big"}));
    EXPECT_EQ(password.backup, (List{"", "Q", "Q.ascii"}));
}

// A project for the judges: each kind of network variable and variable.
void JudgedProject() {
    StartDefinitions();
    SnvtTable();
    SetNV(0, "nviA", 20, 1, "input");
    SetNV(1, "nviArr", 20, 3, "input");
    SetNV(2, "nviB", 21, 1, "input");
    SetNV(3, "nvoA", 20, 1, "output");
    SetNV(4, "nvoArr", 20, 3, "output");
    SetNV(5, "nvoB", 21, 2, "output");
    SetNV(6, "nviStr", 22, 1, "input");
    SetNV(7, "nvoStr", 22, 1, "output");
    SetNV(8, "nviTime", 84, 3, "input");
    SetNV(9, "nvoTime", 84, 1, "output");
    SetNV(10, "nviB3", 21, 3, "input");
    SetVar(0, "One", 0, 1);
    SetVar(1, "Arr", 0, 3);
    SetVar(2, "Arr2", 0, 3);
    SetVar(3, "Txt", 16, 1);
    SetVar(4, "When", 33, 1);
    SetVar(5, "Whens", 33, 3);
    SetVar(6, "Big", 6, 1);
    SetVar(7, "LedRed", 0, 1);
}

// Every entry the lists offer any variable is fit for it, as source and as
// destination: the lists and the judges are one rule.
TEST(SourceRule, EveryOfferedEntryIsJudgedFit) {
    JudgedProject();
    for (int16_t typ : {0, 4, 6, 8, 16, 17, 32, 33, 34, 37, 46}) {
        for (int32_t elements : {1, 2, 3}) {
            for (const std::string name : {"One", "Arr", "Txt", "Whens", "New"}) {
                const SourceLists lists = OfferedLists(typ, elements, name);
                for (const std::string& entry : lists.source)
                    EXPECT_EQ(SourceUnfitness(typ, elements, name, entry), "")
                        << "type " << typ << " x" << elements << " " << name << ": " << entry;
                for (const std::string& entry : lists.backup)
                    EXPECT_EQ(DestinationUnfitness(typ, elements, name, entry), "")
                        << "type " << typ << " x" << elements << " " << name << ": " << entry;
            }
        }
    }
}

// What the lists do not offer is refused, with the reason the message gives.
TEST(SourceRule, WhatNoListOffersIsRefusedSayingWhy) {
    JudgedProject();
    struct Case {
        bool destination;
        int16_t typ;
        int32_t elements;
        std::string text, why;   // why: "" fit, else a part of the reason
    };
    const Case cases[] = {
        // Elements of a network-variable array, in and out of range, written as the lists write them.
        {false, 0, 1, "nviArr[0].value", ""},
        {false, 0, 1, "nviArr[2]", ""},
        {false, 0, 1, "nviArr[3]", "names no element of \"nviArr\" (it has 3 elements, [0] to [2])"},
        {false, 0, 1, "nviArr[01]", "names no element"},
        {false, 0, 1, "nviArr[ 1]", "names no element"},
        {false, 0, 1, "nviArr[-1]", "names no element"},
        {false, 0, 1, "nviArr", "without an element"},
        {false, 0, 1, "nviArr.value", "without an element"},
        {false, 0, 1, "nviA[0]", "which is no array"},
        {true, 0, 1, "nvoArr[2].state", ""},
        {true, 0, 1, "nvoArr[5].state", "names no element of \"nvoArr\""},
        {true, 0, 1, "nvoArr.state", "without an element"},
        // Members: every one and a wrong one, on a plain type, typed characters after them.
        {false, 0, 1, "nviA.state", ""},
        {false, 0, 1, "nviA.stat", "names no member of \"nviA\""},
        {false, 0, 1, "nviA.", "names no member"},
        {false, 0, 1, "nviA[", "which is no array"},
        {true, 0, 1, "nvoA.state;x", "names no member"},
        {true, 0, 1, "nvoTime.year", ""},
        {true, 0, 1, "nvoTime.nope", "names no member"},
        {true, 0, 1, "nvoStr.ascii", "names no member"},   // a character row for a number variable
        // Member arrays: an output's element is a destination; an input's is no source.
        {true, 0, 1, "nvoB[1].x[3]", ""},
        {true, 0, 1, "nvoB[1].x[4]", "names no member"},
        {true, 0, 1, "nvoB[1].x", "names no member"},
        {false, 0, 1, "nviB.x[0]", "names no member"},
        {false, 0, 3, "nviB3[k]", ""},
        {false, 0, 3, "nviB3[k].x", "names no member"},
        // [k] on arrays of the same and of another count, and where no array takes it.
        {false, 0, 3, "nviArr[k].state", ""},
        {false, 0, 3, "nviArr[1].state", "without its element \"[k]\""},
        {false, 0, 2, "nviArr[k]", "of 3 elements for an array of 2"},
        {false, 0, 1, "nviArr[k]", "names no element"},
        // Direction.
        {true, 0, 1, "nviA.state", "names the input network variable \"nviA\""},
        {false, 0, 1, "nvoA", "names the output network variable \"nvoA\", which is no source"},
        // Variables as sources.
        {false, 0, 1, "Arr[2]", ""},
        {false, 0, 1, "Arr[3]", "names no element of the array \"Arr\""},
        {false, 0, 1, "Arr", "names no element of the array"},
        {false, 0, 1, "Big.x", "has none"},
        {false, 0, 1, "One", "names the variable itself"},
        {false, 0, 1, "Txt", "whose type a variable of this type does not take"},
        {false, 33, 3, "Whens", ""},
        {false, 33, 1, "Whens", "of 3 elements, where one of 1 is taken whole"},
        {false, 33, 1, "nviTime[1]", ""},
        {false, 33, 1, "nviTime[1].year", "names no member"},
        {false, 0, 1, "Nowhere", "names no network variable and no variable"},
        {false, 0, 1, "nviA.state ", "names no member"},
        // Destinations that are variables: the display's, a backup array, nothing.
        {true, 0, 1, "LedRed", "names the variable \"LedRed\", not a network variable"},
        {true, 0, 1, "Arr[1]", "names the variable \"Arr\", not a network variable"},
        {true, 0, 1, "Nope", "names no network variable"},
        {true, 0, 1, "No pe", "is not the name of a network variable"},
        {true, 0, 3, "Arr2", ""},
        {true, 0, 3, "nvoArr[k]", "names no array"},
        {true, 4, 3, "Arr2", "which is no array of the same type and 3 elements"},
        {true, 0, 3, "Big", "which is no array of the same type"},
        // Text: the character rows of text types.
        {false, 16, 1, "nviStr", ""},
        {true, 16, 1, "nvoStr.ascii", ""},
        {true, 16, 1, "nvoStr.len", "names no member"},
        {false, 16, 1, "nviA", "which a variable of this type does not take"},
        // An empty text is always fit.
        {false, 0, 3, "", ""},
        {true, 16, 1, "", ""},
    };
    for (const Case& c : cases) {
        const std::string why = c.destination ? DestinationUnfitness(c.typ, c.elements, "One", c.text)
                                              : SourceUnfitness(c.typ, c.elements, "One", c.text);
        SCOPED_TRACE((c.destination ? "destination " : "source ") + c.text);
        if (c.why.empty()) {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        const SourceLists lists = OfferedLists(c.typ, c.elements, "One");
        const List& list = c.destination ? lists.backup : lists.source;
        EXPECT_EQ(std::count(list.begin(), list.end(), c.text), 0) << "offered, yet refused";
    }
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
