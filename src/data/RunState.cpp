/*
 * Defines the run's shared globals and resets them to their starting values: empty texts and false
 * flags.
 */
#include "data/RunState.h"

std::string gCmdLine;
std::string gWorkDir;
std::string gFileVersion;
bool gErrorsLogged = false;
std::vector<std::string> gLoggedErrors;
bool gErrorLogUnwritable = false;

void ResetRunState() {
    gCmdLine.clear();
    gWorkDir.clear();
    gFileVersion.clear();
    gErrorsLogged = false;
    gLoggedErrors.clear();
    gErrorLogUnwritable = false;
}
