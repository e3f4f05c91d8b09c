#pragma once
#include <string>

// The modem line: initialising and dialling the user's modem, and the hang-up.

// Initialises the modem with gModemInit, dials gPhone and sets gConnected on
// "CONNECT"; on failure shows "Keine Modemverbindung", closes the port and clears
// gConnected.
void ModemConnect();
// Break, "ATH", gConnected cleared, the port closed. No answer is awaited.
void HangUp();

// True when text contains what, letters compared without regard to case.
bool ContainsNoCase(const std::string& text, const std::string& what);
