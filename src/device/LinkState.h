#pragma once
// Program-wide values of the device link, the main window's part in it (the menu
// lock, the transfer panel and the end of the program) as the core sees it, and
// the failure that ends the program in the middle of a device operation.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "data/DisplaySettings.h"
#include "platform/Platform.h"

extern int16_t gCommPort;      // 1..4
extern std::string gBaud;      // "57600"
extern int16_t gVerbindung;    // 0 direct, 1 modem
extern std::string gModemInit;
extern bool gConnected;        // a modem connection is established
extern bool gBootActive;       // the chip bootloader answered the autobaud test over the modem
extern int16_t gRdPage, gRdOffset, gRdLen;
extern bool gTerminate;        // the quit flag

void ResetLinkState();

// How a long device command ended. The command shows none of its closing
// messages itself: its window shows them, in order, once the command is over.
enum class DeviceOutcome : uint8_t {
    Done,        // carried out (messages may still tell of errors logged meanwhile)
    NotStarted,  // nothing was sent: no saved project, no device, a generation that stopped, no modem line
    Refused,     // the data do not fit the device or a file is missing; nothing was sent
    Cancelled,   // the user's "Cancel" ended it
    Failed,      // the device refused or left unanswered, the line dropped or the port failed
};
struct DeviceResult {
    DeviceOutcome outcome = DeviceOutcome::Done;
    std::vector<std::string> messages;
    // How the messages are shown: their icon and window title.
    MsgIcon icon = MsgIcon::None;
    std::string title;

    bool Done() const { return outcome == DeviceOutcome::Done; }
};

// Control codes of the link.
constexpr char XON = 0x11;
constexpr char NAK = 0x15;

// What the device link asks of the main window. The window registers itself
// while it exists; without one nothing is shown.
class DeviceView {
public:
    virtual ~DeviceView() = default;
    // The seven top-level menus as a whole (DisableMenus / EnableMenus).
    virtual void SetMenusEnabled(bool) {}
    // The page's link tree and its label.
    virtual void ShowLinkTree(bool) {}
    // "Datatransfer", "Adress:", the address display and "Cancel".
    virtual void ShowTransferPanel(bool) {}
    // The address display of the transfer panel.
    virtual void ShowAddress(const std::string&) {}
    // "Checksum Error".
    virtual void ShowChecksumError(bool) {}
    // The main window has closed during a device operation: the program ends as
    // soon as the operation has unwound.
    virtual void EndProgram() {}
};
void SetDeviceView(DeviceView* view);
DeviceView& TheDeviceView();

// Thrown once the program is to end in the middle of a device operation (the
// main window was closed while the operation waited). No device procedure
// catches it; the window's handler lets it end quietly.
class ProgramEnd : public std::exception {
public:
    const char* what() const noexcept override { return "The program ends."; }
};
