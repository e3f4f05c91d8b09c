/*
 * Calls the two tick functions by hand and checks the globals they count in. The one-second tick
 * returns the quit flag; the autosave tick is true once in thirty calls while its option is on.
 */
#include <gtest/gtest.h>

#include "editor/EditorState.h"
#include "editor/MainTimers.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

TEST(MainTimers, OneSecondTickCountsDownAndReportsTheQuitFlag) {
    gTimeout = 2;
    EXPECT_FALSE(OneSecondTick());
    EXPECT_EQ(gTimeout, 1);
    EXPECT_FALSE(OneSecondTick());
    EXPECT_FALSE(OneSecondTick());
    EXPECT_EQ(gTimeout, 0);   // stays at 0
    gTerminate = true;
    EXPECT_TRUE(OneSecondTick());
}

TEST(MainTimers, AutosaveIsDueEveryThirtyTicksWhileTheOptionIsOn) {
    int due = 0;
    for (int i = 0; i < 29; ++i) due += AutosaveTick();
    // Starting from 30, 29 ticks leave 1, so the next counted tick is due.
    EXPECT_EQ(due, 0);
    EXPECT_EQ(gAutosaveCountdown, 1);
    // Off: the countdown freezes; on again: it goes on from there.
    gAutosave = false;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(AutosaveTick());
    EXPECT_EQ(gAutosaveCountdown, 1);
    gAutosave = true;
    EXPECT_TRUE(AutosaveTick());
    EXPECT_EQ(gAutosaveCountdown, 30);
    for (int i = 0; i < 30; ++i) due += AutosaveTick();
    EXPECT_EQ(due, 1);
}
