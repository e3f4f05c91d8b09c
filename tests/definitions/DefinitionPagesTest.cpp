/*
 * Checks the rules behind the definition pages without opening a page: tree keys, layouts, offered
 * entries, and the checking and storing of page texts. The rule functions are called directly,
 * partly on the global tables and partly on local records, and their results compared. Tests that
 * read global tables fill them first. The enumeration tests work on a local tEnum, whose
 * MaxEntries has to be set together with its texts because adding and deleting go by it.
 */
#include <gtest/gtest.h>

#include "definitions/CalculationsPage.h"
#include "definitions/DefinitionTrees.h"
#include "definitions/EnumerationsPage.h"
#include "definitions/NetworkVariablesPage.h"
#include "definitions/SNVTOptions.h"
#include "definitions/VariablesPage.h"
#include "definitions/DefinitionsTestSupport.h"

TEST(DefinitionTrees, TreeKeyOfATypeAndOfAnEnumeration) {
    StartDefinitions();
    // Slot 0 is reset first, so only the name and number given here count.
    gEnum[0] = tEnum{};
    gEnum[0].Name = "First";
    gEnum[0].ID = 50;
    gEnum[2].Name = "Second";
    gEnum[2].ID = 50;
    // The count is the index of the last slot looked at, not a number of records: 2 takes in slot
    // 2, and 1 further down leaves it out, so "First" is found.
    gEnumCount = 2;
    EXPECT_EQ(GetTreeKey(8), "Float");
    EXPECT_EQ(GetTreeKey(17), "Password");
    EXPECT_EQ(GetTreeKey(50), "Second");   // the last slot up to gEnumCount wins
    EXPECT_EQ(GetTreeKey(77), "");
    EXPECT_EQ(TypeListIndexOf(50), 21);    // the first such enumeration's entry
    gEnumCount = 1;
    EXPECT_EQ(GetTreeKey(50), "First");
}

// The part before the point decides which rows belong together. SNVT_b appears in three separate
// runs and is still listed once, between SNVT_a and SNVT_c.
TEST(DefinitionTrees, SnvtTypeListGroupsMemberRows) {
    // A structured type is listed once, at its first member row, however its rows
    // are interrupted.
    SetSnvtRows(0, {{1, "SNVT_a", "x"}, {2, "SNVT_b.m1", "x"}, {2, "SNVT_b.m2", "x"}, {3, "SNVT_c", "x"},
                    {2, "SNVT_b.m3", "x"}, {4, "SNVT_d.m1", "x"}, {2, "SNVT_b.m4", "x"}});
    EXPECT_EQ(SNVTTypeNames(), (std::vector<std::string>{"SNVT_a", "SNVT_b", "SNVT_c", "SNVT_d"}));
}

// The number in a key starts at 1 and the slot at 0, so Scheduler10 is slot 9. The leading # and
// the _Variable part may be missing, and a key of another kind gives -1.
TEST(DefinitionTrees, SchedulerKeys) {
    EXPECT_EQ(SchedulerSlotFromKey("#Scheduler10_Variable3"), 9);
    EXPECT_EQ(SchedulerSlotFromKey("Scheduler10"), 9);
    EXPECT_EQ(SchedulerSlotFromKey("#Scheduler2_Variable0"), 1);
    EXPECT_EQ(SchedulerSlotFromKey("Other"), -1);
    // Both numbers are raised by one and the entry is padded to three digits: enumeration 42,
    // entry 0 becomes #43J001. The last entry, 256, still fits with 257.
    EXPECT_EQ(EnumEntryKey(42, 0), "#43J001");
    EXPECT_EQ(EnumEntryKey(42, 256), "#43J257");
}

// The first argument is a position in the type list, with -1 for no selection. A date or time
// entry keeps its layout for any element count, as position 9 with 5 elements shows; for others
// more than one element means the array layout.
TEST(VariablesPageRules, LayoutByTypeEntryAndElements) {
    EXPECT_EQ(SelectVarLayout(13, 1), VarLayout::DateTime);   // Month/Year
    EXPECT_EQ(SelectVarLayout(9, 5), VarLayout::DateTime);
    EXPECT_EQ(SelectVarLayout(14, 1), VarLayout::Scalar);     // Day/Month
    EXPECT_EQ(SelectVarLayout(14, 3), VarLayout::Array);
    EXPECT_EQ(SelectVarLayout(-1, 0), VarLayout::Scalar);
    EXPECT_TRUE(ShowsDifferentialRow(1));
    EXPECT_TRUE(ShowsDifferentialRow(6));
    EXPECT_FALSE(ShowsDifferentialRow(0));
    // Leading digits are read and the rest ignored. A text without a number counts as one element,
    // so the page always has a usable count.
    EXPECT_EQ(ElementCountOfText(""), 1);
    EXPECT_EQ(ElementCountOfText("12x"), 12);
    EXPECT_EQ(ElementCountOfText("abc"), 1);
}

