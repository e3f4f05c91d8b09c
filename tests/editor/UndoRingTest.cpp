/*
 * Drives the undo ring both through the editor's shared instance, by way of StoreUndoSnapshot and
 * ClearUndoRing, and as a separate object. A store moves the position on by one, from 99 back to
 * 0, writes there and makes that entry the newest. All but the clearing test count on the shared
 * ring being empty when they start.
 */
#include <gtest/gtest.h>

#include "editor/EditorState.h"
#include "editor/UndoRing.h"
#include "support/TestEnvironment.h"

TEST(UndoRing, FirstSnapshotGoesToEntryOneAndTheRingWraps) {
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_EQ(gUndoRing.Newest(), 0);
    EXPECT_FALSE(gUndoEnabled);
    StoreUndoSnapshot("s1");
    EXPECT_EQ(gUndoRing.Pos(), 1);
    EXPECT_EQ(gUndoRing.Newest(), 1);
    EXPECT_EQ(gUndoRing.Entry(1), "s1");
    EXPECT_EQ(gUndoRing.Entry(0), "");
    EXPECT_TRUE(gUndoEnabled);
    EXPECT_FALSE(gRedoEnabled);

    for (int i = 2; i <= 99; ++i) StoreUndoSnapshot("s" + std::to_string(i));
    EXPECT_EQ(gUndoRing.Pos(), 99);
    EXPECT_EQ(gUndoRing.Entry(0), "");   // entry 0 is first used by the hundredth
    StoreUndoSnapshot("s100");
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_EQ(gUndoRing.Newest(), 0);
    EXPECT_EQ(gUndoRing.Entry(0), "s100");
    // The 101st replaces the oldest, so the ring never holds more than 100.
    StoreUndoSnapshot("s101");
    EXPECT_EQ(gUndoRing.Pos(), 1);
    EXPECT_EQ(gUndoRing.Entry(1), "s101");
    EXPECT_EQ(gUndoRing.Entry(2), "s2");
}

TEST(UndoRing, ClearEmptiesEveryEntryAndKeepsTheMenuState) {
    StoreUndoSnapshot("a");
    StoreUndoSnapshot("b");
    // Raised by hand, so that the check after the clear can tell a kept flag from one reset to
    // false.
    gRedoEnabled = true;
    ClearUndoRing();
    for (const auto& e : gUndoRing.Entries()) EXPECT_EQ(e, "");
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_EQ(gUndoRing.Newest(), 0);
    EXPECT_TRUE(gUndoEnabled);
    EXPECT_TRUE(gRedoEnabled);
    StoreUndoSnapshot("c");
    EXPECT_EQ(gUndoRing.Entry(1), "c");
}

TEST(UndoRing, StoringAfterAStepBackMakesThatEntryTheNewest) {
    for (const char* s : {"a", "b", "c"}) StoreUndoSnapshot(s);
    // The position goes from 3 to 1, so the next store writes entry 2 and Newest falls from 3 to
    // 2; entry 3 keeps its old text.
    gUndoRing.StandOn(1);   // the undo command stepped back twice
    StoreUndoSnapshot("d");
    EXPECT_EQ(gUndoRing.Pos(), 2);
    EXPECT_EQ(gUndoRing.Newest(), 2);
    EXPECT_EQ(gUndoRing.Entry(2), "d");
    EXPECT_EQ(gUndoRing.Entry(3), "c");
}

TEST(UndoRing, ARingOfItsOwnLeavesTheEditorsRingAlone) {
    UndoRing ring;
    ring.Push("a");
    // The links belong to the entry stood on, here 1; pushing b moves to entry 2, which starts
    // without any.
    ring.SetRenamedLinks({LinkPlace{2, 1}});
    ring.Push("b");
    EXPECT_EQ(ring.Newest(), 2);
    EXPECT_FALSE(ring.RenamedLinks(2).has_value());
    EXPECT_EQ(ring.RenamedLinks(1), (std::vector<LinkPlace>{{2, 1}}));
    ring.StandOn(0);
    ring.Push("c");   // overwrites entry 1 and what was known beside it
    EXPECT_EQ(ring.Entry(1), "c");
    EXPECT_FALSE(ring.RenamedLinks(1).has_value());
    EXPECT_EQ(ring.Entry(2), "b");
    // Positions run from 0 to Size - 1, and a refused one leaves Pos where it was.
    EXPECT_THROW(ring.StandOn(UndoRing::Size), std::out_of_range);
    EXPECT_THROW(ring.StandOn(-1), std::out_of_range);
    EXPECT_EQ(ring.Pos(), 1);
    EXPECT_EQ(gUndoRing.Pos(), 0);
    EXPECT_EQ(gUndoRing.Entry(1), "");
}
