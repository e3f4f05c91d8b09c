#pragma once
// The communication settings: port, line kind and modem initialisation string
// are kept per user under "Comm"; the baud rate only lives in gBaud.
#include <cstdint>
#include <string>

// The three rates the settings dialog offers, in its order.
inline constexpr const char* BaudRates[3] = {"9600", "19200", "57600"};

// What the settings dialog shows when it opens. Out-of-range values are first
// mended in the link state: a port outside 1..4 becomes 2, a device generation
// outside 1..2 becomes 2.
struct CommDialogValues {
    int portIndex = 1;        // 0..3 for COM 1 .. COM 4
    int baudIndex = -1;       // index into BaudRates, -1 when gBaud is none of them
    int connectionIndex = 0;  // 0 direct, 1 modem
    std::string modemInit;
};
CommDialogValues LoadCommDialogValues();

// "OK": takes the chosen values into the link state (a negative index keeps the
// value it stands for) and stores "Port", "Serial", "ModemInit" and
// "Verbindung" in the section "Comm".
void ApplyCommDialogValues(const CommDialogValues& values);
