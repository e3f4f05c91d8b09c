/*
 * Defines the project's file names and flags as globals; the reset returns each to its starting
 * value, so a new variable needs its line there too.
 */
#include "store/ProjectState.h"

std::string gProjectFile;
std::string gVarListFile;
std::string gBiblioFile;
std::string gSNVTFile;
std::string gSNVTListRead;
std::string gProjectDir;
bool gSaved = true;
std::string gPhone;
bool gTempSave = false;
bool gReloading = false;

void ResetProjectState() {
    gProjectFile.clear();
    gVarListFile.clear();
    gBiblioFile.clear();
    gSNVTFile.clear();
    gSNVTListRead.clear();
    gProjectDir.clear();
    gSaved = true;
    gPhone.clear();
    gTempSave = false;
    gReloading = false;
}
