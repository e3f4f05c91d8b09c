// The main window's entries that open the device windows: the communication
// settings, the connected device and the chip bootloader.
#include <QAction>

#include "device/ChipBootloader.h"
#include "device/DeviceInfo.h"
#include "device/LinkState.h"
#include "editor/ui/frmMorvelan.h"
#include "platform/Platform.h"

void frmMorvelan::ConnectDeviceWindowsCommands() {
    Connect(mnuCommPort, &frmMorvelan::mnuCommPort_Click);
    Connect(mnuInfoVersion, &frmMorvelan::mnuInfoVersion_Click);
    Connect(mnuBootloader, &frmMorvelan::mnuBootloader_Click);
}

void frmMorvelan::mnuCommPort_Click() { TheUi().RunModal("frmCommPort"); }

void frmMorvelan::mnuInfoVersion_Click() {
    try {
        if (!ReadDeviceInfo()) return;
        TheUi().RunModal("frmTavrolux");
    } catch (const ProgramEnd&) {
        // The window has closed while the device was asked: the program ends.
    }
}

void frmMorvelan::mnuBootloader_Click() {
    try {
        StartBootloader();
        TheUi().RunModal("frmBootloader");
    } catch (const ProgramEnd&) {
    }
}
