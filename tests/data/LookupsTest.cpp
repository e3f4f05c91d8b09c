/*
 * Checks the searches over the global variable, SNVT, bitmap and page tables, along with small
 * text and type-size helpers. The tests fill table rows directly and then search them, so they
 * rely on the tables being empty at the start. The value for "not found" differs from one lookup
 * to the next (-1, 0, 800 or an empty text), and callers must test for the right one.
 */
#include <gtest/gtest.h>

#include "platform/ProgramError.h"
#include "data/Lookups.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

namespace {

TEST(Lookups, FindVarIndex) {
    // An empty name matches the first slot without a name, which makes this call the search for a
    // free slot.
    EXPECT_EQ(FindVarIndex(""), 0);
    EXPECT_EQ(FindVarIndex("Counter_1"), -1);
    gVar[0].Name = "A";
    gVar[3].Name = "Counter_1";
    gVar[5].Name = "Counter_1";
    EXPECT_EQ(FindVarIndex(""), 1);            // first free slot
    EXPECT_EQ(FindVarIndex("Counter_1"), 3);   // lowest of two
    EXPECT_EQ(FindVarIndex("Counter"), -1);    // names compare whole
    EXPECT_EQ(FindVarIndex("counter_1"), -1);  // and with case
    // Names every searched slot, so the search for a free one now fails with -1.
    for (int i = 0; i < MaxVars; ++i) gVar[static_cast<size_t>(i)].Name = "V" + std::to_string(i);
    EXPECT_EQ(FindVarIndex(""), -1);
    EXPECT_EQ(FindVarIndex("V1999"), 1999);
    gVar[2000].Name = "Beyond";                // the spare slot is never searched
    EXPECT_EQ(FindVarIndex("Beyond"), -1);
}

TEST(Lookups, GetTypeSize) {
    // The length counts only for codes 16 and 17, whose size it is; code 141 with length 5 still
    // gives 1.
    const struct { int16_t code, len, size; } cases[] = {
        {0, 0, 1}, {1, 0, 2}, {2, 0, 4}, {3, 0, 1}, {4, 0, 1}, {5, 0, 2}, {6, 0, 4}, {8, 0, 4},
        {10, 0, 2}, {11, 0, 1}, {14, 0, 1}, {16, 12, 12}, {17, 8, 8}, {32, 0, 7}, {37, 0, 7},
        {38, 0, 1}, {42, 0, 1}, {141, 5, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(GetTypeSize(c.code, c.len), c.size) << c.code;
}

TEST(Lookups, FillStringPadsToTheFullLength) {
    EXPECT_EQ(FillString("abc", 5), "abc  ");
    EXPECT_EQ(FillString("abcdef", 4), "abcd");
    EXPECT_EQ(FillString("", 30), std::string(30, ' '));
    EXPECT_EQ(FillString("abc", 3), "abc");
    EXPECT_TRUE(TestUi().messages.empty());
    // A negative length is reported to the user and gives an empty text instead of throwing.
    EXPECT_EQ(FillString("abc", -1), "");
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_EQ(TestUi().messages[0].title, "FillStringErr");
}

TEST(Lookups, SNVTLookups) {
    gSNVT[0].TypeID = 1, gSNVT[0].Name = "SNVT_amp";
    gSNVT[1].TypeID = 2, gSNVT[1].Name = "SNVT_amp_mil";
    gSNVT[2].TypeID = 95, gSNVT[2].Name = "SNVT_switch.value";
    gSNVT[3].TypeID = 95, gSNVT[3].Name = "SNVT_switch.state";
    EXPECT_EQ(FindSNVTByName("SNVT_amp_mil"), 1);
    // The name sought only has to be the beginning of a row's name, and the lowest such row wins.
    // That is also why an empty name finds row 0.
    EXPECT_EQ(FindSNVTByName("SNVT_am"), 0);        // a beginning finds the first row
    EXPECT_EQ(FindSNVTByName("SNVT_switch"), 2);    // a structured type at its first member
    EXPECT_EQ(FindSNVTByName(""), 0);
    // No match gives 800, not -1, so the result must be checked before it is used as an index.
    EXPECT_EQ(FindSNVTByName("SNVT_temp"), 800);
    // Both rows with ID 95 name a member; the part from the dot on is cut off.
    EXPECT_EQ(GetSNVTNameByID(95), "SNVT_switch");
    EXPECT_EQ(GetSNVTNameByID(2), "SNVT_amp_mil");
    EXPECT_EQ(GetSNVTNameByID(500), "");
}

TEST(Lookups, BitmapAndPageDirectories) {
    gBitmapDir[0] = {"Arrow", 0};
    gBitmapDir[4] = {"Lamp", 7};
    gPageDir[1] = {"Main", 3, 100};
    EXPECT_EQ(GetBitmapIndex("Lamp"), 7);
    // The result is the number stored in the row, not the row's position. 0 is ambiguous: it is
    // Arrow's own number and also the answer for an unknown name.
    EXPECT_EQ(GetBitmapIndex("Arrow"), 0);
    EXPECT_EQ(GetBitmapIndex("lamp"), 0);
    EXPECT_EQ(GetPageNumByName("Main"), 3);
    EXPECT_EQ(GetPageNumByName("Other"), 0);
}

TEST(Lookups, InStrRev) {
    // Positions count from 1, and 0 means not found: the last bracket is the fifth character.
    EXPECT_EQ(InStrRev("a[bc[de", "["), 5);
    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(InStrRev("abc", ""), 3);
    EXPECT_EQ(InStrRev("abc", "cd"), 0);
    // An empty text to search in is an error, whereas an empty text to search for gives the
    // length.
    try {
        InStrRev("", "[");
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), err::InvalidProcedureCall);
    }
}

}  // namespace

namespace {

TEST(Lookups, ReadElementAliasReadsTheFormWhole) {
    // The first "<" alone makes a name an alias and ends its base. It is well formed only with a
    // base before it and plain digits up to a final ">", without sign, blank or leading zero. An
    // index too large is held at INT32_MAX, and a malformed one is -1.
    const struct {
        const char* name;
        bool alias, wellFormed;
        const char* base;
        int32_t index;
    } cases[] = {
        {"Temp", false, false, "", -1},
        {"Temp<0>", true, true, "Temp", 0},
        {"Temp<12>", true, true, "Temp", 12},
        {"Temp<99999999999>", true, true, "Temp", INT32_MAX},
        {"Temp<01>", true, false, "Temp", -1},
        {"Temp<00>", true, false, "Temp", -1},
        {"Temp< 1>", true, false, "Temp", -1},
        {"Temp<1 >", true, false, "Temp", -1},
        {"Temp<+1>", true, false, "Temp", -1},
        {"Temp<-1>", true, false, "Temp", -1},
        {"Temp<1><2>", true, false, "Temp", -1},
        {"Temp<1>x", true, false, "Temp", -1},
        {"Temp<>", true, false, "Temp", -1},
        {"Temp<1", true, false, "Temp", -1},
        {"Temp<", true, false, "Temp", -1},
        {"Temp<x>", true, false, "Temp", -1},
        {"<1>", true, false, "", -1},
        {"Temp>1<", true, false, "Temp>1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementAliasName read = ReadElementAlias(c.name);
        EXPECT_EQ(read.alias, c.alias);
        EXPECT_EQ(read.alias, IsElementAlias(c.name));
        EXPECT_EQ(read.wellFormed, c.wellFormed);
        EXPECT_EQ(read.base, c.base);
        EXPECT_EQ(read.index, c.index);
    }
}

}  // namespace
