#pragma once
// Program-wide values of one run that the readers, the exports and the error log
// share: the batch build's command line, the work directory, the layout of the
// project file being read and what the error log holds.
#include <string>
#include <vector>

extern std::string gCmdLine;       // a batch build's command line: readers and exports stay silent
extern std::string gWorkDir;       // folder of the project read last; generated files go there
extern std::string gFileVersion;   // layout of the project file read last ("ALT", "1.1" .. "1.4")
extern bool gErrorsLogged;         // set by WriteErrorLog, cleared by ClearErrorLog
extern std::vector<std::string> gLoggedErrors;   // lines logged since the log was last cleared
extern bool gErrorLogUnwritable;   // a line could not be written to the log since it was last cleared

void ResetRunState();
