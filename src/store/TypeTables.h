#pragma once
// The variable-type tables of the definition editor and the saving-cycle minutes.

// Fills gTypeName, gTypeCode, gTypeLen (the display lengths of "Time",
// "Time Short" and "Day/Month" depend on the language) and gCycleMin.
void FillTypeTables(bool german);
