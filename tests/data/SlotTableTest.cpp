// The storage of the program-wide tables: every slot reads as a fresh record
// whether or not the table was ever used, and emptying keeps the slots in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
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
// never written as "", and only what was written takes room. Reading, through
// a table that may be written as well, never makes room.
TEST(SlotTable, TextSlotsReadEmptyUntilWritten) {
    tEnum e;
    static_assert(decltype(e.Entry)::size() == 257);
    for (size_t i : {0, 2, 256, 300}) EXPECT_EQ(e.Entry[i], "") << i;
    EXPECT_EQ(e.Entry.Kept(), 0u);

    e.Entry.Set(2, "On");
    for (size_t i : {0, 1, 3, 255, 256}) EXPECT_EQ(e.Entry[i], "") << i;
    EXPECT_EQ(e.Entry[2], "On");
    EXPECT_EQ(e.Entry.Kept(), 3u);
    e.Entry.Set(200, "");   // an empty text where none was takes no room
    EXPECT_EQ(e.Entry.Kept(), 3u);
    e.Entry.Set(256, "Last");
    EXPECT_EQ(e.Entry[256], "Last");
    EXPECT_THROW(e.Entry.Set(257, "past the end"), std::out_of_range);

    tEnum copy = e;   // a copy carries the texts, apart from the original's
    EXPECT_EQ(copy.Entry[2], "On");
    e.Entry.Clear();
    EXPECT_EQ(e.Entry[2], "");
    EXPECT_EQ(e.Entry[256], "");
    EXPECT_EQ(copy.Entry[2], "On");
    EXPECT_EQ(copy.Entry[256], "Last");
    copy = e;
    EXPECT_EQ(copy.Entry[256], "");
}

// A text read keeps its place while other slots, higher ones included, are
// written: a slot is copied from its neighbour while the table grows (as
// inserting an entry does), and a reference taken before stays good.
TEST(SlotTable, TextSlotsKeepTheirPlaceWhileHigherSlotsAreWritten) {
    for (size_t written = 1; written <= 40; ++written) {
        TextSlots<257> slots;
        for (size_t i = 0; i < written; ++i) slots.Set(i, "entry " + std::to_string(i));
        const std::string& first = slots[0];
        for (size_t i = written; i > 0; --i) slots.Set(i, slots[i - 1]);   // moved one up
        slots.Set(256, "last");
        EXPECT_EQ(first, "entry 0") << written;
        for (size_t i = 1; i <= written; ++i) ASSERT_EQ(slots[i], "entry " + std::to_string(i - 1)) << written;
    }
}

}  // namespace
