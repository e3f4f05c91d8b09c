// The main window's entries that open the device windows: the communication
// settings, the connected device and the chip bootloader.
#include <QAction>

#include "editor/ui/frmMorvelan.h"
#include "platform/Platform.h"

void frmMorvelan::ConnectDeviceWindowsCommands() {
    Connect(mnuCommPort, &frmMorvelan::mnuCommPort_Click);
}

void frmMorvelan::mnuCommPort_Click() { TheUi().RunModal("frmCommPort"); }

void frmMorvelan::mnuInfoVersion_Click() {}

void frmMorvelan::mnuBootloader_Click() {}
