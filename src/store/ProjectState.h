#pragma once
// The project's files and flags.
#include <cstdint>
#include <string>
#include <vector>

extern std::string gProjectFile;   // full path of the project file ("noname" for a new one)
extern std::string gVarListFile;
extern std::string gBiblioFile;
extern std::string gSNVTFile;
extern std::string gProjectDir;
extern std::string gWorkDir;       // folder of the project read last; generated files go there
extern std::string gFileVersion;   // layout of the project file read last ("ALT", "1.1" .. "1.4")
extern bool gSaved;
extern bool gErrorsLogged;         // set by WriteErrorLog, cleared by ClearErrorLog
extern std::vector<std::string> gLoggedErrors;   // lines logged since the log was last cleared
extern std::string gPhone;         // the text after "@#" in the project comment

void ResetProjectState();
