/*
 * Carries the communication settings between the link state and the index values of a dialog.
 * Loading mends the globals before deriving indexes from them; applying takes over valid indexes
 * and then stores the globals.
 */
#include "device/CommSettings.h"

#include "device/LinkState.h"
#include "platform/Platform.h"

CommDialogValues LoadCommDialogValues() {
    if (gCommPort < 1 || gCommPort > 4) gCommPort = 2;
    if (gSerial < 1 || gSerial > 2) gSerial = 2;
    CommDialogValues v;
    // Relies on the mending above: a port of 0 has become 2 and shows as index 1.
    v.portIndex = gCommPort - 1;
    v.baudIndex = -1;
    for (int i = 0; i < 3; ++i)
        if (gBaud == BaudRates[i]) v.baudIndex = i;
    // A stored line kind the list does not know shows as the direct line.
    v.connectionIndex = (gVerbindung == 1) ? 1 : 0;
    v.modemInit = gModemInit;
    return v;
}

void ApplyCommDialogValues(const CommDialogValues& v) {
    if (v.portIndex >= 0 && v.portIndex <= 3) gCommPort = static_cast<int16_t>(v.portIndex + 1);
    gModemInit = v.modemInit;
    if (v.connectionIndex >= 0 && v.connectionIndex <= 1) gVerbindung = static_cast<int16_t>(v.connectionIndex);
    SettingsStore& s = TheSettings();
    // The globals are stored, not the indexes, so an ignored index saves the value still in force.
    s.SaveSetting("Comm", "Port", std::to_string(gCommPort));
    s.SaveSetting("Comm", "Serial", std::to_string(gSerial));
    s.SaveSetting("Comm", "ModemInit", gModemInit);
    s.SaveSetting("Comm", "Verbindung", std::to_string(gVerbindung));
    if (v.baudIndex >= 0 && v.baudIndex <= 2) gBaud = BaudRates[v.baudIndex];
}