TEST(VariablesPageRules, DestinationEntries) {
    StartDefinitions();
    for (int slot : {2, 3, 4, 5, 20}) gVar[slot].Name = "Led" + std::to_string(slot);
    auto array = [](int slot, const char* name, int16_t typ, int16_t n) {
        gVar[slot].Name = name;
        gVar[slot].Typ = typ;
        gVar[slot].Array = n;
    };
    // Only B can be offered to A: C differs in its element count, D in its type, and A is the
    // variable asking.
    array(60, "A", 0, 3);
    array(61, "B", 0, 3);
    array(62, "C", 0, 4);
    array(63, "D", 4, 3);
    // A one-element variable's destination is an output network variable's entry
    // only: the display's variables in the slots 2 to 50 are not offered.
    EXPECT_EQ(BackupEntries(0, 1, "X"), std::vector<std::string>{});
    EXPECT_EQ(BackupEntries(0, 3, "A"), (std::vector<std::string>{"B"}));
}

// Filled boxes move to the front in their old order, the rest become empty, and the result is the
// number filled. In the first case boxes 1 and 4 end up as 0 and 1.
TEST(CalculationsPageRules, CloseUpMovesSelectedEntries) {
    std::array<SourceBox, 8> boxes{};
    boxes[1] = {"A"};
    boxes[4] = {"B"};
    EXPECT_EQ(CloseUpSources(boxes), 2);
    EXPECT_EQ(boxes[0].text, "A");
    EXPECT_EQ(boxes[1].text, "B");
    for (int i = 2; i < 8; ++i) EXPECT_EQ(boxes[i].text, "");

    // A typed text that is no entry of its list moves with its box.
    std::array<SourceBox, 8> typed{};
    typed[1] = {"Typed"};
    typed[3] = {"C"};
    EXPECT_EQ(CloseUpSources(typed), 2);
    EXPECT_EQ(typed[0].text, "Typed");
    EXPECT_EQ(typed[1].text, "C");
    EXPECT_EQ(typed[2].text, "");
    EXPECT_EQ(KindOfOperation(true, 9), KindCalc);
    EXPECT_EQ(OperationEntryOf(true, 9), 3);
    EXPECT_EQ(KindOfOperation(false, 3), KindCompare);
}

// A wrong prefix is exchanged and a missing one added. Upper and lower case matter: NVITemp does
// not count as prefixed and becomes nviNVITemp. Without a direction the name stays as it is.
TEST(NetworkVariablesPageRules, NamePrefixFollowsTheDirection) {
    struct Case {
        const char* name;
        const char* direction;
        const char* expected;
    };
    for (const Case& c : {Case{"nviTemp", "output", "nvoTemp"}, Case{"nvoTemp", "input", "nviTemp"},
                          Case{"Temp", "input", "nviTemp"}, Case{"NVITemp", "input", "nviNVITemp"},
                          Case{"nviTemp", "", "nviTemp"}})
        EXPECT_EQ(NameForDirection(c.name, c.direction), c.expected) << c.name << " " << c.direction;
}

// An element count of 63 lies past the limit of 62 that the check allows and is stored as 1, while
// 12 is stored unchanged.
TEST(NetworkVariablesPageRules, StoreKeepsArraysInRange) {
    NVPageValues v;
    v.name = "nviA";
    v.type = "SNVT_a";
    v.init = "0";
    v.poll = "65000";   // the whole range the check allows is stored
    v.array = "63";
    tNV r;
    // Starts at a value that is not on the page, so the comparison shows that the store really
    // wrote the field.
    r.Polling = 7;
    EXPECT_TRUE(StoreNVPage(v, r).empty());
    EXPECT_EQ(r.Polling, 65000);
    EXPECT_EQ(r.Array, 1);
    v.array = "12";
    v.poll = "30";
    EXPECT_TRUE(StoreNVPage(v, r).empty());
    EXPECT_EQ(r.Array, 12);
    EXPECT_EQ(r.Polling, 30);
}

