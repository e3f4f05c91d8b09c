#pragma once
// The generation error log "error.txt" and the work directory.
#include <string>

// Appends one quoted line to the error log and sets gErrorsLogged. A line already
// logged since the log was last cleared is not written again.
void WriteErrorLog(const std::string& text);
// Empties the error log and clears gErrorsLogged.
void ClearErrorLog();
// The path of the error log.
std::string ErrorLogPath();
// The work directory (the folder of the project read last), with a trailing separator.
std::string GetProjectPath();
// The folder part of a path, with a trailing separator.
std::string GetPath(const std::string& path);
