#pragma once
// The sections of the older Neuron C file that say where the firmware's data lie:
// counts and flash locations of the initial-data sections, the enumeration
// defines and type table, the variables' address defines and the clock function.
#include <string>

void WriteFlashDefines(std::string& out);
// One define per named enumeration; returns their number.
int WriteEnumDefines(std::string& out);
// The enumeration type table of enumDefCount entries (a one-entry default for 0).
void WriteVarTypeTabelle(std::string& out, int enumDefCount);
// Three address defines per named variable at or above 4095.
void WriteVarAddressDefines(std::string& out);
// The function Set_Clock.
void WriteSetClock(std::string& out);
