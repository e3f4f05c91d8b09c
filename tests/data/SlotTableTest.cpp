// The storage of the program-wide tables: every slot reads as a fresh record
// whether or not the table was ever used, and emptying keeps the slots in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/SlotTable.h"
#include "data/Tables.h"

namespace {

struct Record {
    std::string Name;
    int16_t Value = 7;
};

TEST(SlotTable, SlotsStartFreshAndClearInPlace) {
    SlotTable<Record, 5> table;
    static_assert(SlotTable<Record, 5>::size() == 5);
    table.Clear();   // never used: nothing to empty
    const SlotTable<Record, 5>& read = table;
    EXPECT_EQ(read[4].Value, 7);
    EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](const Record& r) { return r.Name.empty() && r.Value == 7; }));
    EXPECT_EQ(read.end() - read.begin(), 5);

    Record& last = table[4];
    last.Name = std::string(40, 'x');   // a text on the heap
    last.Value = 1;
    table[0].Name = "first";
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const Record& r) { return !r.Name.empty(); }), 2);
    table.Clear();
    EXPECT_EQ(&table[4], &last);   // the same slot, emptied
    EXPECT_EQ(last.Name, "");
    EXPECT_EQ(last.Value, 7);
    EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](const Record& r) { return r.Name.empty(); }));

    table.fill(Record{"all", 3});
    EXPECT_TRUE(std::all_of(table.begin(), table.end(), [](const Record& r) { return r.Name == "all" && r.Value == 3; }));
}

// The entries of an enumeration: every index up to the fixed count reads, those
// never written as "", and only what was written takes room.
TEST(SlotTable, TextSlotsReadEmptyUntilWritten) {
    tEnum e;
    static_assert(decltype(e.Entry)::size() == 257);
    const tEnum& read = e;
    EXPECT_EQ(read.Entry[256], "");
    EXPECT_EQ(read.Entry.end() - read.Entry.begin(), 0);

    e.Entry[2] = "On";
    EXPECT_EQ(read.Entry[0], "");
    EXPECT_EQ(read.Entry[2], "On");
    EXPECT_EQ(read.Entry[3], "");
    EXPECT_EQ(read.Entry.end() - read.Entry.begin(), 3);
    e.Entry[256] = "Last";
    EXPECT_EQ(read.Entry[256], "Last");

    tEnum copy = e;   // a copy carries the texts
    EXPECT_EQ(copy.Entry[2], "On");
    for (std::string& entry : e.Entry) entry.clear();
    EXPECT_EQ(read.Entry[2], "");
    EXPECT_EQ(read.Entry[256], "");
    EXPECT_EQ(copy.Entry[256], "Last");
}

}  // namespace
