#include <gtest/gtest.h>

#include <algorithm>

#include "data/Lookups.h"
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
    for (int16_t id : {10, 12, 84, 87, 88}) EXPECT_TRUE(NVTypeOffered(32, id));
    EXPECT_FALSE(NVTypeOffered(32, 11));
}

// SNVT_time_passed (40) counts time: a number. No date or time variable is offered
// it or takes it, as source or destination, as one element or as an array; every
// number variable keeps it.
TEST(SourceRule, TimePassedIsANumberNoDateOrTimeVariableTakes) {
    StartDefinitions();
    SetSnvtRows(0, {{40, "SNVT_time_passed.day", "unsigned long"},
                    {40, "SNVT_time_passed.hour", "unsigned short"},
                    {84, "SNVT_time", "unsigned long"}});
    SetNV(0, "nviPassed", 40, 1, "input");
    SetNV(1, "nvoPassed", 40, 1, "output");
    SetNV(2, "nviPassedArr", 40, 2, "input");
    SetNV(3, "nviStamp", 84, 1, "input");
    SetNV(4, "nvoStamp", 84, 1, "output");
    for (int16_t typ = 32; typ <= 37; ++typ) {
        SCOPED_TRACE("type " + std::to_string(typ));
        EXPECT_FALSE(NVTypeOffered(typ, 40));
        EXPECT_EQ(OfferedLists(typ, 1, "Clock").source, List{"nviStamp"});
        EXPECT_EQ(OfferedLists(typ, 1, "Clock").backup, (List{"", "nvoStamp"}));
        EXPECT_EQ(OfferedLists(typ, 2, "Clock").source, List{});
        const std::string why = "names the network variable \"nviPassed\" of the type 40, a number and no date or "
                                "time, which the variable \"Clock\" does not take";
        EXPECT_EQ(SourceUnfitness(typ, 1, "Clock", "nviPassed"), why);
        EXPECT_NE(SourceUnfitness(typ, 1, "", "nviPassed").find("which a date or time variable does not take"),
                  std::string::npos);
        EXPECT_NE(DestinationUnfitness(typ, 1, "Clock", "nvoPassed").find("\"nvoPassed\" of the type 40, a number"),
                  std::string::npos);
        EXPECT_NE(SourceUnfitness(typ, 2, "Clock", "nviPassedArr[k]").find("a number and no date or time"),
                  std::string::npos);
        EXPECT_EQ(SourceUnfitness(typ, 1, "Clock", "nviStamp"), "");
    }
    // The type's name, when the network variable holds it, is the one the message gives.
    gNV[0].Type = "SNVT_time_passed";
    EXPECT_NE(SourceUnfitness(34, 1, "Clock", "nviPassed").find("of the type SNVT_time_passed, a number"),
              std::string::npos);
    for (int16_t typ : {0, 1, 4, 6, 14, 46}) {
        SCOPED_TRACE("type " + std::to_string(typ));
        EXPECT_TRUE(NVTypeOffered(typ, 40));
        const SourceLists lists = OfferedLists(typ, 1, "Count");
        EXPECT_EQ(List(lists.source.begin(), lists.source.begin() + 2), (List{"nviPassed.day", "nviPassed.hour"}));
        EXPECT_EQ(List(lists.backup.begin(), lists.backup.begin() + 3), (List{"", "nvoPassed.day", "nvoPassed.hour"}));
        EXPECT_EQ(SourceUnfitness(typ, 1, "Count", "nviPassed.hour"), "");
        EXPECT_EQ(SourceUnfitness(typ, 2, "Count", "nviPassedArr[k].day"), "");
        EXPECT_EQ(DestinationUnfitness(typ, 1, "Count", "nvoPassed.day"), "");
    }
}

