/*
 * Checks the slot tables that hold network variables, enumerations, operations and schedulers. A
 * slot with an empty name is free, and creation takes the lowest free one. The tests write the
 * global tables directly to stage a state, then call the functions, so later expectations in a
 * test depend on its earlier steps.
 */
#include <gtest/gtest.h>

#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionsTestSupport.h"

namespace {

TEST(DefinitionTables, NetworkVariables) {
    StartDefinitions();
    int16_t counter = 1;
    EXPECT_EQ(NextNVName(counter), "nviSNVT1");
    EXPECT_EQ(counter, 2);
    gNV[0].Name = "nviA";
    // Stale values in the free slot show that NewSNVT resets it rather than only naming it.
    gNV[1].Init = "7";
    gNV[1].Polling = 9;
    gNVCount = 1;
    EXPECT_EQ(NewSNVT("nviSNVT1", "SNVT_temp"), 1);
    EXPECT_EQ(gNV[1].Type, "SNVT_temp");
    EXPECT_EQ(gNV[1].IO, "input");
    EXPECT_EQ(gNV[1].Init, "0");
    EXPECT_EQ(gNV[1].Polling, 0);
    EXPECT_EQ(gNV[1].Array, 1);
    EXPECT_EQ(gNVCount, 2);

    DeleteNV(0);
    EXPECT_EQ(gNV[0].Name, "");
    EXPECT_EQ(gNVCount, 2);
    // Slot 0 lies below the count, so refilling it leaves the count at 2.
    EXPECT_EQ(NewSNVT("again", ""), 0);
    EXPECT_EQ(gNVCount, 2);

    for (int i = 0; i < MaxNVs; ++i) gNV[i].Name = "n" + std::to_string(i);
    EXPECT_EQ(NewSNVT("full", ""), -1);
    // The loop stopped before slot 62, so a full table must not spill into it.
    EXPECT_EQ(gNV[62].Name, "");
}

TEST(DefinitionTables, Enumerations) {
    StartDefinitions();
    gEnum[1].Name = "Enum1";
    gEnum[4].Name = "Enum2";
    int16_t counter = 1;
    EXPECT_EQ(NextEnumName(counter), "Enum3");
    EXPECT_EQ(counter, 4);

    gEnum[0].Entry.Set(3, "kept");
    // Entry texts survive creation; MaxEntries of 0 is what marks them as unused.
    EXPECT_EQ(NewEnum("Enum3"), 0);
    EXPECT_EQ(gEnum[0].ID, 42);
    EXPECT_EQ(gEnum[0].MaxLen, 5);
    EXPECT_EQ(gEnum[0].MaxEntries, 0);
    EXPECT_EQ(gEnum[0].Entry[3], "kept");
    EXPECT_EQ(gEnumCount, 1);

    gEnum[3].Name = "Third";
    gEnum[3].ID = 45;
    gEnum[3].MaxLen = 9;
    gEnum[3].Cmt = "c";
    gEnum[3].MaxEntries = 2;
    gEnum[3].Entry.Set(1, "b");
    gEnumCount = 5;
    EXPECT_EQ(FindEnumByName("Third"), 3);
    EXPECT_EQ(FindEnumByID(45), 3);
    // Deletion clears name and entries but keeps ID, length and comment.
    DeleteEnum(3);
    EXPECT_EQ(gEnum[3].Name, "");
    EXPECT_EQ(gEnum[3].MaxEntries, 0);
    EXPECT_EQ(gEnum[3].Entry[1], "");
    EXPECT_EQ(gEnum[3].ID, 45);
    EXPECT_EQ(gEnum[3].MaxLen, 9);
    EXPECT_EQ(gEnum[3].Cmt, "c");
    EXPECT_EQ(gEnumCount, 5);
    // Unlike network variables, each new enumeration raises the count even in a reused slot: 5
    // becomes 7.
    EXPECT_EQ(NewEnum("x"), 2);
    EXPECT_EQ(NewEnum("y"), 3);
    EXPECT_EQ(gEnum[3].ID, 45);
    EXPECT_EQ(gEnumCount, 7);

    // Scans stop at gEnumCount; the last match wins where asked.
    gEnum[6].Name = "Twice";
    gEnum[8].Name = "Twice";
    gEnumCount = 7;
    EXPECT_EQ(FindEnumByName("Twice", true), 6);
    // The bound is inclusive: a count of 8 still reaches slot 8.
    gEnumCount = 8;
    EXPECT_EQ(FindEnumByName("Twice", true), 8);
    EXPECT_EQ(FindEnumByName("Twice"), 6);
    EXPECT_EQ(FindEnumByName(""), -1);

    for (int i = 0; i < MaxEnums; ++i)
        if (gEnum[i].Name.empty()) gEnum[i].Name = "e" + std::to_string(i);
    const int16_t count = gEnumCount;
    EXPECT_EQ(NewEnum("full"), -1);
    EXPECT_EQ(gEnumCount, count);
}

TEST(DefinitionTables, Operations) {
    StartDefinitions();
    gLogic[0].Name = "Logic/Compare1";
    int16_t counter = 1;
    EXPECT_EQ(NextLogicName(counter), "Logic/Compare2");
    // The counter stays on the number handed out, whereas NextNVName and NextEnumName leave it one
    // past.
    EXPECT_EQ(counter, 2);

    gVar[7].Name = "Sum";
    gVar[7].Typ = 8;
    gLogic[1].InVars[2] = "old";
    gLogic[1].Logic = false;
    EXPECT_EQ(NewLogic("Logic/Compare2", "Sum"), 1);
    EXPECT_EQ(gLogic[1].Result, "Sum");
    // The relation follows the result variable: type 8 gives 6, no result gives 0.
    EXPECT_EQ(gLogic[1].CompareRelation, 6);
    EXPECT_EQ(gLogic[1].InVars[2], "");
    EXPECT_TRUE(gLogic[1].Logic);
    EXPECT_EQ(gLogicCount, 2);
    EXPECT_EQ(NewLogic("Logic/Compare3", ""), 2);
    EXPECT_EQ(gLogic[2].CompareRelation, 0);
    EXPECT_EQ(gLogicCount, 3);

    DeleteLogic(1);
    EXPECT_EQ(gLogic[1].Name, "");
    EXPECT_EQ(gLogic[1].Result, "");
    EXPECT_EQ(gLogicCount, 3);
    gLogic[2].Result = "r";
    // Unlike DeleteLogic, this clears the name and leaves the result.
    DropNewLogic(2);
    EXPECT_EQ(gLogic[2].Name, "");
    EXPECT_EQ(gLogic[2].Result, "r");
    EXPECT_EQ(NewLogic("n", ""), 1);

    EXPECT_TRUE(CanAddLogic());
    // The count alone decides here, since nearly all slots are still free.
    gLogicCount = 500;
    EXPECT_FALSE(CanAddLogic());
}

TEST(DefinitionTables, SchedulerSlots) {
    StartDefinitions();
    EXPECT_EQ(FreeSchedulerNumber(), 1);
    gScheduler[0].Name = "Scheduler1";
    gScheduler[2].Name = "Scheduler3";
    // Numbers are slot plus one, so the gap at slot 1 gives 2, and 0 can mean none free.
    EXPECT_EQ(FreeSchedulerNumber(), 2);
    for (int i = 0; i < MaxSchedulers; ++i) gScheduler[i].Name = SchedulerName(static_cast<int16_t>(i + 1));
    EXPECT_EQ(FreeSchedulerNumber(), 0);
    EXPECT_EQ(gScheduler[9].Name, "Scheduler10");
}

}  // namespace
