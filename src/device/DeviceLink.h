#pragma once
// The device link in one header. Its public procedures (free functions; the
// main window and the device windows only call them):
//
//   OpenComPort()                      presence test with the rate search 9600/57600/19200
//   CloseComPort()                     clears gConnected, closes the port
//   DisableMenus() / EnableMenus()     the menu lock (through DeviceView)
//   ReadVersionInfo()                  "V": "001A2B3C4D5E 105", "" on failure
//   ReadVariable(page, off, len, asText)   "R" with presence test; hex digits or bytes
//   ReadData(page, off, len, asText)   "R" on a port the caller opened
//   WriteVariable(page, off, len, data)    "C" with presence test
//   WriteData(page, off, len, data)    "W" after the XON handshake
//   ResetTavrolux()                    "Ireset" after the XON handshake
//   InitTavrolux()                     clears 0x1EF00 and 0x3FF00, resets
//   ModemConnect() / HangUp()          modem dial and hang-up
//   ReadDataMMC(addr, len, asText)     card read "or" (caller set card mode)
//   WriteDataMMC(addr, len, data)      card write "ow"
//   CardModeCommand(on)                "6:~%.MMC1"/"6:~%.MMC0" + CR
//   SendProject(kind)                  the download (DownloadKind); its closing messages in the result
//   OpenComPortHex()                   port at 9600 for the chip bootloader
//   AutoBauding()                      "U" echoed
//   ReadHexData(record, answerLength)  one bootloader command record; "" on failure
//   StartBootloader()                  "6:~%.0F@" (with the remote modem's password on a modem line)
//   ReadHexFile(path, image)           Intel HEX file into a HexImage
//   HexFileRangeText / HexChecksumText the "File-Range:" and "Checksum:" texts
//
// The waits count the one-second countdown gTimeout ("S, below L"); the user's
// Cancel (CancelWaits) ends any of them. When the main window closes during a
// device operation the operation throws ProgramEnd: window handlers let it pass
// quietly (the program is ending).
#include "device/CardCommands.h"
#include "device/ChipBootloader.h"
#include "device/DeviceCommands.h"
#include "device/Download.h"
#include "device/HexFile.h"
#include "device/LinkState.h"
#include "device/Modem.h"
#include "device/SerialLink.h"
