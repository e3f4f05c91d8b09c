#include "store/ProjectState.h"

std::string gProjectFile;
std::string gVarListFile;
std::string gBiblioFile;
std::string gSNVTFile;
std::string gProjectDir;
std::string gWorkDir;
std::string gFileVersion;
bool gSaved = true;
bool gErrorsLogged = false;
std::vector<std::string> gLoggedErrors;
std::string gPhone;

void ResetProjectState() {
    gProjectFile.clear();
    gVarListFile.clear();
    gBiblioFile.clear();
    gSNVTFile.clear();
    gProjectDir.clear();
    gWorkDir.clear();
    gFileVersion.clear();
    gSaved = true;
    gErrorsLogged = false;
    gLoggedErrors.clear();
    gPhone.clear();
}