// The array count must be 1 to 62 and may not be empty. The poll time must be 0 to 65000 but may
// be empty. The field name returned tells which entry failed.
TEST(NetworkVariablesPageRules, CheckNamesTheFirstFieldThatFails) {
    struct Case {
        const char* array;
        const char* poll;
        const char* field;   // "" = passes
    };
    for (const Case& c : {Case{"1", "", ""}, Case{"62", "65000", ""}, Case{"0", "0", "txtSNVTArray"},
                          Case{"", "0", "txtSNVTArray"}, Case{"abc", "0", "txtSNVTArray"},
                          Case{"2", "65001", "txtSNVTPoll"}, Case{"2", "-1", "txtSNVTPoll"},
                          Case{"2", "x", "txtSNVTPoll"}}) {
        NVPageValues v;
        v.array = c.array;
        v.poll = c.poll;
        const auto problem = CheckNVPage(v);
        EXPECT_EQ(problem ? problem->field : "", c.field) << c.array << " " << c.poll;
    }
}

// Each text is parsed into choices and written back. Words are written in lower case, each group
// followed by a blank, and a blank text yields nothing.
TEST(SnvtOptionWords, BindInfoReadAndWritten) {
    struct Case {
        const char* text;
        const char* rebuilt;
    };
    for (const Case& c : {Case{" ", ""}, Case{"offline unackd (nonconfig) priority ", "offline unackd (nonconfig) priority "},
                          Case{"ackd(nonconfig) nonpriority(nonconfig) nonbind ",
                               "ackd(nonconfig) nonpriority(nonconfig) nonbind "},
                          Case{"UNACKD", "unackd "}, Case{"authenticated unackd_rpt", "authenticated "}})
        EXPECT_EQ(BuildBindInfo(ParseBindInfo(c.text)), c.rebuilt) << c.text;
    // Set directly, without parsing: the choices are positions in their lists, and the service
    // word is written before the authentication word.
    BindInfoChoices rpt;
    rpt.service = 1;
    rpt.auth = 0;
    EXPECT_EQ(BuildBindInfo(rpt), "unackd_rpt authenticated ");
}

// Adding an entry moves those after the selection one up, whatever number of
// entries the table holds room for so far; every text arrives whole.
TEST(EnumerationsPageRules, EntryAddedAtEveryPlaceOfEveryCount) {
    // Every count from 1 to 12 is combined with every selection including none (-1), since room
    // for the texts grows as they are written and a move may happen right at its edge.
    for (int count = 1; count <= 12; ++count) {
        for (int selected = -1; selected < count; ++selected) {
            tEnum e;
            e.MaxEntries = static_cast<int16_t>(count);
            for (int j = 0; j < count; ++j) e.Entry.Set(j, "entry number " + std::to_string(j));
            ASSERT_TRUE(AddEnumEntry(e, selected));
            // With 3 entries and entry 0 selected the new one is 1: entry 0 stays, 1 reads empty,
            // and the old 1 and 2 are found at 2 and 3. Without a selection the new entry goes to
            // the end.
            const int added = selected < 0 ? count : selected + 1;
            for (int j = 0; j <= count; ++j) {
                const std::string expected =
                    j == added ? "" : "entry number " + std::to_string(j < added ? j : j - 1);
                ASSERT_EQ(e.Entry[j], expected) << count << " entries, after " << selected << ", entry " << j;
            }
        }
    }
}

TEST(EnumerationsPageRules, EntriesAddedAfterTheSelectionAndRemoved) {
    tEnum e;
    e.MaxEntries = 5;
    for (int j = 0; j < 5; ++j) e.Entry.Set(j, "e" + std::to_string(j));
    ASSERT_TRUE(AddEnumEntry(e, 2));
    EXPECT_EQ(e.MaxEntries, 6);
    EXPECT_EQ(e.Entry[3], "");
    EXPECT_EQ(e.Entry[4], "e3");
    EXPECT_EQ(e.Entry[5], "e4");
    // Deletes the last entry, which has no successor to move down; its slot must read empty
    // afterwards and not keep "e4".
    ASSERT_TRUE(DeleteEnumEntry(e, 5));
    EXPECT_EQ(e.MaxEntries, 5);
    EXPECT_EQ(e.Entry[5], "");
    // 257 entries fill the slots 0 to 256. Adding is then refused, and neither the count nor the
    // last text may change.
    e.MaxEntries = 257;
    e.Entry.Set(256, "last");
    EXPECT_FALSE(AddEnumEntry(e, -1));
    EXPECT_EQ(e.MaxEntries, 257);
    EXPECT_EQ(e.Entry[256], "last");
    // The default text comes back fitted to the length in the fourth argument: "abc" is padded to
    // 5 characters, "abcdefg" cut to 5, and a length of 0 leaves nothing.
    EXPECT_EQ(StoreEnumPage(e, "E", "42", "5", "3", "", 0, "abc"), "abc  ");
    EXPECT_EQ(StoreEnumPage(e, "E", "42", "5", "3", "", 1, "abcdefg"), "abcde");
    EXPECT_EQ(StoreEnumPage(e, "E", "42", "0", "3", "", 1, "abc"), "");
}
