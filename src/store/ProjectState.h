#pragma once
// The project's files and flags.
#include <cstdint>
#include <string>
#include <vector>

#include "data/RunState.h"

extern std::string gProjectFile;   // full path of the project file ("noname" for a new one)
extern std::string gVarListFile;
extern std::string gBiblioFile;
extern std::string gSNVTFile;
// The SNVT list whose types gSNVT holds: the path the SNVT reader read last (or
// tried to; an Import names the list it read, though gSNVTFile gets back its value).
extern std::string gSNVTListRead;
extern std::string gProjectDir;
extern bool gSaved;
extern std::string gPhone;         // the text after "@#" in the project comment
extern bool gTempSave;              // the project is being saved to its "$" copies
extern bool gReloading;             // the project is being read back from its "$" copy

void ResetProjectState();
