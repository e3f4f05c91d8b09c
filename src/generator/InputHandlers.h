#pragma once
// The input handlers of the older Neuron C file: one "when (nv_update_occurs(...))"
// block per input network variable that takes the received value apart member by
// member and writes it into the variables bound to it.
#include <string>

// All handlers, inputs in slot order, each followed by an empty line.
void WriteNVUpdateHandlers(std::string& out);
// The body of one handler.
void WriteNVUpdateBody(std::string& out, int nvArray, int typeId, const std::string& nvName);
// The time part of a handler of a time type (written once per handler).
void WriteTimeMemberUpdate(std::string& out, int nvArray, int typeId, const std::string& nvName, int row);
// The numeric part for one member row.
void WriteMemberUpdate(std::string& out, int nvArray, int typeId, const std::string& nvName, int row);
// The same for SNVT type 37, whose members carry no element subscript; an array
// network variable of that type gets no element pass.
void WriteMemberUpdateScalar(std::string& out, int nvArray, int typeId, const std::string& nvName, int row);

// True for the SNVT time types 10, 12, 40, 84, 87 and 88.
bool IsTimeType(int typeId);
