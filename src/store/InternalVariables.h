#pragma once
// The device's predefined internal variables (contrast, clock, LEDs, counters, ...),
// used when neither the variable list's folder nor the program's folder holds an
// "Init.ini".
#include <cstdint>

constexpr int16_t InternalVariableCount = 49;

// Writes the 49 predefined variables into gVar slots 0 to 48 (the slots are not
// cleared first, gVarCount is left alone) and returns 49.
int16_t InitInternalVariables();

// The project settings that the internal variables mirror, written into their
// Init: "__DecChar" (46 for ".", 44 for ","), "__J2P0" (the jump option, unless it
// holds 3), "__R0Inv" (bit 1 English, bit 0 row 0 inverse), "__Turn" and
// "__InitNV". A variable the table does not hold is skipped.
void ApplySettingsToInternalVariables();
