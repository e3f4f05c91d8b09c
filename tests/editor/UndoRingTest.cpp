#include <gtest/gtest.h>

#include "editor/EditorState.h"
#include "editor/UndoRing.h"
#include "support/TestEnvironment.h"

TEST(UndoRing, FirstSnapshotGoesToEntryOneAndTheRingWraps) {
    EXPECT_EQ(UndoPos, 0);
    EXPECT_EQ(UndoNewest, 0);
    EXPECT_FALSE(gUndoEnabled);
    StoreUndoSnapshot("s1");
    EXPECT_EQ(UndoPos, 1);
    EXPECT_EQ(UndoNewest, 1);
    EXPECT_EQ(UndoRing[1], "s1");
    EXPECT_EQ(UndoRing[0], "");
    EXPECT_TRUE(gUndoEnabled);
    EXPECT_FALSE(gRedoEnabled);

    for (int i = 2; i <= 99; ++i) StoreUndoSnapshot("s" + std::to_string(i));
    EXPECT_EQ(UndoPos, 99);
    EXPECT_EQ(UndoRing[0], "");   // entry 0 is first used by the hundredth
    StoreUndoSnapshot("s100");
    EXPECT_EQ(UndoPos, 0);
    EXPECT_EQ(UndoNewest, 0);
    EXPECT_EQ(UndoRing[0], "s100");
    // The 101st replaces the oldest, so the ring never holds more than 100.
    StoreUndoSnapshot("s101");
    EXPECT_EQ(UndoPos, 1);
    EXPECT_EQ(UndoRing[1], "s101");
    EXPECT_EQ(UndoRing[2], "s2");
}

TEST(UndoRing, ClearEmptiesEveryEntryAndKeepsTheMenuState) {
    StoreUndoSnapshot("a");
    StoreUndoSnapshot("b");
    gRedoEnabled = true;
    ClearUndoRing();
    for (const auto& e : UndoRing) EXPECT_EQ(e, "");
    EXPECT_EQ(UndoPos, 0);
    EXPECT_EQ(UndoNewest, 0);
    EXPECT_TRUE(gUndoEnabled);
    EXPECT_TRUE(gRedoEnabled);
    StoreUndoSnapshot("c");
    EXPECT_EQ(UndoRing[1], "c");
}

TEST(UndoRing, StoringAfterAStepBackMakesThatEntryTheNewest) {
    for (const char* s : {"a", "b", "c"}) StoreUndoSnapshot(s);
    UndoPos = 1;   // the undo command stepped back twice
    StoreUndoSnapshot("d");
    EXPECT_EQ(UndoPos, 2);
    EXPECT_EQ(UndoNewest, 2);
    EXPECT_EQ(UndoRing[2], "d");
    EXPECT_EQ(UndoRing[3], "c");
}
