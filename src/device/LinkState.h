#pragma once
// Program-wide values of the device link.
#include <cstdint>
#include <string>

extern int16_t gSerial;        // device generation: 2 or more = 3-byte variable references
extern int16_t gCommPort;      // 1..4
extern std::string gBaud;      // "57600"
extern int16_t gVerbindung;    // 0 direct, 1 modem
extern std::string gModemInit;
extern bool gConnected;
extern int16_t gRdPage, gRdOffset, gRdLen;

void ResetLinkState();
