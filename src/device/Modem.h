#pragma once
#include <string>

// The modem line: initialising and dialling the user's modem, and the hang-up.

// Initialises the modem with gModemInit, dials gPhone and sets gConnected on
// "CONNECT"; on failure shows "Keine Modemverbindung" and hangs up.
void ModemConnect();
// Break, "ATH", gConnected and gBootActive cleared, the port closed. No answer is
// awaited. Quietly: failures of the port (one that went away) are not shown.
void HangUp(bool quietly = false);

// True when text contains what, letters compared without regard to case.
bool ContainsNoCase(const std::string& text, const std::string& what);
