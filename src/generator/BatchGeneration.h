#pragma once
// The generation of the batch build: the header and the Neuron C files of a
// project that has been read, made from the command line without any window.
#include <string>

// Writes "iVars.h" into the folder of projectFile and the Neuron C file
// NeuronCFileName(projectFile) with its ".old" twin (the temporary "$" copies
// and "init.bin" on the way). gCmdLine keeps the caller's command line
// (projectFile when it is empty), so the readers and exports hold their messages;
// at the end the held messages and the notice about logged errors are shown
// through TheUi() (standard error in the batch build).
// Returns the exit status: 0 when both files were written, nothing was held back
// and nothing was logged; 1 otherwise.
int GenerateBatchFiles(const std::string& projectFile);
