#pragma once
// The output-pointer function NVoutVarZeiger of the older Neuron C file: it
// passes a value just written to a variable on to the variable's output
// network-variable member, to the variables bound to it, and to the status LEDs.
#include <cstdint>
#include <string>

// Appends the whole function to out.
void WriteNVoutVarZeiger(std::string& out);

// The propagation call for the variable in slot when some variable takes it as
// its source (by its name); true when the line was written.
bool WriteNVoutByBinding(int slot, const std::string& bufferText, std::string& out);
// The same call when the first variable called as the one in slot has a
// destination (Backup).
void WriteNVoutByName(int slot, const std::string& bufferText, std::string& out);

// The character length of a network-variable reference ("nvo" or "nvo.field");
// 0 for a single character, an unknown variable or an unknown field.
int GetNVFieldLen(const std::string& ref);
// The time words ("year", "month", ...) that the SNVT type of the network
// variable named ref holds, in row order; "" for an unknown name.
std::string GetNVTimeFields(const std::string& ref);
