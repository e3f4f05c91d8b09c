// The generation step of the batch build: the project has been read; the header of
// internal variables and the Neuron C files are written into the project's folder.
#include "editor/ProjectStartup.h"

int RunBatchBuild() { return 0; }
