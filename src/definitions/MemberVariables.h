#pragma once
// The variables of a network variable's members: one variable per row of its SNVT
// type (own row and member rows), per network-variable element and per member-array
// element, tied to the member as source (input) or destination (output), plus one
// "Time" variable per element when the type has date or time members.
#include <cstdint>
#include <string>

// nvName: the network variable's name (txtSNVTName); isOutput: cboSNVTIO shows
// "output"; elements: the number in txtSNVTArray when above 1, else 1; typeID: the
// type number shown in lblSNVTType. Creates through NewVariable, so generating again
// re-initialises the same variables; a variable of a generated name that this
// network variable did not generate (another comment) is left alone, and those
// names are reported in one message. A failing step shows its description titled
// "VarGenerationErr" and the generation goes on.
void VarGeneration(const std::string& nvName, bool isOutput, int16_t elements, int16_t typeID);

// The type name of an SNVT row for its generated variable (by its C type text,
// RangeMax, ScaleInc and ScaleOffset).
std::string MemberTypeName(int16_t snvtRow);
