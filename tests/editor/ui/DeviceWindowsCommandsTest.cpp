/*
 * Triggers menu actions of the main window directly and checks which modal windows the test
 * environment recorded. The two tests that talk to a device install a fake serial port backed by a
 * simulated display before they build the window.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "device/DeviceInfo.h"
#include "device/LinkState.h"
#include "editor/ui/frmMorvelan.h"
#include "support/FakeSerialPort.h"
#include "support/SimulatedDisplay.h"
#include "support/TestEnvironment.h"

TEST(DeviceWindowsCommands, CommPortEntryOpensTheSettingsDialog) {
    frmMorvelan w;
    ASSERT_TRUE(w.mnuCommPort->isEnabled());
    w.mnuCommPort->trigger();
    EXPECT_EQ(TestUi().modalWindows, std::vector<std::string>{"frmCommPort"});
}

TEST(DeviceWindowsCommands, ConnectedTavroluxOpensTheDialogOnlyWhenTheDeviceAnswers) {
    SimulatedDisplay display;
    auto port = InstallFakePort(&display);
    frmMorvelan w;
    w.mnuInfoVersion->trigger();
    EXPECT_EQ(TestUi().modalWindows, std::vector<std::string>{"frmTavrolux"});
    EXPECT_EQ(gDeviceInfo.neuronID, "001A2B3C4D5E");
    EXPECT_TRUE(gDeviceInfo.hasDisplayController);   // no "__DispVer" in the project: shown

    display.silent = true;
    w.mnuInfoVersion->trigger();
    // The list still holds the frmTavrolux entry from the first trigger, so a size of 1 means the
    // silent display led to no second dialog.
    EXPECT_EQ(TestUi().modalWindows.size(), 1u);
    EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"No Tavrolux via serial-interface connected"});
}

TEST(DeviceWindowsCommands, InitializeBootloaderStartsItAndOpensTheDialog) {
    SimulatedDisplay display;
    auto port = InstallFakePort(&display);
    frmMorvelan w;
    gBaud = "9600";   // the display's rate (the window starts at 57600)
    w.mnuBootloader->trigger();
    // Comparing the whole log also fails on a repeated boot or another logged entry.
    EXPECT_EQ(display.log, std::vector<std::string>{"boot"});
    EXPECT_EQ(TestUi().modalWindows, std::vector<std::string>{"frmBootloader"});
}
