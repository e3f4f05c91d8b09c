#pragma once
// The generation of the batch build: the header and the Neuron C files of a
// project, made from the command line without any window.
#include <string>

// Reads the project at projectFile (with the folder's "SNVT.lst" when it is not
// empty, the bitmap library and the variable list beside it), writes "iVars.h"
// into the project's folder and the Neuron C file NeuronCFileName(projectFile)
// with its ".old" twin (the temporary "$" copies and "init.bin" on the way).
// gCmdLine keeps the caller's command line (projectFile when it is empty), so
// the readers and exports hold their messages; every message of the run goes
// through TheUi() (standard error in the batch build). A project file that
// cannot be read at all generates nothing.
// Returns the exit status: 0 when every step succeeded, nothing was reported
// and nothing was logged; 1 otherwise.
int GenerateBatchFiles(const std::string& projectFile);
