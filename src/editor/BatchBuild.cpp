// The generation step of the batch build: the project has been read; the header of
// internal variables and the Neuron C files are written into the project's folder.
#include "editor/ProjectStartup.h"
#include "generator/BatchGeneration.h"
#include "store/ProjectState.h"

int RunBatchBuild() { return GenerateBatchFiles(gProjectFile); }
