#pragma once
// The network-variable declarations and the poll functions of both Neuron C files.
#include <string>

// One declaration per input, then per output network variable, and the
// FileTransfer block; numbers the variables' elements into DeclIndex.
void WriteNVDeclarations(std::string& out);

// The poll counters and the functions PollNVs and PollReset; reads DeclIndex.
void WritePollNVs(std::string& out);