// An element alias ("Arr<3>") stands in no list, for any variable type and element
// count, and is given no list: every judge refuses it as a source or destination,
// and anything given to it, naming it.
TEST(SourceRule, AnElementAliasIsInNoListAndHasNone) {
    StartDefinitions();
    SnvtTable();
    SetNV(0, "nviA", 20, 1, "input");
    SetNV(1, "nvoA", 20, 1, "output");
    SetNV(2, "nviArr", 20, 2, "input");
    std::vector<int16_t> types(gTypeCode.begin(), gTypeCode.end());
    types.push_back(46);   // an enumeration
    ASSERT_EQ(types.size(), 22u);
    const int32_t counts[] = {1, 2, 10, 12, 100};
    // Of each type and count: an array (or one variable) and an element alias of it
    // as saved (one element), and one as an older list may hold it (the base's count).
    int slot = 0;
    std::vector<std::string> aliases;
    for (const int16_t typ : types)
        for (const int32_t n : counts) {
            const std::string base = "B" + std::to_string(typ) + "x" + std::to_string(n);
            SetVar(slot++, base, typ, static_cast<int16_t>(n));
            for (const auto& [alias, array] : {std::pair{base + "<0>", 1}, std::pair{base + "<" + std::to_string(n - 1) + ">", n}}) {
                if (FindVarIndex(alias) >= 0) continue;
                SetVar(slot++, alias, typ, static_cast<int16_t>(array));
                aliases.push_back(alias);
            }
        }
    for (const int16_t typ : types)
        for (const int32_t n : counts) {
            SCOPED_TRACE("type " + std::to_string(typ) + " x" + std::to_string(n));
            const SourceLists lists = OfferedLists(typ, n, "Self");
            size_t variables = 0;
            for (const List* list : {&lists.source, &lists.backup})
                for (const std::string& entry : *list) {
                    EXPECT_FALSE(IsElementAlias(entry)) << entry;
                    variables += FindVarIndex(std::string(ReferenceNamePart(entry))) >= 0;
                }
            EXPECT_GT(variables, 0u);   // the variables of its kind are offered
            // The alias's own lists: nothing but the empty destination.
            const std::string alias = "B" + std::to_string(typ) + "x" + std::to_string(n) + "<0>";
            const SourceLists own = OfferedLists(typ, 1, alias);
            EXPECT_EQ(own.source, List{});
            EXPECT_EQ(own.backup, List{""});
            EXPECT_EQ(OfferedLists(typ, n, alias).source, List{});
            EXPECT_EQ(OfferedLists(typ, n, alias).backup, List{""});
            EXPECT_EQ(SourceUnfitness(typ, 1, alias, ""), "");
            EXPECT_EQ(SourceUnfitness(typ, 1, alias, "nviA"),
                      "is given to the element alias \"" + alias +
                          "\", which takes no source: an element alias has no address defines of its own");
            EXPECT_EQ(DestinationUnfitness(typ, n, alias, "nvoA"),
                      "is given to the element alias \"" + alias +
                          "\", which takes no destination: an element alias has no address defines of its own");
        }
    for (const std::string& alias : aliases) {
        SCOPED_TRACE(alias);
        const tVariable& v = gVar[FindVarIndex(alias)];
        const std::string why = "names the element alias \"" + alias + "\": an element alias has no address defines of its own";
        for (const std::string& text : {alias, alias + "[0]"}) {
            EXPECT_EQ(SourceUnfitness(v.Typ, 1, "Self", text), why);
            EXPECT_EQ(DestinationUnfitness(v.Typ, 1, "Self", text), why);
        }
        EXPECT_EQ(SourceUnfitness(v.Typ, v.Array, "Self", alias), why);
        EXPECT_EQ(DestinationUnfitness(v.Typ, v.Array, "Self", alias), why);
    }
}

// A network variable whose type number the SNVT list gives another name than its
// own type name stands in no list and is refused as one of a type the list lacks;
// one without a type name of its own, or whose name the list gives, is offered.
TEST(SourceRule, ANetworkVariableWhoseTypeTheListNamesOtherwiseIsInNoList) {
    StartDefinitions();
    SnvtTable();
    SetNV(0, "nviKept", 20, 1, "input");
    gNV[0].Type = "SNVT_a";
    SetNV(1, "nviRenamed", 20, 1, "input");
    gNV[1].Type = "SNVT_temp_p";
    SetNV(2, "nvoRenamed", 20, 1, "output");
    gNV[2].Type = "SNVT_temp_p";
    SetNV(3, "nviUnnamed", 20, 1, "input");
    SetNV(4, "nviArrRenamed", 20, 2, "input");
    gNV[4].Type = "SNVT_a.value";   // a member's row name is no type name
    EXPECT_EQ(SNVTListRenaming(20, "SNVT_a"), "");
    EXPECT_EQ(SNVTListRenaming(20, ""), "");
    EXPECT_EQ(SNVTListRenaming(99, "SNVT_x"), "");   // lacking, not renamed
    EXPECT_EQ(SNVTListRenaming(20, "SNVT_temp_p"), "SNVT_a");
    EXPECT_EQ(SNVTListRenaming(22, "SNVT_str"), "");
    EXPECT_EQ(SNVTListRenaming(22, "snvt_str"), "SNVT_str");   // a C type name is told by its case
    const SourceLists one = OfferedLists(0, 1, "Self");
    EXPECT_EQ(one.source, (List{"nviKept", "nviKept.value", "nviKept.state", "nviUnnamed", "nviUnnamed.value",
                                "nviUnnamed.state"}));
    EXPECT_EQ(one.backup, List{""});
    EXPECT_EQ(OfferedLists(0, 2, "Self").source, List{});
    const std::string why = "names the network variable \"nviRenamed\" of the type SNVT_temp_p, which the SNVT list "
                            "does not hold (it names the type 20 SNVT_a)";
    EXPECT_EQ(SourceUnfitness(0, 1, "Self", "nviRenamed.value"), why);
    EXPECT_NE(DestinationUnfitness(0, 1, "Self", "nvoRenamed").find("\"nvoRenamed\" of the type SNVT_temp_p, which "
                                                                    "the SNVT list does not hold"),
              std::string::npos);
    EXPECT_NE(SourceUnfitness(0, 2, "Self", "nviArrRenamed[k]").find("which the SNVT list does not hold"),
              std::string::npos);
    EXPECT_EQ(SourceUnfitness(0, 1, "Self", "nviUnnamed.state"), "");
}

}  // namespace
