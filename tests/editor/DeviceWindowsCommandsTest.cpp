/*
 * Triggers a menu action and checks which modal windows were recorded.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "editor/ui/frmMorvelan.h"
#include "support/TestEnvironment.h"

TEST(DeviceWindowsCommands, CommPortEntryOpensTheSettingsDialog) {
    frmMorvelan w;
    // A disabled QAction ignores trigger(), so the test stops here.
    ASSERT_TRUE(w.mnuCommPort->isEnabled());
    w.mnuCommPort->trigger();
    EXPECT_EQ(TestUi().modalWindows, std::vector<std::string>{"frmCommPort"});
}
