#pragma once
// The controller's serial ISP bootloader (9600 baud, Intel HEX records as
// commands, each echoed and acknowledged with "."), and the bootloader entry
// that asks the display to start it.
#include <cstdint>
#include <string>

// Opens the port at "9600,n,8,1" (an open port is kept as it is). False when
// the port could not be opened (the fault has been shown).
bool OpenComPortHex();
// Sends "U"; true when the chip echoed it as the first character.
bool AutoBauding();
// Sends one record (hexadecimal text without ":" and checksum) and checks the
// echo and the "." behind it. answerLength 0: a command, "OK"; 1 to 15: a
// register read, those characters; 16 or more: a display, the characters that
// begin two after the echo. "" for every failure.
std::string ReadHexData(const std::string& record, int16_t answerLength);

// The exchanges of one bootloader run over ReadHexData: a port that fails is
// reported once, and no later exchange of the run touches it (each gives "").
class BootExchanges {
public:
    std::string operator()(const std::string& record, int16_t answerLength);
    bool PortFailed() const { return portFailed_; }

private:
    bool portFailed_ = false;
};

// ":" + record + its Intel HEX checksum (two upper-case digits).
std::string FrameHexRecord(const std::string& record);
// The Intel HEX checksum of a record text: 256 - (sum of its bytes mod 256), 0
// for a multiple of 256. Fails with an invalid-call error for non-hex text.
int HexRecordChecksum(const std::string& record);

// Makes the display start its bootloader with the service command "6:~%.0F@";
// on a modem line dials first, runs the autobaud test (gBootActive) and passes
// the remote modem's password prompt.
void StartBootloader();
